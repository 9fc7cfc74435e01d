#pragma once
namespace engine {
// Registers materials, mesh renderers and lights with the reflection layer. Safe to call again.
void RegisterGraphicsTypes();
}  // namespace engine
