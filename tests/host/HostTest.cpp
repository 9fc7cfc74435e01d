/*
 * Tests both directions of the bridge between the game and a Java host. Calls go out through a
 * JavaHost by method name with Value arguments, and text comes back through PostHostMessage, which
 * holds it until Step runs a frame. The same interface is driven as a scripted fake, a null host,
 * a host started on another thread and a real JVM. Delivery needs InstallHostMessages on the world
 * and a message invoker that says whether a component takes a method. The invoker is not tied to a
 * world, so tests that install one set it back to null at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/host/JavaHost.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registration.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

// Keeps the texts in the order they arrive, so a test can compare the whole sequence at once.
struct Receiver : Behaviour {
    std::vector<std::string> texts;
};

// Delivers "Receiver" to Receiver components, as the reflection layer does for real scripts.
void InstallTestInvoker() {
    // The result steers delivery: false means this component does not take the method, so another
    // may still be tried, and a message that nobody takes is dropped with a warning.
    SetMessageInvoker([](Behaviour& b, std::string_view method, const std::string& text) {
        // The pointer cast yields null for a Behaviour of another type, which then counts as not
        // having the method.
        auto* r = dynamic_cast<Receiver*>(&b);
        if (!r || method != "Receiver") return false;
        r->texts.push_back(text);
        return true;
    });
}

}  // namespace

TEST(FakeHostTest, AnswersScriptedCallsRecordsThemAndFailsLikeJava) {
    FakeJavaHost host;
    host.On("GetAppLanguage", [](const ValueList&) { return Value(std::int32_t{2}); });
    host.Fail("Pay", "java.lang.IllegalStateException: store closed");
    EXPECT_EQ(host.CallActivity("GetAppLanguage", {}).As<std::int32_t>(), 2);
    try {
        host.CallActivity("Pay", {Value(std::string("gold"))});
        FAIL();
    } catch (const HostCallError& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: store closed");
    }
    // A method that was never scripted fails with the same error type as one scripted to fail.
    EXPECT_THROW(host.CallActivityStatic("Missing", {}), HostCallError);
    // Calls that threw are recorded too, which is why all three are here: GetAppLanguage at 0, Pay
    // at 1, Missing at 2.
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[1].method, "Pay");
    EXPECT_EQ(host.calls[1].args[0].As<std::string>(), "gold");
    EXPECT_TRUE(host.calls[2].isStatic);
}

TEST_F(WorldTest, HostMessagesReachTheNamedObjectAtTheNextFrame) {
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    // The fields are object name, method name and text. The first message can be delivered, the
    // second names no existing object, and the third names a method the invoker refuses.
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Harmony"});
    PostHostMessage({"Nobody", "Receiver", "lost"});
    PostHostMessage({"AutoAdSettings", "Unknown", "lost too"});
    // Posting only queues the message; nothing is delivered before the frame runs.
    EXPECT_TRUE(r->texts.empty());
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"SetPlatform Harmony"}));
    // The two drops give different reasons, so the log tells a wrong object name from a wrong
    // method name.
    EXPECT_EQ(
        tw.Log().Messages(LogLevel::Warning),
        (std::vector<std::string>{"host message to 'Nobody.Receiver' dropped: no active object of that name",
                                  "host message to 'AutoAdSettings.Unknown' dropped: no receiver has that method"}));
    SetMessageInvoker(nullptr);
}

TEST_F(WorldTest, AFailingReceiverIsLoggedAndTheRestOfTheBatchArrives) {
    SetMessageInvoker([](Behaviour& b, std::string_view method, const std::string& text) {
        if (text == "fail") throw std::runtime_error("bad command");
        // The unchecked cast holds because the only component this test adds to the addressed
        // object is a Receiver; the Counter sits on an object of another name.
        static_cast<Receiver&>(b).texts.push_back(text);
        return true;
    });
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    // The failing text sits in the middle, so the arrival of "last" shows that the exception ended
    // one message and not the batch.
    for (const char* text : {"first", "fail", "last"}) PostHostMessage({"AutoAdSettings", "Receiver", text});
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception),
              (std::vector<std::string>{"host message 'AutoAdSettings.Receiver' failed: bad command"}));
    EXPECT_EQ(counter->updates, 1) << "the frame went on";
    SetMessageInvoker(nullptr);
}

TEST_F(WorldTest, AHostMessageReachesTheFirstObjectOfItsNameThatHasTheMethod) {
    InstallTestInvoker();
    InstallHostMessages(world());
    GameObject::Create("AutoAdSettings");  // a leftover holder without the receiver
    auto* inactive = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    // This object was created before the one expected to receive, so only its being inactive can
    // explain why it is passed over.
    inactive->gameObject()->SetActive(false);
    auto* first = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    auto* second = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Harmony"});
    Step();
    EXPECT_EQ(first->texts, (std::vector<std::string>{"SetPlatform Harmony"}));
    EXPECT_TRUE(second->texts.empty());
    EXPECT_TRUE(inactive->texts.empty());
    // Objects passed over on the way to a taker cause no warning.
    EXPECT_TRUE(tw.Log().Messages(LogLevel::Warning).empty());
    SetMessageInvoker(nullptr);
}

TEST_F(WorldTest, TheNullHostAnswersNothingAndSaysWhyOnce) {
    NullJavaHost host("no Java virtual machine");
    EXPECT_TRUE(host.CallActivity("ShowBannerAd", {}).IsEmpty());
    EXPECT_TRUE(host.CallActivity("GetAppType", {}).IsEmpty());
    EXPECT_TRUE(host.CallActivityStatic("Version", {}).IsEmpty());
    auto warnings = tw.Log().Messages(LogLevel::Warning);
    // Three calls give one warning, which carries the reason and the name of the first method
    // called.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no Java virtual machine"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("ShowBannerAd"), std::string::npos) << warnings[0];
}

namespace {
struct CommandReceiver : Behaviour {
    std::vector<std::string> lines;
    void Receiver(std::string text) { lines.push_back(std::move(text)); }
};
}  // namespace

TEST_F(WorldTest, TheReflectedInvokerCallsARegisteredOneTextMethod) {
    RegisterEngineTypes();
    Reflect::Class<CommandReceiver>("HostTest.CommandReceiver")
        .Base<Behaviour>()
        .Method("Receiver", &CommandReceiver::Receiver);
    // Takes the place of the handwritten invoker: methods are now found by the name they were
    // registered under.
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<CommandReceiver>();
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Harmony"});
    PostHostMessage({"AutoAdSettings", "Update", "not a one-text method"});
    Step();
    EXPECT_EQ(r->lines, (std::vector<std::string>{"SetPlatform Harmony"}));
    // The one warning belongs to "Update", which was not registered as a method taking a text.
    EXPECT_EQ(tw.Log().Messages(LogLevel::Warning).size(), 1u);
    SetMessageInvoker(nullptr);
}

// Runs before any JVM of this process starts (tests run in the order they are declared).
TEST_F(WorldTest, CallsMadeWhileTheHostStartsWaitForItAndKeepTheirOrder) {
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    // Holds the start back until the release thread sets it, so the first call surely has a host
    // that is not up yet or only just coming up.
    std::promise<void> go;
    std::atomic<bool> up{false};
    FakeJavaHost* fake = nullptr;
    // share() turns the move-only future into a copyable one, so the lambda itself can be copied.
    // The other captures are references to locals, which must outlive the start.
    std::unique_ptr<JavaHost> host = StartHostInBackground([&, started = go.get_future().share()] {
        started.wait();
        // The host may send while it starts; that arrives before anything sent later.
        PostHostMessage({"AutoAdSettings", "Receiver", "sent while starting"});
        auto made = std::make_unique<FakeJavaHost>();
        made->On("GetAppLanguage", [](const ValueList&) { return Value(std::int32_t{2}); });
        made->On("ShowBannerAd", [](const ValueList&) { return Value(); });
        made->On("Version", [](const ValueList&) { return Value(std::string("1")); });
        // Taken before ownership moves into the returned pointer; it stays usable only while the
        // host lives.
        fake = made.get();
        up = true;
        return std::unique_ptr<JavaHost>(std::move(made));
    });
    // The release needs its own thread: the first call blocks this one until the host is up, and
    // the host waits for the promise, so setting it after the call would never happen.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        go.set_value();
    });
    host->CallActivity("ShowBannerAd", {Value(true)});
    EXPECT_TRUE(up) << "the first call returned before the host was up";
    EXPECT_EQ(host->CallActivity("GetAppLanguage", {}).As<std::int32_t>(), 2);
    EXPECT_EQ(host->CallActivityStatic("Version", {}).As<std::string>(), "1");
    // Joined before the assertion below can leave the test, since destroying a joinable
    // std::thread terminates the process.
    release.join();
    ASSERT_NE(fake, nullptr);
    std::vector<std::string> order;
    for (const auto& c : fake->calls) order.push_back(c.method + (c.isStatic ? " (static)" : ""));
    // Instance and static calls share one record, so this also checks their order relative to each
    // other.
    EXPECT_EQ(order, (std::vector<std::string>{"ShowBannerAd", "GetAppLanguage", "Version (static)"}));
    EXPECT_EQ(fake->calls[0].args.size(), 1u);
    PostHostMessage({"AutoAdSettings", "Receiver", "sent once up"});
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"sent while starting", "sent once up"}));
    SetMessageInvoker(nullptr);
}

TEST_F(WorldTest, AHostThatFailsToStartInTheBackgroundAnswersNothingAndSaysWhy) {
    std::unique_ptr<JavaHost> host =
        StartHostInBackground([]() -> std::unique_ptr<JavaHost> { throw HostCallError("no JVM on this machine"); });
    // The exception from the start does not reach the caller; calls give empty values, and the
    // reason is kept in the description.
    EXPECT_TRUE(host->CallActivity("GetAppLanguage", {}).IsEmpty());
    EXPECT_TRUE(host->CallActivityStatic("Version", {}).IsEmpty());
    EXPECT_NE(host->Description().find("no JVM on this machine"), std::string::npos) << host->Description();
}

TEST(JvmHostStartTest, WithoutALoadableJvmTheStartSaysWhatIsMissing) {
    const char* before = std::getenv("MUREL_JVM");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer
    // only tells whether the variable was set.
    std::string keep = before ? before : "";
    setenv("MUREL_JVM", "/nonexistent/libjvm.so", 1);
    JvmOptions o;
    o.classPath = "unused.jar";
    try {
        StartJvmHost(o);
        ADD_FAILURE() << "a JVM started from a library that does not exist";
    } catch (const HostCallError& e) {
        EXPECT_NE(std::string(e.what()).find("no Java virtual machine"), std::string::npos) << e.what();
    }
    // A path in the variable that does not exist yields an empty result, not some other JVM found
    // on the machine.
    EXPECT_EQ(FindJvmLibrary(), "");
    // Restored, or removed if it was not set, because the JVM tests below look up the library in
    // this same process.
    if (before)
        setenv("MUREL_JVM", keep.c_str(), 1);
    else
        unsetenv("MUREL_JVM");
}

// One JVM serves the whole process: a JVM cannot be started twice. It is started in the background, as
// the game starts it, and a failed start shows as the NullJavaHost's empty answers. Without a JDK (no libjvm to
// load, or the host classes were not built) these tests skip.
class JvmHostTest : public WorldTest {
protected:
    static void SetUpTestSuite() {
        // Keeps the running JVM if the suite is set up again in this process, as when tests are
        // repeated.
        if (jvm) return;
        JvmOptions o;
        o.echoCalls = false;
        if (FindJvmLibrary().empty() || FindHostClassPath(o).empty()) {
            // SetUp looks for the leading "skipped" to tell a machine without the needed parts
            // from a start that failed.
            startError = "skipped: no JVM (libjvm) or no host classes (murel-host.jar) on this machine";
            return;
        }
        // release() gives up ownership, so the host is not destroyed between tests and lives as
        // long as the process.
        try {
            // As the game starts it: on a thread of its own, the calls coming from this one.
            jvm = StartHostInBackground([o] { return StartJvmHost(o); }).release();
            jvm->WaitUntilUp();
        } catch (const std::exception& e) {
            // This text lacks the "skipped" prefix, so SetUp lets the tests run, and a jvm that is
            // still null fails them with it.
            startError = e.what();
        }
    }
    void SetUp() override {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (!jvm && startError.rfind("skipped", 0) == 0) GTEST_SKIP() << startError;
    }
    static JavaHost* jvm;
    static std::string startError;
};
JavaHost* JvmHostTest::jvm = nullptr;
std::string JvmHostTest::startError;

TEST_F(JvmHostTest, CallsTheHostActivityByNameWithBoxedArgumentsAndResults) {
    ASSERT_NE(jvm, nullptr) << startError;
    EXPECT_EQ(jvm->CallActivity("GetAppLanguage", {}).As<std::int32_t>(), 1);
    EXPECT_EQ(jvm->CallActivity("GetAppType", {}).As<std::string>(), "0");
    EXPECT_EQ(jvm->CallActivity("AllowZorvuQuit", {}).As<std::int32_t>(), 0);
    EXPECT_TRUE(jvm->CallActivity("ShowBannerAd", {}).IsEmpty());
    jvm->CallActivity("Quit", {Value(std::int32_t{3})});                              // picks the one-argument overload
    jvm->CallActivity("Pay", {Value(std::string("sku")), Value(2.5f), Value(true)});  // varargs
    // The host keeps the language between calls, and because the JVM is shared, later tests find
    // it at 2 as well.
    jvm->CallActivity("SetAppLanguage", {Value(std::int32_t{2})});
    EXPECT_EQ(jvm->CallActivity("GetAppLanguage", {}).As<std::int32_t>(), 2);
    EXPECT_EQ(jvm->CallActivityStatic("Version", {}).As<std::string>(), "murel-host 1");
    Value calls = jvm->CallActivity("Calls", {});
    EXPECT_NE(calls.ToString().find("[Ljava.lang.String"), std::string::npos);  // arrays come back as text
}

TEST_F(JvmHostTest, JavaFailuresBecomeHostCallErrorsWithTheirText) {
    ASSERT_NE(jvm, nullptr) << startError;
    try {
        jvm->CallActivity("NoSuchThing", {Value(std::int32_t{1})});
        FAIL();
    } catch (const HostCallError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "java.lang.NoSuchMethodException: no instance method NoSuchThing with 1 argument(s) on "
                  "com.murel.host.MurelActivity");
    }
    // A wrong argument type fails inside Java and the bridge stays usable.
    EXPECT_THROW(jvm->CallActivity("SetAppLanguage", {Value(std::string("two"))}), HostCallError);
    // Checks the kind and not a number, so the result does not depend on the language another test
    // left behind.
    EXPECT_EQ(jvm->CallActivity("GetAppLanguage", {}).Kind(), ValueKind::Int32);
}

TEST_F(JvmHostTest, TheHostSendsCommandTextToTheGame) {
    ASSERT_NE(jvm, nullptr) << startError;
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    jvm->CallActivity("SendCommand", {Value(std::string("SetPlatform Harmony\nSetEye true"))});
    Step();
    // The line break does not split the text: it arrives as one message.
    EXPECT_EQ(r->texts, (std::vector<std::string>{"SetPlatform Harmony\nSetEye true"}));
    SetMessageInvoker(nullptr);
}

TEST_F(JvmHostTest, TextCrossesTheBridgeUnchangedBothWays) {
    ASSERT_NE(jvm, nullptr) << startError;
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    // Java counts UTF-16 units, not bytes. The ghost is 4 bytes in UTF-8 but a surrogate pair in
    // Java, so with the 6 characters after it the length is 8; the two Chinese characters take 6
    // bytes and count as 2. The text with the NUL needs its explicit size of 3, or it would end
    // after "a".
    const struct {
        const char* what;
        std::string text;
        int javaLength;
    } cases[] = {
        {"ascii", "SetPlatform Harmony", 19},
        {"outside the basic plane", "\xF0\x9F\x91\xBB ghost", 8},
        {"an embedded NUL", std::string("a\0b", 3), 3},
        {"chinese", "\xE6\x96\x87\xE4\xBB\xB6", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jvm->CallActivity("Echo", {Value(c.text)}).As<std::string>(), c.text);
        // Echo alone could pass if the two conversions made matching mistakes; the length shows
        // what Java really received.
        EXPECT_EQ(jvm->CallActivity("Length", {Value(c.text)}).As<std::int32_t>(), c.javaLength);
        // The receiver is reused for each case, so the previous text must go before the comparison
        // below.
        r->texts.clear();
        jvm->CallActivity("SendCommand", {Value(c.text)});
        Step();
        EXPECT_EQ(r->texts, (std::vector<std::string>{c.text}));
    }
    SetMessageInvoker(nullptr);
}

TEST_F(JvmHostTest, ThreadsThatCalledTheHostAreDetachedWhenTheyEnd) {
    ASSERT_NE(jvm, nullptr) << startError;
    std::int32_t before = jvm->CallActivityStatic("ThreadCount", {}).As<std::int32_t>();
    for (int i = 0; i < 4; ++i) {
        std::int32_t during = 0;
        // Each round uses a new thread and joins it before reading the count. If ended threads
        // stayed attached, the second round would read before + 2.
        std::thread([&] { during = jvm->CallActivityStatic("ThreadCount", {}).As<std::int32_t>(); }).join();
        EXPECT_EQ(during, before + 1) << "the calling thread is attached while it runs";
    }
    EXPECT_EQ(jvm->CallActivityStatic("ThreadCount", {}).As<std::int32_t>(), before);
}
