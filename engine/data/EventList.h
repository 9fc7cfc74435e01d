#pragma once
// Event lists: persistent calls stored in scene data (target object, component type, method,
// optional argument) plus listeners added by code. Invoke runs the persistent calls in order,
// then the listeners. A call whose target, component or method is missing logs an error and the
// rest of the list still runs; so does a call whose method throws.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

enum class PersistentCallMode { Void = 0, Object = 1, Int = 2, Float = 3, String = 4, Bool = 5 };

struct PersistentCall {
    Ref<Object> target;          // a scene object or a component
    std::string typeName;        // the component type to call on ("GameObject" for the object itself)
    std::string methodName;
    PersistentCallMode mode = PersistentCallMode::Void;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    Ref<Object> objectArgument;
    bool enabled = true;         // a disabled call is skipped
};

class EventList {
public:
    std::vector<PersistentCall> calls;

    void Invoke() const;
    // Listeners added by code: not stored, not copied with the object.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }

    EventList() = default;
    EventList(const EventList& other) : calls(other.calls) {}
    EventList& operator=(const EventList& other) {
        calls = other.calls;
        return *this;
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
