#pragma once
namespace engine {
// Registers the physics components with the reflection layer (after the data types). Safe to call again.
void RegisterPhysicsTypes();
}  // namespace engine
