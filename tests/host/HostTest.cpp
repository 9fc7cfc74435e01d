#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/host/JavaHost.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registration.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

struct Receiver : Behaviour {
    std::vector<std::string> texts;
};

// Delivers "Receiver" to Receiver components, as the reflection layer does for real scripts.
void InstallTestInvoker() {
    SetMessageInvoker([](Behaviour& b, std::string_view method, const std::string& text) {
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
    EXPECT_THROW(host.CallActivityStatic("Missing", {}), HostCallError);
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[1].method, "Pay");
    EXPECT_EQ(host.calls[1].args[0].As<std::string>(), "gold");
    EXPECT_TRUE(host.calls[2].isStatic);
}

TEST_F(WorldTest, HostMessagesReachTheNamedObjectAtTheNextFrame) {
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Harmony"});
    PostHostMessage({"Nobody", "Receiver", "lost"});
    PostHostMessage({"AutoAdSettings", "Unknown", "lost too"});
    EXPECT_TRUE(r->texts.empty());
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"SetPlatform Harmony"}));
    EXPECT_EQ(tw.Log().Messages(LogLevel::Warning),
              (std::vector<std::string>{"host message to 'Nobody.Receiver' dropped: no active object of that name",
                                        "host message to 'AutoAdSettings.Unknown' dropped: no receiver has that method"}));
    SetMessageInvoker(nullptr);
}

TEST_F(WorldTest, AFailingReceiverIsLoggedAndTheRestOfTheBatchArrives) {
    SetMessageInvoker([](Behaviour& b, std::string_view method, const std::string& text) {
        if (text == "fail") throw std::runtime_error("bad command");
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
    for (const char* text : {"first", "fail", "last"}) PostHostMessage({"AutoAdSettings", "Receiver", text});
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception),
              (std::vector<std::string>{"host message 'AutoAdSettings.Receiver' failed: bad command"}));
    EXPECT_EQ(counter->updates, 1) << "the frame went on";
    SetMessageInvoker(nullptr);
}

namespace {
struct CommandReceiver : Behaviour {
    std::vector<std::string> lines;
    void Receiver(std::string text) { lines.push_back(std::move(text)); }
};
}  // namespace

TEST_F(WorldTest, TheReflectedInvokerCallsARegisteredOneTextMethod) {
    RegisterEngineTypes();
    Reflect::Class<CommandReceiver>("HostTest.CommandReceiver").Base<Behaviour>().Method("Receiver", &CommandReceiver::Receiver);
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<CommandReceiver>();
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Harmony"});
    PostHostMessage({"AutoAdSettings", "Update", "not a one-text method"});
    Step();
    EXPECT_EQ(r->lines, (std::vector<std::string>{"SetPlatform Harmony"}));
    EXPECT_EQ(tw.Log().Messages(LogLevel::Warning).size(), 1u);
    SetMessageInvoker(nullptr);
}

// One JVM serves the whole process: a JVM cannot be started twice.
class JvmHostTest : public WorldTest {
protected:
    static void SetUpTestSuite() {
        if (jvm) return;
        try {
            JvmOptions o;
            o.echoCalls = false;
            jvm = StartJvmHost(o).release();
        } catch (const std::exception& e) {
            startError = e.what();
        }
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
    jvm->CallActivity("Quit", {Value(std::int32_t{3})});   // picks the one-argument overload
    jvm->CallActivity("Pay", {Value(std::string("sku")), Value(2.5f), Value(true)});  // varargs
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
    EXPECT_EQ(jvm->CallActivity("GetAppLanguage", {}).Kind(), ValueKind::Int32);
}

TEST_F(JvmHostTest, TheHostSendsCommandTextToTheGame) {
    ASSERT_NE(jvm, nullptr) << startError;
    InstallTestInvoker();
    InstallHostMessages(world());
    auto* r = GameObject::Create("AutoAdSettings")->AddComponent<Receiver>();
    jvm->CallActivity("SendCommand", {Value(std::string("SetPlatform Harmony\nSetEye true"))});
    Step();
    EXPECT_EQ(r->texts, (std::vector<std::string>{"SetPlatform Harmony\nSetEye true"}));
    SetMessageInvoker(nullptr);
}
