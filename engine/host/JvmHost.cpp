// The JVM host. The Java virtual machine is not linked: libjvm is loaded when the host is started,
// so the game, the tools and the tests run on machines without Java, where starting the host
// fails with a HostCallError that says what is missing.
#include <fmt/format.h>
#include <utf8.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/host/JavaHost.h"

#if MUREL_HOST_JNI
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <jni.h>
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string FindClassPath(const JvmOptions& o) {
    if (!o.classPath.empty()) return o.classPath;
    if (const char* env = std::getenv("MUREL_HOST_CLASSPATH"); env && *env) return env;
    std::error_code ec;
    fs::path dir = o.executable.empty() ? fs::current_path(ec) : fs::weakly_canonical(o.executable, ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        fs::path jar = dir / "host-java" / "murel-host.jar";
        if (fs::exists(jar, ec)) return jar.string();
        // An installed program: PREFIX/bin/murel with PREFIX/share/murel/host-java/.
        jar = dir / "share" / "murel" / "host-java" / "murel-host.jar";
        if (fs::exists(jar, ec)) return jar.string();
        dir = dir.parent_path();
    }
    return {};
}

}  // namespace

std::string FindHostClassPath(const JvmOptions& options) { return FindClassPath(options); }

#if !MUREL_HOST_JNI

std::string FindJvmLibrary() { return {}; }

std::unique_ptr<JavaHost> StartJvmHost(const JvmOptions&) {
    throw HostCallError("this build has no Java bridge (no JDK was found when it was configured)");
}

#else

namespace {

using CreateJavaVMFn = jint(JNICALL*)(JavaVM**, void**, void*);

JavaVM* jvm = nullptr;  // one per process: a JVM cannot be created twice

// Where libjvm may be: MUREL_JVM (the library itself, and then nothing else), JAVA_HOME, the JDK
// the build was configured with, then the loader's own search (LD_LIBRARY_PATH and the system's
// folders).
std::vector<std::string> JvmCandidates() {
    std::vector<std::string> out;
    // A library named by MUREL_JVM is the only one tried: it is how a JVM is chosen, or refused.
    if (const char* env = std::getenv("MUREL_JVM"); env && *env) return {env};
    // Two layouts are tried: the one of current JDKs, and the older one with a jre folder.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        out.push_back((fs::path(home) / "lib" / "server" / "libjvm.so").string());
        out.push_back((fs::path(home) / "jre" / "lib" / "amd64" / "server" / "libjvm.so").string());
    }
#ifdef MUREL_JVM_LIBRARY
    out.emplace_back(MUREL_JVM_LIBRARY);
#endif
    out.emplace_back("libjvm.so");
    return out;
}

// Loads libjvm once; null (with the reasons) when no candidate loads.
CreateJavaVMFn LoadCreateJavaVM(std::string& why) {
    // Kept after the first success, so later calls return the same function without trying the
    // candidates again. A failure is not kept, and the next call searches anew.
    static CreateJavaVMFn create = nullptr;
    if (create) return create;
    for (const std::string& candidate : JvmCandidates()) {
        // A name without a slash, such as "libjvm.so", is left to the loader's search, so it
        // cannot be tested with exists. A full path that is absent is skipped silently; one that
        // exists but does not load adds its reason to why.
        bool isPath = candidate.find('/') != std::string::npos;
        std::error_code ec;
        if (isPath && !fs::exists(candidate, ec)) continue;
        void* lib = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            if (isPath) why += fmt::format("; {}: {}", candidate, dlerror());
            continue;
        }
        create = reinterpret_cast<CreateJavaVMFn>(dlsym(lib, "JNI_CreateJavaVM"));
        if (create) return create;
        why += fmt::format("; {} has no JNI_CreateJavaVM", candidate);
    }
    return nullptr;
}

// Text crosses as UTF-16, what Java strings are: the JNI "UTF" calls use a modified UTF-8 that
// spells characters outside the basic plane and NUL differently from the game's UTF-8.
jstring NewJavaString(JNIEnv* env, std::string_view text) {
    // Invalid bytes are replaced first because utf8to16 throws on malformed input. The length is
    // passed on explicitly, so a NUL inside the text does not cut it short.
    std::string valid = utf8::replace_invalid(std::string(text));
    std::u16string units = utf8::utf8to16(valid);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return {};
    // Copied before the release, after which chars must not be read.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(n));
    env->ReleaseStringChars(s, chars);
    // A lone surrogate (Java allows them) becomes U+FFFD rather than failing the call.
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Joins a high and a low surrogate into one code point and steps past the second unit. For
        // D83D DE00: 0x3D << 10 is 0xF400, plus 0x200 and 0x10000 gives 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        utf8::append(c, std::back_inserter(out));
    }
    return out;
}

// Threads the bridge attached to the JVM are detached when they end, so the JVM does not keep a
// Java thread for every short-lived native thread that once called the host.
struct AttachedThread {
    // Set only when Env() made the attachment. Java's own threads and the thread that created the
    // JVM keep it false, so they are not detached here.
    bool attached = false;
    ~AttachedThread() {
        if (attached && jvm) jvm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// Gives the JNIEnv of the calling thread, attaching the thread if needed. A JNIEnv is valid only
// on its own thread, which is why each call asks for it instead of storing one in the host.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    if (jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED) {
        if (jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            throw HostCallError("this thread cannot be attached to the Java virtual machine");
        attachedThread.attached = true;
    }
    return env;
}

// Local references are freed when the guard leaves scope, so a long session leaks none.
struct LocalFrame {
    JNIEnv* env;
    // Makes room for at least 32 local references. Objects made inside the frame become invalid
    // when it ends, so whatever must outlive it has to be a global reference or a C++ copy.
    explicit LocalFrame(JNIEnv* e) : env(e) { env->PushLocalFrame(32); }
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

// The pending Java exception as text ("java.lang.X: message"), cleared.
std::string TakeException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    if (!t) return {};
    // Cleared before the calls below, because JNI allows only a few functions while an exception
    // is pending. The local reference t keeps the throwable usable.
    env->ExceptionClear();
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(t, toString));
    // The exception's own toString() may throw as well; a fixed text is then used and nothing
    // stays pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "java exception";
    }
    return JavaString(env, text);
}

// Java calls this on whichever thread sends the message. The strings are copied into the queue, so
// nothing refers to Java objects once it returns, and a null string arrives as empty text.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring message) {
    PostHostMessage({JavaString(env, object), JavaString(env, method), JavaString(env, message)});
}

class JvmHost final : public JavaHost {
public:
    JvmHost(JNIEnv* env, std::string classPath) : classPath_(std::move(classPath)) {
        LocalFrame frame(env);
        bridge_ = Global(env, "com/murel/host/MurelBridge");
        player_ = Global(env, "com/murel/host/MurelPlayer");
        objectClass_ = Global(env, "java/lang/Object");
        invoke_ = env->GetStaticMethodID(bridge_, "invoke",
                                         "(Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
        invokeStatic_ = env->GetStaticMethodID(
            bridge_, "invokeStatic", "(Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
        activity_ = env->GetStaticFieldID(player_, "currentActivity", "Ljava/lang/Object;");
        if (!invoke_ || !invokeStatic_ || !activity_)
            throw HostCallError("host classes incomplete: " + TakeException(env));
        JNINativeMethod natives[] = {{const_cast<char*>("sendMessage"),
                                      const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                      reinterpret_cast<void*>(&NativeSendMessage)}};
        if (env->RegisterNatives(bridge_, natives, 1) != 0)
            throw HostCallError("cannot bind the host's message call: " + TakeException(env));
    }

    std::string Description() const override { return "JVM host (" + classPath_ + ")"; }

    Value CallActivity(std::string_view method, const ValueList& args) override { return Call(method, args, false); }
    Value CallActivityStatic(std::string_view method, const ValueList& args) override {
        return Call(method, args, true);
    }

    void StartActivity(const std::string& className) {
        JNIEnv* env = Env();
        LocalFrame frame(env);
        // FindClass wants slashes: "com.murel.host.MurelActivity" becomes
        // "com/murel/host/MurelActivity".
        std::string slashed = className;
        for (char& c : slashed)
            if (c == '.') c = '/';
        jclass cls = env->FindClass(slashed.c_str());
        if (!cls) throw HostCallError("host activity class " + className + " not found: " + TakeException(env));
        // JNI matches the return type exactly, so start() must be declared to return the activity
        // class itself, not a base class or void.
        jmethodID start = env->GetStaticMethodID(cls, "start", ("()L" + slashed + ";").c_str());
        if (!start) throw HostCallError("host activity " + className + " has no start(): " + TakeException(env));
        // The returned object is not kept. Later calls read the activity from the player's
        // currentActivity field.
        env->CallStaticObjectMethod(cls, start);
        if (env->ExceptionCheck()) throw HostCallError("host activity failed to start: " + TakeException(env));
    }

private:
    jclass Global(JNIEnv* env, const char* name) {
        jclass local = env->FindClass(name);
        if (!local) throw HostCallError(std::string("host class ") + name + " not found: " + TakeException(env));
        // FindClass gives a local reference that dies with the constructor's frame; the global one
        // stays valid across calls and threads.
        return static_cast<jclass>(env->NewGlobalRef(local));
    }

    // Turns a value into the Java object that goes into the argument array. An empty value becomes
    // null.
    jobject Box(JNIEnv* env, const Value& v) {
        auto make = [&](const char* cls, const char* sig, auto arg) -> jobject {
            jclass c = env->FindClass(cls);
            jmethodID valueOf = env->GetStaticMethodID(c, "valueOf", sig);
            return env->CallStaticObjectMethod(c, valueOf, arg);
        };
        switch (v.Kind()) {
            case ValueKind::Empty: return nullptr;
            case ValueKind::Bool: return make("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", jboolean(v.As<bool>()));
            case ValueKind::String: return NewJavaString(env, v.As<std::string>());
            case ValueKind::Float: return make("java/lang/Float", "(F)Ljava/lang/Float;", jfloat(v.As<float>()));
            case ValueKind::Double: return make("java/lang/Double", "(D)Ljava/lang/Double;", jdouble(v.As<double>()));
            // Unsigned 32-bit values go as Long because Java's Integer is signed: 4000000000
            // exceeds its maximum of 2147483647. Smaller integer kinds fall to the default case
            // and become Integer.
            case ValueKind::Int64:
            case ValueKind::UInt64:
            case ValueKind::UInt32:
                return make("java/lang/Long", "(J)Ljava/lang/Long;",
                            jlong(ConvertPrimitive(v, ValueKind::Int64).As<std::int64_t>()));
            default:
                if (IsPrimitiveConvertible(v.Kind()))
                    return make("java/lang/Integer", "(I)Ljava/lang/Integer;",
                                jint(ConvertPrimitive(v, ValueKind::Int32).As<std::int32_t>()));
                // Anything else crosses as its text, as the host's argument lists are text at heart.
                return NewJavaString(env, v.ToString());
        }
    }

    Value Unbox(JNIEnv* env, jobject o) {
        if (!o) return {};
        auto is = [&](const char* cls) { return env->IsInstanceOf(o, env->FindClass(cls)); };
        auto call = [&](const char* cls, const char* name, const char* sig) {
            return env->GetMethodID(env->FindClass(cls), name, sig);
        };
        if (is("java/lang/String")) return Value(JavaString(env, static_cast<jstring>(o)));
        if (is("java/lang/Boolean"))
            return Value(env->CallBooleanMethod(o, call("java/lang/Boolean", "booleanValue", "()Z")) != JNI_FALSE);
        if (is("java/lang/Integer") || is("java/lang/Short") || is("java/lang/Byte"))
            return Value(static_cast<std::int32_t>(env->CallIntMethod(o, call("java/lang/Number", "intValue", "()I"))));
        if (is("java/lang/Long"))
            return Value(
                static_cast<std::int64_t>(env->CallLongMethod(o, call("java/lang/Number", "longValue", "()J"))));
        if (is("java/lang/Float")) return Value(env->CallFloatMethod(o, call("java/lang/Number", "floatValue", "()F")));
        if (is("java/lang/Double"))
            return Value(env->CallDoubleMethod(o, call("java/lang/Number", "doubleValue", "()D")));
        jmethodID toString = env->GetMethodID(objectClass_, "toString", "()Ljava/lang/String;");
        return Value(JavaString(env, static_cast<jstring>(env->CallObjectMethod(o, toString))));
    }

    Value Call(std::string_view method, const ValueList& args, bool isStatic) {
        JNIEnv* env = Env();
        LocalFrame frame(env);
        jobject activity = env->GetStaticObjectField(player_, activity_);
        jobjectArray array = env->NewObjectArray(static_cast<jsize>(args.size()), objectClass_, nullptr);
        for (size_t i = 0; i < args.size(); ++i)
            env->SetObjectArrayElement(array, static_cast<jsize>(i), Box(env, args[i]));
        jstring name = NewJavaString(env, method);
        jobject result =
            env->CallStaticObjectMethod(bridge_, isStatic ? invokeStatic_ : invoke_, activity, name, array);
        if (env->ExceptionCheck()) throw HostCallError(TakeException(env));
        Value v = Unbox(env, result);
        if (env->ExceptionCheck()) throw HostCallError(TakeException(env));
        return v;
    }

    std::string classPath_;
    jclass bridge_ = nullptr, player_ = nullptr, objectClass_ = nullptr;
    jmethodID invoke_ = nullptr, invokeStatic_ = nullptr;
    jfieldID activity_ = nullptr;
};

}  // namespace

std::string FindJvmLibrary() {
    std::string why;
    if (!LoadCreateJavaVM(why)) return {};
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(LoadCreateJavaVM(why)), &info) && info.dli_fname ? info.dli_fname
                                                                                           : "libjvm.so";
}

std::unique_ptr<JavaHost> StartJvmHost(const JvmOptions& options) {
    std::string classPath = FindClassPath(options);
    if (classPath.empty()) throw HostCallError("the host classes (host-java/murel-host.jar) were not found");
    JNIEnv* env = nullptr;
    if (!jvm) {
        std::string why;
        CreateJavaVMFn create = LoadCreateJavaVM(why);
        if (!create)
            throw HostCallError(
                fmt::format("no Java virtual machine (libjvm.so) was found: set JAVA_HOME or MUREL_JVM{}", why));
        std::string cp = "-Djava.class.path=" + classPath;
        std::string echo = std::string("-Dmurel.host.echo=") + (options.echoCalls ? "true" : "false");
        // -Xrs: the JVM leaves the process's signals to the game (Ctrl+C, crash handlers).
        JavaVMOption vmOptions[] = {{const_cast<char*>(cp.c_str()), nullptr},
                                    {const_cast<char*>(echo.c_str()), nullptr},
                                    {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = vmOptions;
        args.ignoreUnrecognized = JNI_FALSE;
        if (create(&jvm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            jvm = nullptr;
            throw HostCallError("the Java virtual machine could not be started");
        }
        // The creating thread is attached as the JVM's main thread; one other than the process's
        // first (a background start) is detached when it ends, as every attached thread is.
        if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) attachedThread.attached = true;
    } else {
        env = Env();
    }
    auto host = std::make_unique<JvmHost>(env, classPath);
    host->StartActivity(options.activityClass);
    return host;
}

#endif

}  // namespace engine
