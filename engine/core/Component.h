#pragma once
// Components: the parts a GameObject is made of. A component belongs to exactly one
// GameObject for its whole life; it is created by GameObject::AddComponent and owned by it.
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

#include <string>
#include <typeindex>

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    GameObject* gameObject() const { return gameObject_; }
    // The World of the component's object, kept from the moment it is attached (so it still
    // answers in the component's destructor); null only before then.
    World* world() const { return world_; }
    Transform* transform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The component's C++ type, used for execution order and reflection look-ups.
    std::type_index Type() const { return typeid(*this); }
    // The component's class record (its type id and those of its bases).
    const ComponentType& ClassType() const { return type_ ? *type_ : ComponentType::Of(typeid(*this)); }
    // True when the component is a `typeId` (ComponentType::IdOf<T>()): its class or a public base.
    bool IsA(int typeId) const { return ClassType().Is(typeId, *this); }
    template <typename T>
    bool IsA() const {
        return IsA(ComponentType::IdOf<T>());
    }

protected:
    // Called once the component is attached, before any hook.
    virtual void OnAttached() {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    World* world_ = nullptr;
    const ComponentType* type_ = nullptr;  // set when attached
};

}  // namespace engine
