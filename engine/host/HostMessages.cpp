/*
 * Carries text messages from the host to scene objects, and implements the two hosts that need no
 * JVM. PostHostMessage queues under a mutex; DeliverHostMessages takes the whole batch, looks up
 * active objects by name and offers each message to their behaviours through the installed
 * invoker. Until an invoker is set, messages are dropped with a warning. Queue, invoker and
 * current host live in one process-wide object, whose mutex covers the message list alone.
 */
#include <deque>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/host/JavaHost.h"
#include "engine/reflect/Type.h"

namespace engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<HostMessage> messages;
    MessageInvoker invoker;
    std::unique_ptr<JavaHost> host;
};
Queue& Q() {
    // Built on first use, so posting works even during static initialisation.
    static Queue q;
    return q;
}
}  // namespace

JavaHost* CurrentHost() { return Q().host.get(); }

// The swap leaves the previous host in the parameter, which is returned; a caller that ignores the
// result destroys that host.
std::unique_ptr<JavaHost> SetCurrentHost(std::unique_ptr<JavaHost> host) {
    std::swap(Q().host, host);
    return host;
}

void PostHostMessage(HostMessage message) {
    std::lock_guard lock(Q().mutex);
    Q().messages.push_back(std::move(message));
}

void SetMessageInvoker(MessageInvoker invoker) { Q().invoker = std::move(invoker); }

void DeliverHostMessages() {
    // Called every frame: an empty queue is seen without building anything, and the batch is
    // taken into a list kept between frames, so a frame without messages allocates nothing.
    static std::vector<HostMessage> due;
    static bool delivering = false;
    if (delivering) return;  // a receiver that delivers leaves the rest to the next frame
    {
        // The lock ends before any receiver runs, so a receiver may post without deadlock; its
        // message waits for the next delivery.
        std::lock_guard lock(Q().mutex);
        if (Q().messages.empty()) return;
        due.assign(std::make_move_iterator(Q().messages.begin()), std::make_move_iterator(Q().messages.end()));
        // Moving from the entries leaves them in the deque, so they must still be removed.
        Q().messages.clear();
    }
    delivering = true;
    // Resets on every way out, exceptions included; otherwise `delivering` would stay true and
    // block all later deliveries.
    struct Done {
        ~Done() {
            due.clear();
            delivering = false;
        }
    } done;
    for (auto& m : due) {
        // Every active object of that name, in the order GameObject::Find would meet them: a
        // leftover object of the same name without the method must not swallow the message.
        std::vector<Ref<GameObject>> named;
        World::Current().ForEachGameObject(
            [&](GameObject& go) {
                if (go.Name() == m.objectName) named.emplace_back(&go);
            },
            false);
        if (named.empty()) {
            Debug::LogWarning(
                fmt::format("host message to '{}.{}' dropped: no active object of that name", m.objectName, m.method));
            continue;
        }
        bool received = false;
        for (auto& handle : named) {
            // Checked again because an earlier receiver may have destroyed or deactivated this
            // object since the list was made.
            GameObject* go = handle.Get();
            if (!go || !go->activeInHierarchy()) continue;
            for (Behaviour* b : go->GetComponents<Behaviour>()) {
                if (!Q().invoker || b->IsDestroyed()) continue;
                // A receiver that fails is logged; the other receivers and the rest of the batch still run.
                try {
                    // No break here: every behaviour of the object that has the method gets the
                    // message.
                    if (Q().invoker(*b, m.method, m.text)) received = true;
                } catch (const std::exception& e) {
                    // A receiver that throws did have the method, so the message counts as
                    // received and goes to no further object.
                    received = true;
                    Debug::LogException(
                        fmt::format("host message '{}.{}' failed: {}", m.objectName, m.method, e.what()));
                }
            }
            // With two objects named "Door", the second is tried only if nothing on the first
            // received the message.
            if (received) break;
        }
        if (!received)
            Debug::LogWarning(
                fmt::format("host message to '{}.{}' dropped: no receiver has that method", m.objectName, m.method));
    }
}

void InstallReflectedMessageInvoker() {
    SetMessageInvoker([](Behaviour& b, std::string_view method, const std::string& text) {
        const TypeInfo* type = TypeRegistry::TypeOfObject(&b);
        if (!type) return false;
        // Asks for the form with one parameter, the text. Returning false lets delivery go on to
        // other behaviours; an exception from Invoke is logged there.
        const MethodInfo* m = type->FindMethod(method, 1);
        if (!m || m->IsStatic()) return false;
        m->Invoke(Instance::Of(&b), Value(text));
        return true;
    });
}

void NullJavaHost::Note(std::string_view method) {
    // The flag belongs to this host object, so a new NullJavaHost warns again; the warning names
    // the first method called.
    std::call_once(logged_, [&] {
        Debug::LogWarning(
            fmt::format("{}: the call to {} and every later host call do nothing", Description(), method));
    });
}

Value NullJavaHost::CallActivity(std::string_view method, const ValueList&) {
    Note(method);
    return {};
}

Value NullJavaHost::CallActivityStatic(std::string_view method, const ValueList&) {
    Note(method);
    return {};
}

void InstallHostMessages(World& world) {
    // The handler captures nothing: messages go to whichever World is current, not specifically to
    // `world`.
    world.AddFrameStartHandler([] { DeliverHostMessages(); });
}

Value FakeJavaHost::CallActivity(std::string_view method, const ValueList& args) {
    return Dispatch(method, args, false);
}

Value FakeJavaHost::CallActivityStatic(std::string_view method, const ValueList& args) {
    return Dispatch(method, args, true);
}

void FakeJavaHost::Fail(std::string method, std::string message) {
    // The text is captured by copy because the handler outlives this call. It replaces any earlier
    // handler of that method.
    handlers_[std::move(method)] = [message](const ValueList&) -> Value { throw HostCallError(message); };
}

Value FakeJavaHost::Dispatch(std::string_view method, const ValueList& args, bool isStatic) {
    // Recorded before the lookup, so calls that fail appear in `calls` too.
    calls.push_back({std::string(method), args, isStatic});
    // Handlers are keyed by name alone, so static and instance calls share one.
    auto it = handlers_.find(method);
    if (it == handlers_.end())
        throw HostCallError(fmt::format("java.lang.NoSuchMethodException: no {} method {} with {} argument(s)",
                                        isStatic ? "static" : "instance", method, args.size()));
    return it->second(args);
}

}  // namespace engine
