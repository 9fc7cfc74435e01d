#pragma once
// Registration of the engine's own types with the reflection layer.
namespace engine {

// Registers Object, GameObject, Component, Transform, Behaviour and the value types scenes use,
// and routes delayed calls (Behaviour::Invoke) to registered methods. Safe to call again.
// The program calls it once at start, before any scene loads; tests call it in their set-up.
void RegisterEngineTypes();

// Keeps the name of every parameterless method of the registered types for delayed calls
// (Behaviour::Invoke), so that the first delayed call of a name in play allocates nothing. Called
// once every type is registered.
void KeepDelayedCallNames();

}  // namespace engine
