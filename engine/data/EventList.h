#pragma once
// Event lists: persistent calls stored in scene data (target object, component type, method,
// optional argument) plus listeners added by code. Invoke runs the persistent calls in order,
// then the listeners. A call whose target, component or method is missing logs an error and the
// rest of the list still runs; so does a call whose method throws.
//
// A call's argument is fixed in the scene data (Bool ... Object), a list of fixed arguments for
// a method of several parameters (Arguments), or the value the event itself carries when it is
// raised (Dynamic: a slider's new value, a switch's state); a Dynamic call on an event raised
// without a value logs an error. A scene object given to a method that takes a component is
// passed as its component of that type.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace engine {

enum class PersistentCallMode {
    Void = 0,
    Object = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Bool = 5,
    Dynamic = 6,
    Arguments = 7
};

struct PersistentCall {
    Ref<Object> target;    // a scene object or a component
    std::string typeName;  // the component type to call on ("GameObject" for the object itself)
    std::string methodName;
    PersistentCallMode mode = PersistentCallMode::Void;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    Ref<Object> objectArgument;
    std::vector<Value> arguments;  // Arguments mode: one per parameter, in order
    bool enabled = true;           // a disabled call is skipped
};

class EventList {
public:
    std::vector<PersistentCall> calls;

    void Invoke() const;
    // Raises the event with its own value, which Dynamic calls receive.
    void Invoke(const Value& eventValue) const;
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
    ~EventList();

protected:
    // Marks one invocation while it runs. A call may destroy the list (with its owner): the
    // destructor then clears `alive` of every invocation still running and hands each the calls
    // (`kept`), so that the rest of them run as they would have; nothing else of the list is
    // touched again. Invocations nest, newest first.
    class Running {
    public:
        explicit Running(const EventList& list) : list_(list), outer_(list.running_) { list.running_ = this; }
        ~Running() {
            if (alive) list_.running_ = outer_;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        bool alive = true;
        std::vector<PersistentCall> kept;

    private:
        friend class EventList;
        const EventList& list_;
        Running* outer_;
    };

private:
    void Run(const Value* eventValue) const;
    std::vector<std::function<void()>> listeners_;
    mutable Running* running_ = nullptr;
};

}  // namespace engine
