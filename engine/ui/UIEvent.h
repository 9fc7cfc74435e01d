#pragma once
// A UI event: the persistent calls set in the scene data (an event list, run first, in order),
// then the listeners added by code, in the order they were added. Persistent calls carry their
// own fixed argument, or (Dynamic mode) receive the event's value when it has exactly one;
// listeners receive the event's arguments.
//
// Copying an event (a template copied into a scene) copies its persistent calls only, never
// the listeners code added to the original. Invoke calls a copy of the listeners (kept between
// calls, so raising an event allocates nothing), so a listener may add or remove listeners
// (itself included) safely; one that throws is logged as an exception and the others still run.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/data/EventList.h"

namespace engine {

template <typename... Args>
class UIEvent : public EventList {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : EventList(other) {}
    UIEvent& operator=(const UIEvent& other) {
        EventList::operator=(other);
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.id == id; }),
                         listeners_.end());
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        // A persistent call may destroy this event with its owner: the listeners are then skipped.
        Running running(*this);
        if (!calls.empty()) {
            if constexpr (sizeof...(Args) == 1)
                EventList::Invoke(Value(args...));
            else
                EventList::Invoke();
        }
        if (!running.alive || listeners_.empty()) return;
        // A leased copy: listeners may add or remove listeners while it runs.
        ScratchList<Entry> snapshot;
        snapshot->assign(listeners_.begin(), listeners_.end());
        for (auto& l : *snapshot) {
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
