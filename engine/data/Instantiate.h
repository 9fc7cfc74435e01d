#pragma once
// Copying object trees (object templates or live objects). The copy gets every component with
// its serialised fields; references that pointed inside the original tree point inside the copy,
// references to anything else stay as they were. The copy wakes (Awake, OnEnable) after all its
// fields are set, when it lands in a live scene. The root copy is named after the original with
// "(Clone)" appended.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

// A copy of `original` and its children, placed under `parent` (or at the root of the active
// scene). With `worldPositionStays` the copy keeps the original's world pose; otherwise its
// local pose is the original's.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the component's object tree and returns the copy's matching component.
template <typename T>
T* Instantiate(T* component, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
    return static_cast<T*>(InstantiateComponent(component, parent));
}
// A copy placed in `scene` (under `parent` when given, which must be in that scene).
GameObject* InstantiateIn(GameObject* original, Scene& scene, Transform* parent = nullptr);
Component* InstantiateComponent(Component* component, Transform* parent = nullptr);
// A copy of an asset (a data asset or any registered object type with a factory), owned by the
// World; null (with a logged error) when the type cannot be made.
Object* InstantiateAsset(Object* original);

}  // namespace engine
