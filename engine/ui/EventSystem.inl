#pragma once
// Template parts of EventSystem.h.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
inline bool ReceivesEvents(Component* c) {
    if (!c || c->IsDestroyed()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}
}  // namespace detail

template <typename I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
        GameObject* g = t->gameObject();
        for (auto& c : g->Components())
            if (dynamic_cast<I*>(c.get()) && detail::ReceivesEvents(c.get())) return g;
    }
    return nullptr;
}

template <typename I, typename F>
bool ExecuteOn(GameObject* go, F&& call) {
    if (!go || go->IsDestroyed()) return false;
    bool any = false;
    // Handlers may add components; index rather than iterate.
    for (size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        auto* h = dynamic_cast<I*>(c);
        if (!h || !detail::ReceivesEvents(c)) continue;
        any = true;
        // A failing handler is logged; the others and the dispatch go on.
        try {
            call(*h);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return any;
}

}  // namespace engine
