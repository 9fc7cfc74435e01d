#include "engine/data/EventList.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/reflect/Type.h"

namespace engine {

namespace {

bool IsOfType(Object* o, const TypeInfo* type) {
    const TypeInfo* t = TypeRegistry::TypeOfObject(o);
    return t && t->IsA(type);
}

const TypeInfo* ArgumentType(const PersistentCall& call) {
    switch (call.mode) {
        case PersistentCallMode::Void:
        case PersistentCallMode::Dynamic:
        case PersistentCallMode::Arguments: return nullptr;
        case PersistentCallMode::Bool: return TypeOf<bool>();
        case PersistentCallMode::Int: return TypeOf<int>();
        case PersistentCallMode::Float: return TypeOf<float>();
        case PersistentCallMode::String: return TypeOf<std::string>();
        case PersistentCallMode::Object: {
            // The lookup goes by the object's run-time type; without an object, or with one whose
            // type is unknown, it falls back to Object.
            const TypeInfo* t = TypeRegistry::TypeOfObject(call.objectArgument.Get());
            return t ? t : TypeOf<Object>();
        }
    }
    return nullptr;
}

Value Argument(const PersistentCall& call, const Value* eventValue) {
    switch (call.mode) {
        case PersistentCallMode::Dynamic: return eventValue ? *eventValue : Value();
        // One argument is the value itself: a one-parameter method takes it as it is.
        case PersistentCallMode::Arguments:
            if (call.arguments.size() == 1) return call.arguments.front();
            // Arguments 3 and 7 travel as one list of two values, and a call with no arguments
            // passes an empty list.
            return Value(ValueList(call.arguments.begin(), call.arguments.end()));
        case PersistentCallMode::Bool: return Value(call.boolArgument);
        case PersistentCallMode::Int: return Value(call.intArgument);
        case PersistentCallMode::Float: return Value(call.floatArgument);
        case PersistentCallMode::String: return Value(call.stringArgument);
        case PersistentCallMode::Object: return Value::FromObject(call.objectArgument.Get());
        default: return Value();
    }
}

// Whether an event's value can be handed to a parameter of `param`: the same kind, numbers to
// numbers, objects to object parameters.
bool FitsParameter(const Value& v, const TypeInfo* param) {
    if (!param) return false;
    // An empty value counts as a null object, so it can still reach a method that takes an object.
    if (param->IsObjectType()) return v.Kind() == ValueKind::Object || v.IsEmpty();
    if (param == TypeOf<bool>()) return v.Kind() == ValueKind::Bool;
    if (param == TypeOf<std::string>()) return v.Kind() == ValueKind::String;
    // Bool is kept apart from numbers so that overloads resolve by kind: for the value true, a
    // method taking float is passed over and one of the same name taking bool is chosen.
    if (param == TypeOf<int>() || param == TypeOf<float>() || param == TypeOf<double>())
        return v.Kind() != ValueKind::Bool && v.Kind() != ValueKind::String && IsPrimitiveConvertible(v.Kind());
    // Other parameter types, an enumeration for example, are accepted without comparing kinds.
    return true;
}

// A method of `type` named `name` that takes the call's argument; a null object argument fits
// any parameter of an object type.
const MethodInfo* FindCallable(const TypeInfo* type, const PersistentCall& call, const Value* eventValue) {
    if (call.mode == PersistentCallMode::Arguments)
        return type->FindMethod(call.methodName, static_cast<int>(call.arguments.size()));
    if (call.mode == PersistentCallMode::Dynamic) {
        // The first method of that name with one parameter that the event's value converts to.
        for (const TypeInfo* t = type; t; t = t->BaseType())
            for (const auto& m : t->DeclaredMethods())
                if (m->Name() == call.methodName && m->ParameterCount() == 1 && eventValue &&
                    FitsParameter(*eventValue, m->ParameterType()))
                    return m.get();
        return nullptr;
    }
    if (call.mode == PersistentCallMode::Object && !call.objectArgument) {
        for (const TypeInfo* t = type; t; t = t->BaseType())
            for (const auto& m : t->DeclaredMethods())
                if (m->Name() == call.methodName && m->ParameterType() && m->ParameterType()->IsObjectType())
                    return m.get();
        return nullptr;
    }
    if (const MethodInfo* exact = type->FindMethod(call.methodName, ArgumentType(call))) return exact;
    // An Int call also reaches a method taking an enumeration: the number is the constant's value
    // (a wire colour, a language).
    if (call.mode == PersistentCallMode::Int)
        for (const TypeInfo* t = type; t; t = t->BaseType())
            for (const auto& m : t->DeclaredMethods())
                if (m->Name() == call.methodName && m->ParameterCount() == 1 && m->ParameterType() &&
                    m->ParameterType()->IsEnum())
                    return m.get();
    return nullptr;
}

// An object argument that is a scene object, for a method that wants one of its components
// (as scene references to an object give the component a field asks for): the method and the
// component, or nulls.
std::pair<const MethodInfo*, Object*> ComponentOfObjectArgument(const TypeInfo* type, const PersistentCall& call) {
    auto* go = dynamic_cast<GameObject*>(call.objectArgument.Get());
    // The mode is tested as well, because objectArgument may hold a scene object while another
    // mode is in force.
    if (call.mode != PersistentCallMode::Object || !go) return {nullptr, nullptr};
    for (const TypeInfo* t = type; t; t = t->BaseType())
        for (const auto& m : t->DeclaredMethods()) {
            const TypeInfo* param = m->ParameterType();
            // A method qualifies only if the scene object also has a live component of its
            // parameter type; otherwise the search moves on to the next method of that name.
            if (m->Name() != call.methodName || !param || !param->IsA(TypeOf<Component>())) continue;
            for (auto& c : go->Components())
                if (!c->IsDestroyed() && IsOfType(c.get(), param)) return {m.get(), c.get()};
        }
    return {nullptr, nullptr};
}

// Runs one call; what a failing method threw, for the caller to report (the call may have
// destroyed its own list, and this call with it).
std::optional<std::string> RunCall(const PersistentCall& call, const Value* eventValue) {
    if (call.mode == PersistentCallMode::Dynamic && !eventValue) {
        Debug::LogError(
            fmt::format("Event call {}.{}: the event carries no value to pass.", call.typeName, call.methodName));
        return std::nullopt;
    }
    Object* target = call.target.Get();
    if (!target) {
        Debug::LogError(fmt::format("Event call {}.{}: the target object is missing.", call.typeName, call.methodName));
        return std::nullopt;
    }
    const TypeInfo* type =
        call.typeName.empty() ? TypeRegistry::TypeOfObject(target) : TypeRegistry::Find(call.typeName);
    if (!type) {
        Debug::LogError(fmt::format("Event call {}.{} on '{}': the type {} is not registered.", call.typeName,
                                    call.methodName, target->Name(), call.typeName));
        return std::nullopt;
    }
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    Object* self = target;
    if (!IsOfType(target, type)) {
        self = nullptr;
        if (go && type->IsA(TypeOf<GameObject>())) {
            self = go;
        } else if (go) {
            for (auto& c : go->Components())
                if (!c->IsDestroyed() && IsOfType(c.get(), type)) {
                    self = c.get();
                    break;
                }
        }
    }
    if (!self) {
        Debug::LogError(fmt::format("Event call {}.{}: '{}' has no {}.", call.typeName, call.methodName, target->Name(),
                                    type->Name()));
        return std::nullopt;
    }
    const TypeInfo* actual = TypeRegistry::TypeOfObject(self);
    const MethodInfo* method = actual ? FindCallable(actual, call, eventValue) : nullptr;
    Value argument;
    if (method) {
        argument = Argument(call, eventValue);
    } else if (actual) {
        auto [m, component] = ComponentOfObjectArgument(actual, call);
        method = m;
        argument = Value::FromObject(component);
    }
    if (!method) {
        const TypeInfo* arg = ArgumentType(call);
        std::string params = arg ? arg->Name() : "";
        if (call.mode == PersistentCallMode::Arguments) params = fmt::format("{} arguments", call.arguments.size());
        if (call.mode == PersistentCallMode::Dynamic) params = KindName(eventValue->Kind());
        Debug::LogError(fmt::format("Event call {}.{}: {} on '{}' has no method {}({}).", call.typeName,
                                    call.methodName, type->Name(), target->Name(), call.methodName, params));
        return std::nullopt;
    }
    try {
        method->Invoke(Instance::Of(self), argument);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace

// Null means the event has no value at all, which differs from an empty Value: a Dynamic call is
// refused for the first, while the second still goes through the method search.
void EventList::Invoke() const { Run(nullptr); }

void EventList::Invoke(const Value& eventValue) const { Run(&eventValue); }

void EventList::Run(const Value* eventValue) const {
    // The calls run where they are stored, and the listeners from a leased copy, so that raising
    // an event allocates nothing. A call may destroy the list with its owner: the rest of the
    // calls then run from what the list handed over, and the listeners not at all. A call that
    // replaces the calls ends the event.
    Running running(*this);
    const PersistentCall* first = calls.data();
    const std::size_t count = calls.size();
    auto current = [&]() -> const std::vector<PersistentCall>* {
        if (!running.alive) return &running.kept;
        return calls.data() == first && calls.size() == count ? &calls : nullptr;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<PersistentCall>* list = current();
        if (!list || i >= list->size()) break;
        if (!(*list)[i].enabled) continue;
        std::optional<std::string> failure = RunCall((*list)[i], eventValue);
        if (!failure) continue;
        list = current();
        if (list && i < list->size()) {
            const PersistentCall& call = (*list)[i];
            Object* target = call.target.Get();
            Debug::LogException(fmt::format("Event call {}.{} on '{}' failed: {}", call.typeName, call.methodName,
                                            target ? target->Name() : std::string(), *failure));
        } else {
            Debug::LogException(fmt::format("Event call failed: {}", *failure));
        }
    }
    if (!running.alive || listeners_.empty()) return;
    ScratchList<std::function<void()>> listeners;
    listeners->assign(listeners_.begin(), listeners_.end());
    for (auto& l : *listeners) {
        try {
            l();
        } catch (const std::exception& e) {
            Debug::LogException(fmt::format("Event listener failed: {}", e.what()));
        }
    }
}

EventList::~EventList() {
    if (!running_) return;
    for (Running* r = running_->outer_; r; r = r->outer_) {
        r->alive = false;
        r->kept = calls;
    }
    running_->alive = false;
    running_->kept = std::move(calls);
}

}  // namespace engine
