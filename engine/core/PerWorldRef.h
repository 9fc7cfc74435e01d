#pragma once
// A handle kept once per World. A script's "the one instance" (the settings holder, the pause
// menu, the player's movement) is an object of one World, so a static handle to it is kept by
// each World: reading it gives the current World's, setting it sets the World of the object.
#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// The handles of every PerWorldRef variable for one World, by the variable's address.
struct PerWorldRefs : WorldExtension {
    explicit PerWorldRefs(World&) {}
    std::unordered_map<const void*, Ref<Object>> refs;
};
}  // namespace detail

template <typename T>
class PerWorldRef {
public:
    PerWorldRef() = default;
    PerWorldRef(const PerWorldRef&) = delete;
    PerWorldRef& operator=(const PerWorldRef&) = delete;

    // The current World's object; null when it has none, when it was destroyed, or without a World.
    T* Get() const {
        World* world = World::CurrentOrNull();
        auto* all = world ? world->FindExtension<detail::PerWorldRefs>() : nullptr;
        if (!all) return nullptr;
        auto it = all->refs.find(this);
        return it == all->refs.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    // Sets the handle of the object's World (a component not attached yet, and null, set the
    // current World's).
    PerWorldRef& operator=(T* object) {
        World* world = nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            if (object) world = object->world();
        if (!world) world = World::CurrentOrNull();
        if (world) world->Extension<detail::PerWorldRefs>().refs[this] = Ref<Object>(object);
        return *this;
    }

    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
};

}  // namespace engine
