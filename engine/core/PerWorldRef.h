#pragma once
// A handle kept once per World. A script's "the one instance" (the settings holder, the pause
// menu, the player's movement) is an object of one World, so a static handle to it is kept by
// each World: reading it gives the current World's, setting it sets the World of the object.
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// The handles of every PerWorldRef variable for one World, by the variable's address. A short
// list with room for every such variable the program has, made with the World: setting a handle
// for the first time in play allocates nothing.
struct PerWorldRefs : WorldExtension {
    explicit PerWorldRefs(World&) { refs.reserve(64); }
    std::vector<std::pair<const void*, Ref<Object>>> refs;
    const Ref<Object>* Find(const void* variable) const {
        for (const auto& [key, ref] : refs)
            if (key == variable) return &ref;
        return nullptr;
    }
    Ref<Object>& Slot(const void* variable) {
        for (auto& [key, ref] : refs)
            if (key == variable) return ref;
        return refs.emplace_back(variable, Ref<Object>()).second;
    }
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
        const Ref<Object>* ref = all->Find(this);
        return ref ? static_cast<T*>(ref->Get()) : nullptr;
    }
    // Sets the handle of the object's World (a component not attached yet, and null, set the
    // current World's).
    PerWorldRef& operator=(T* object) {
        World* world = nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            if (object) world = object->world();
        if (!world) world = World::CurrentOrNull();
        if (world) world->Extension<detail::PerWorldRefs>().Slot(this) = Ref<Object>(object);
        return *this;
    }

    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
};

}  // namespace engine
