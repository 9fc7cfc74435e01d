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
    World* w = World::CurrentOrNull();
    if (!w || !gameObject() || !gameObject()->activeInHierarchy() || !w->SceneIsLive(*gameObject())) return;
    if (enabled)
        w->CallAwakeEnable(*this);
    else
        w->CallDisable(*this);
}

void Behaviour::Invoke(std::string_view methodName, float delaySeconds) {
    InvokeRepeating(methodName, delaySeconds, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds) {
    World& w = World::Current();
    w.delayed_.push_back({Ref<Behaviour>(this), std::string(methodName),
                          w.time_.time + std::max(0.0f, delaySeconds), repeatSeconds, w.nextDelayedSeq_++});
}

void Behaviour::CancelInvoke() {
    auto& d = World::Current().delayed_;
    for (auto& c : d)
        if (c.target.Get() == this) c.target = nullptr;
}

void Behaviour::CancelInvoke(std::string_view methodName) {
    auto& d = World::Current().delayed_;
    for (auto& c : d)
        if (c.target.Get() == this && c.method == methodName) c.target = nullptr;
}

bool Behaviour::IsInvoking() const {
    auto& d = World::Current().delayed_;
    return std::any_of(d.begin(), d.end(), [&](auto& c) { return c.target.Get() == this; });
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
    auto& d = World::Current().delayed_;
    return std::any_of(d.begin(), d.end(), [&](auto& c) { return c.target.Get() == this && c.method == methodName; });
}

}  // namespace engine
