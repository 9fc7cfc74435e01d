#pragma once
namespace engine {
// Registers the camera with the reflection layer (after RegisterEngineTypes). Safe to call again.
void RegisterViewTypes();
}  // namespace engine
