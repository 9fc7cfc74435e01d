/*
 * Implements a script's enabled switch and its delayed calls by method name. Both work through the
 * World: SetEnabled has it run the hooks, and the delayed calls are entries in its list.
 * Cancelling and querying find a behaviour's own entries there by target and, if given, method
 * name.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    // The flag is already stored, so on an inactive object or outside a live scene only the flag
    // changes and no hook runs here.
    if (!go || !go->activeInHierarchy() || !go->world().SceneIsLive(*go)) return;
    if (enabled)
        go->world().CallAwakeEnable(*this);
    else
        go->world().CallDisable(*this);
}

void Behaviour::Invoke(std::string_view methodName, float delaySeconds) {
    InvokeRepeating(methodName, delaySeconds, 0.0f);
}

// Delayed calls are kept by the behaviour's own World; a behaviour not attached to an object has
// none to schedule in or cancel from.
void Behaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds) {
    World* w = world();
    if (!w) return;
    // The due time is absolute: at time 10 a delay of 2 gives 12, and a negative delay gives 10.
    w->delayed_.push_back({Ref<Behaviour>(this), &World::MethodName(methodName),
                           w->time_.time + std::max(0.0f, delaySeconds), repeatSeconds, w->nextDelayedSeq_++});
}

// Entries lose their target but stay in the list, so its size and positions do not change;
// IsInvoking no longer matches them.
void Behaviour::CancelInvoke() {
    if (World* w = world())
        for (auto& c : w->delayed_)
            if (c.target.Get() == this) c.target = nullptr;
}

void Behaviour::CancelInvoke(std::string_view methodName) {
    if (World* w = world())
        for (auto& c : w->delayed_)
            if (c.target.Get() == this && *c.method == methodName) c.target = nullptr;
}

bool Behaviour::IsInvoking() const {
    World* w = world();
    return w && std::any_of(w->delayed_.begin(), w->delayed_.end(), [&](auto& c) { return c.target.Get() == this; });
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
    World* w = world();
    return w && std::any_of(w->delayed_.begin(), w->delayed_.end(),
                            [&](auto& c) { return c.target.Get() == this && *c.method == methodName; });
}

}  // namespace engine
