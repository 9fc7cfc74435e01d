#pragma once
// Registration of the data layer's types (assets, event lists, meshes) with the reflection layer.
namespace engine {

// Registers the engine's types (RegisterEngineTypes) and the data layer's. Safe to call again.
void RegisterDataTypes();

}  // namespace engine
