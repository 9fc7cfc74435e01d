#pragma once
// The bridge to the host application's Java layer.
//
// The game calls methods of the host activity by name with boxed arguments (bool, integers,
// floats, text); the host sends text messages to a named scene object's method. The real host is a
// JVM started in-process through JNI, running the classes of host-java/; without a JVM the game
// runs with NullJavaHost; unit tests use FakeJavaHost. A call that fails on the Java side throws HostCallError with the
// Java failure's text; nothing is retried.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/reflect/Value.h"

namespace engine {

class HostCallError : public Error {
public:
    using Error::Error;
};

class JavaHost {
public:
    virtual ~JavaHost() = default;
    virtual std::string Description() const = 0;
    // Instance method `method` of the current host activity (fetched anew for every call).
    // Returns the result boxed (empty for void or null).
    virtual Value CallActivity(std::string_view method, const ValueList& args) = 0;
    // Static method `method` of the activity's class.
    virtual Value CallActivityStatic(std::string_view method, const ValueList& args) = 0;
    // Returns once the host can take calls (at once for every host but one started in the
    // background).
    virtual void WaitUntilUp() {}
};

// The process's host, or null when none was started.
JavaHost* CurrentHost();
// Installs a host (the JVM host or a fake); returns the previous one.
std::unique_ptr<JavaHost> SetCurrentHost(std::unique_ptr<JavaHost> host);

struct JvmOptions {
    // Class path with the host classes (murel-host.jar). Empty: MUREL_HOST_CLASSPATH, else
    // host-java/murel-host.jar (or, installed, share/murel/host-java/murel-host.jar) beside or
    // above `executable`.
    std::string classPath;
    std::string executable;
    // The activity class to create and publish (its static start() method is called).
    std::string activityClass = "com.murel.host.MurelActivity";
    // The desktop activity prints every call it receives ("host: ShowBannerAd()").
    bool echoCalls = true;
};

// Starts the JVM (once per process: a JVM cannot be restarted) and the host activity. libjvm is
// loaded here, not linked: from MUREL_JVM (the library's path; when set, nothing else is tried),
// else $JAVA_HOME/lib/server, the JDK the build was configured with, or the loader's search path. The JVM runs with
// -Xrs. Throws HostCallError when the JVM or the host classes cannot be had.
std::unique_ptr<JavaHost> StartJvmHost(const JvmOptions& options);
// A host that `start` makes on a thread of its own (where the platform has threads), so the game
// loads and draws meanwhile. A call made before it is up waits for it: calls reach the host in
// the order they were made, each with its own answer. A start that throws leaves a NullJavaHost
// with the reason. The host start is timed as the "host start" span of the start-up timings.
std::unique_ptr<JavaHost> StartHostInBackground(std::function<std::unique_ptr<JavaHost>()> start);
// The host classes StartJvmHost would use ("" when none are found).
std::string FindHostClassPath(const JvmOptions& options);
// The libjvm StartJvmHost would load ("" when there is none, or the build has no Java bridge).
std::string FindJvmLibrary();

// The host of a game that has no host application (no JVM, no host classes): every call does
// nothing and answers nothing; the first one logs, once, why there is no host.
class NullJavaHost : public JavaHost {
public:
    explicit NullJavaHost(std::string reason) : reason_(std::move(reason)) {}
    std::string Description() const override { return "no host application (" + reason_ + ")"; }
    Value CallActivity(std::string_view method, const ValueList& args) override;
    Value CallActivityStatic(std::string_view method, const ValueList& args) override;

private:
    void Note(std::string_view method);
    std::string reason_;
    std::once_flag logged_;
};

// Messages from the host to the game: the host may send from any thread; the World delivers them
// at the start of the next frame to every behaviour of the active object of that name that has the
// method (a missing object or method is logged).
struct HostMessage {
    std::string objectName, method, text;
};
void PostHostMessage(HostMessage message);
// Delivers the queued messages now (the World does this at the start of each frame once
// InstallHostMessages ran).
void DeliverHostMessages();
// Resolves "call method with one text argument" on a behaviour; installed by the reflection layer.
using MessageInvoker = std::function<bool(Behaviour&, std::string_view method, const std::string& text)>;
void SetMessageInvoker(MessageInvoker invoker);
// Installs the invoker that calls a registered method of one parameter with the text, through the
// reflection layer (as the host's messages to scene objects are delivered in the game).
void InstallReflectedMessageInvoker();
// Makes the World deliver host messages at the start of every frame.
void InstallHostMessages(World& world);

// A scripted host for unit tests: answers from handlers, records every call.
class FakeJavaHost : public JavaHost {
public:
    using Handler = std::function<Value(const ValueList&)>;
    std::string Description() const override { return "fake host"; }
    Value CallActivity(std::string_view method, const ValueList& args) override;
    Value CallActivityStatic(std::string_view method, const ValueList& args) override;
    // A method the fake answers; one without a handler fails as Java's NoSuchMethodException does.
    void On(std::string method, Handler handler) { handlers_[std::move(method)] = std::move(handler); }
    // A method that fails with `message`.
    void Fail(std::string method, std::string message);
    struct Call {
        std::string method;
        ValueList args;
        bool isStatic;
    };
    std::vector<Call> calls;

private:
    Value Dispatch(std::string_view method, const ValueList& args, bool isStatic);
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace engine
