/*
 * Checks the bridge between the game's platform operations and the Java host, using a fake host
 * that records calls and gives scripted answers. An operation passes its arguments to a host
 * method, or succeeds without any call, and a host failure becomes a log line plus a default value
 * instead of an exception. The later tests cover operations with rules of their own: typed
 * results, the app type with its time window, and quitting, which first asks the host who should
 * do it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/AdFramework.h"
#include "platform/PlatformHarmony.h"
#include "tests/platform/PlatformFixture.h"

using namespace engine;
using namespace PublicComponentCenter;
using murel::test::PlatformTest;

namespace {
Value Int(std::int32_t v) { return Value(v); }
Value Text(const char* s) { return Value(std::string(s)); }
// Reduces the recorded calls to their names, in call order, for tests where the arguments do not
// matter.
std::vector<std::string> Methods(const FakeJavaHost& host) {
    std::vector<std::string> out;
    for (const auto& c : host.calls) out.push_back(c.method);
    return out;
}
}  // namespace

TEST(PlatformHarmonyArgsTest, ArgumentTextEndsEachPieceWithASemicolon) {
    EXPECT_EQ(PlatformHarmony::GetArgsStr({}), "空");
    EXPECT_EQ(PlatformHarmony::GetArgsStr({Int(1), Text("x")}), "1;x;");
    // A null value still gets its semicolon, so it shows as an empty piece: "True;", "2.5;" and
    // ";" join to "True;2.5;;".
    EXPECT_EQ(PlatformHarmony::GetArgsStr({Value(true), Value(2.5f), Value()}), "True;2.5;;");
}

TEST_F(PlatformTest, EachOperationCallsItsHostMethodOrNothing) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // can hold them.
        bool (*run)(PlatformHarmony&, const ValueList&);
        const char* hostMethod;  // null: served without a Java call
    } cases[] = {
        {"ShowRewardedVideoAd", [](PlatformHarmony& p, const ValueList& a) { return p.ShowRewardedVideoAd(a); },
         nullptr},
        {"ShowBannerAd", [](PlatformHarmony& p, const ValueList& a) { return p.ShowBannerAd(a); }, "ShowBannerAd"},
        {"CleanPackageData", [](PlatformHarmony& p, const ValueList& a) { return p.CleanPackageData(a); }, nullptr},
        {"ShowInterstitialAd", [](PlatformHarmony& p, const ValueList& a) { return p.ShowInterstitialAd(a); }, nullptr},
        {"ShowInterstitialAd2", [](PlatformHarmony& p, const ValueList& a) { return p.ShowInterstitialAd2(a); },
         nullptr},
        {"ShowOpenReward", [](PlatformHarmony& p, const ValueList& a) { return p.ShowOpenReward(a); }, nullptr},
        {"BaoXiang", [](PlatformHarmony& p, const ValueList& a) { return p.BaoXiang(a); }, "BaoXiang"},
        {"ShowAutoNative", [](PlatformHarmony& p, const ValueList& a) { return p.ShowAutoNative(a); },
         "ShowAutoNative"},
        {"ShowInterstitialVideoAd", [](PlatformHarmony& p, const ValueList& a) { return p.ShowInterstitialVideoAd(a); },
         "ShowInterstitialVideoAd"},
        {"ShowFullScreenAd", [](PlatformHarmony& p, const ValueList& a) { return p.ShowFullScreenAd(a); },
         "ShowFullScreenAd"},
        {"Replenishment", [](PlatformHarmony& p, const ValueList& a) { return p.Replenishment(a); }, "Replenishment"},
        {"MoreWonderful", [](PlatformHarmony& p, const ValueList& a) { return p.MoreWonderful(a); }, "MoreWonderful"},
        {"ContactCustomerService", [](PlatformHarmony& p, const ValueList& a) { return p.ContactCustomerService(a); },
         "ShowContact"},
        {"PrivacyPolicy", [](PlatformHarmony& p, const ValueList& a) { return p.PrivacyPolicy(a); }, nullptr},
    };
    // One platform object serves all the rows; only the call record is cleared between them.
    PlatformHarmony platform;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->calls.clear();
        // The handler returns null, so the true result below means that the call went through, not
        // that Java answered true.
        if (c.hostMethod) host->On(c.hostMethod, [](const ValueList&) { return Value(); });
        EXPECT_TRUE(c.run(platform, {Text("a")}));
        if (!c.hostMethod) {
            // These operations report success without reaching the host at all.
            EXPECT_TRUE(host->calls.empty());
            continue;
        }
        ASSERT_EQ(host->calls.size(), 1u);
        // The host name can differ from the operation: ContactCustomerService calls "ShowContact".
        EXPECT_EQ(host->calls[0].method, c.hostMethod);
        EXPECT_EQ(host->calls[0].args, (ValueList{Text("a")}));
        EXPECT_FALSE(host->calls[0].isStatic);
        // A Java failure is logged with the fixed message and reads as false.
        host->Fail(c.hostMethod, "java.lang.IllegalStateException: busy");
        tw.Log().Clear();
        // Two arguments of different types show how the log joins them: "a" and 2 become "a;2;".
        EXPECT_FALSE(c.run(platform, {Text("a"), Int(2)}));
        EXPECT_EQ(Lines(LogLevel::Log),
                  std::vector<std::string>{std::string("调用Android层参数为【a;2;】的方法【") + c.hostMethod +
                                           "】时发生错误：java.lang.IllegalStateException: busy"});
    }
}

TEST_F(PlatformTest, PayPassesTheArgumentsButNotTheAmount) {
    host->On("Pay", [](const ValueList&) { return Value(); });
    PlatformHarmony platform;
    // The 6.0 must not appear among the recorded arguments; the host receives only the list.
    EXPECT_TRUE(platform.Pay(6.0f, {Text("sku.gold"), Int(3)}));
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].args, (ValueList{Text("sku.gold"), Int(3)}));
}

TEST_F(PlatformTest, TypedCallsReadTheResultOrTheDefault) {
    host->On("GetAppLanguage", [](const ValueList&) { return Int(2); });
    PlatformHarmony platform;
    EXPECT_EQ(platform.GetAppLanguage({}), Language::English);
    // The host answers with 7, which does not come back as a language: the result falls back to
    // Unspecified.
    host->On("GetAppLanguage", [](const ValueList&) { return Int(7); });
    EXPECT_EQ(platform.GetAppLanguage({}), Language::Unspecified);
    host->On("GetAppLanguage", [](const ValueList&) { return Text("1"); });  // wrong Java type
    EXPECT_EQ(platform.GetAppLanguage({}), Language::Unspecified);
    // The default depends on the requested type: an optional string gives no value, where a number
    // gives 0.
    EXPECT_EQ(PlatformHarmony::Call<std::optional<std::string>>("Missing"), std::nullopt);

    // Static calls warn through the engine log.
    tw.Log().Clear();
    // A failed static call is logged as a warning, while a failed instance call is an ordinary log
    // line. The text differs too, naming a static method.
    EXPECT_EQ(PlatformHarmony::CallStatic<std::int32_t>("Version", {Int(1)}), 0);
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "调用Android层参数为【1;】的静态方法【Version】时发生错误：java.lang.NoSuchMethodException: "
                  "no static method Version with 1 argument(s)"});
    host->On("Version", [](const ValueList&) { return Text("murel-host 1"); });
    EXPECT_EQ(PlatformHarmony::CallStatic<std::optional<std::string>>("Version"), "murel-host 1");
    EXPECT_TRUE(host->calls.back().isStatic);

    // Without a host every call fails the same guarded way.
    auto keep = SetCurrentHost(nullptr);
    tw.Log().Clear();
    EXPECT_FALSE(PlatformHarmony::Call("ShowBannerAd"));
    EXPECT_EQ(Lines(LogLevel::Log),
              std::vector<std::string>{
                  "调用Android层参数为【空】的方法【ShowBannerAd】时发生错误：no host activity is published"});
    SetCurrentHost(std::move(keep));
}

TEST_F(PlatformTest, TheAppTypeIsAskedForDuringTheFirstThirtySecondsOnly) {
    PlatformHarmony platform;
    // The host sends the type as text, and surrounding spaces are accepted: " 7 " reads as 7.
    host->On("GetAppType", [](const ValueList&) { return Text(" 7 "); });
    EXPECT_EQ(platform.GetAppType({}), 7);
    host->On("GetAppType", [](const ValueList&) { return Text("seven"); });
    EXPECT_EQ(platform.GetAppType({}), 0);
    host->On("GetAppType", [](const ValueList&) { return Value(); });  // null
    EXPECT_EQ(platform.GetAppType({}), 0);
    host->Fail("GetAppType", "java.lang.RuntimeException");
    EXPECT_EQ(platform.GetAppType({}), 0);
    // The 7 read at the start is not kept as a fallback: after the failed answers the stored type
    // is 0.
    EXPECT_EQ(platform.m_AppType, 0);

    // 31 frames of one second pass the 30 second limit.
    Step(31, 1.0f);
    host->calls.clear();
    // The host would now answer 5, so a result of 0 shows that it was not asked.
    host->On("GetAppType", [](const ValueList&) { return Text("5"); });
    EXPECT_EQ(platform.GetAppType({}), 0) << "the last answer, though every earlier call failed";
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(PlatformTest, QuitGoesThroughTheEngineWhenTheHostAllowsIt) {
    PlatformHarmony platform;
    // A host without this method counts as allowing the quit, because a failed integer call reads
    // as 0.
    host->Fail("AllowZorvuQuit", "java.lang.NoSuchMethodException");
    tw.Log().Clear();
    EXPECT_TRUE(platform.Quit({}));
    EXPECT_TRUE(world().QuitRequested()) << "a failed question reads 0: allowed";
    // The host is asked once and its own Quit is not called.
    EXPECT_EQ(Methods(*host), std::vector<std::string>{"AllowZorvuQuit"});
    EXPECT_EQ(Lines(LogLevel::Log).back(), "允许Zorvu退出？：True，返回值为：0");
}

TEST_F(PlatformTest, QuitAsksTheHostWhenItDoesNotAllowAnEngineQuit) {
    PlatformHarmony platform;
    host->On("AllowZorvuQuit", [](const ValueList&) { return Int(1); });
    host->On("Quit", [](const ValueList&) { return Value(); });
    EXPECT_TRUE(platform.Quit({}));
    EXPECT_TRUE(platform.Quit({Text("3"), Text("ignored")}));
    EXPECT_FALSE(world().QuitRequested());
    // Each quit makes two calls, the question and then the host's Quit, so indexes 1 and 3 are the
    // Quit calls.
    ASSERT_EQ(host->calls.size(), 4u);
    EXPECT_TRUE(host->calls[1].args.empty());
    // The text "3" is converted to the integer 3, and the second argument is dropped.
    EXPECT_EQ(host->calls[3].args, (ValueList{Int(3)}));
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "允许Zorvu退出？：False，返回值为：1"));

    host->calls.clear();
    // Unlike a host failure, a bad argument is not turned into false: the exception reaches the
    // caller.
    EXPECT_THROW(platform.Quit({Text("soon")}), ConversionError);
    EXPECT_TRUE(host->calls.empty()) << "the argument fails before any host call";
}
