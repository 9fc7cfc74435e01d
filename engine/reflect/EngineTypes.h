#pragma once
// Registration of the engine's own types with the reflection layer.
namespace engine {

// Registers Object, GameObject, Component, Transform, Behaviour and the value types scenes use,
// and routes delayed calls (Behaviour::Invoke) to registered methods. Safe to call again.
// The program calls it once at start, before any scene loads; tests call it in their set-up.
void RegisterEngineTypes();

}  // namespace engine
