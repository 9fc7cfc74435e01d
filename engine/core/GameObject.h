#pragma once
// Scene objects. A GameObject has a name, a tag, a layer, an active flag, a Transform and
// components. It lives in one scene; the World owns it and the object keeps that World for its
// whole life (its components reach it through it). Create one with GameObject::Create, remove it
// with Object::Destroy.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    // Creates an active object in `scene` (made in that scene's World), or when `scene` is null in
    // the active scene of the current World, with a Transform only.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // The World the object was made in; it never changes (scenes do not move between Worlds).
    World& world() const { return *world_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Adds a component of type T, runs Awake and OnEnable when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already constructed component (for factories that create by type name).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // Components are matched by type id (see ComponentType); a T that is not a component (an
    // interface some components implement) is matched by dynamic_cast.
    template <typename T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            const int id = ComponentType::IdOf<T>();
            for (auto& c : components_)
                if (c->IsA(id) && !c->IsDestroyed()) return static_cast<T*>(c.get());
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) {
            const int id = ComponentType::IdOf<T>();
            for (auto& c : components_)
                if (c->IsA(id) && !c->IsDestroyed()) out.push_back(static_cast<T*>(c.get()));
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Finds an active object by name across the loaded scenes (roots first, depth-first).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    // Keeps the object (it must be a root; a child's root is kept) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    GameObject(World& world, std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> component);
    void SetScene(Scene* scene);  // this object and its descendants

    World* world_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->Children())
        if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_->Children())
        for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
