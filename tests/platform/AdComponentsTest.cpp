/*
 * Exercises the small advert and scene components through the fixture's recorded host, its log and
 * its frame steps. An advert component that is enabled ends in a named host call on the Harmony
 * channel, while on Oppo the request stops at a log line. Reward answers travel as text that names
 * an object and a method, and arrive with the next Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/EventSystem.h"
#include "platform/AdComponents.h"
#include "platform/AdFramework.h"
#include "tests/platform/PlatformFixture.h"

using namespace engine;
using namespace AD;
using murel::test::PlatformTest;
using PublicComponentCenter::AppPlatform;
using PublicComponentCenter::GameEntry;

namespace {
// Keeps the answers in order of arrival. OnReward is found by its registered name, so the class
// must be registered with Reflect before a message can reach it.
struct RewardSink : Behaviour {
    std::vector<std::string> rewards;
    void OnReward(std::string param) { rewards.push_back(std::move(param)); }
};
}  // namespace

TEST_F(PlatformTest, AdvertComponentsAskTheHarmonyHostWhenEnabled) {
    MakeHolder(AdEvent::GamePlatform::Harmony);
    host->On("ShowBannerAd", [](const ValueList&) { return Value(); });
    host->On("BaoXiang", [](const ValueList&) { return Value(); });
    // Drops calls made while the holder was set up, so that the indexes below count from the first
    // component.
    host->calls.clear();
    GameObject* go = GameObject::Create("Adverts");
    auto* banner = go->AddComponent<ShowAD>();
    go->AddComponent<ShowBlackAd>();  // an interstitial: served without a Java call
    go->AddComponent<ShowBox>();
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0].method, "ShowBannerAd");
    EXPECT_EQ(host->calls[1].method, "BaoXiang");
    // Switching off adds no call and switching on adds one, which takes the count from 2 to 3.
    banner->SetEnabled(false);
    banner->SetEnabled(true);
    EXPECT_EQ(host->calls.size(), 3u) << "again on every enable";
    AdTotalManager::Instance().Show(5);
    // The call before this one came from enabling the banner again, so finding BaoXiang last shows
    // that Show made a new request.
    EXPECT_EQ(host->calls.back().method, "BaoXiang");
}

TEST_F(PlatformTest, OtherChannelsHaveNoAdvertService) {
    MakeHolder(AdEvent::GamePlatform::Oppo);
    tw.Log().Clear();
    ADManager::Instance().ShowWhiteAd();
    EXPECT_TRUE(host->calls.empty());
    // ShowWhiteAd is served as a banner request, which is why the line names ShowBannerAd.
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "AppPlatformBase: ShowBannerAd is not available here"));
}

TEST_F(PlatformTest, SimulatedRewardAdvertsAnswerTheNamedObjectNextFrame) {
    Reflect::Class<RewardSink>("AdTest.RewardSink").Base<Behaviour>().Method("OnReward", &RewardSink::OnReward);
    // The invoker turns the method name in a message into a call, and the host messages are
    // delivered by the world's frames; both are needed before the sink can receive anything.
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    auto* sink = GameObject::Create("Shop")->AddComponent<RewardSink>();
    ADManager::Instance().ShowRewardAD("Shop", "OnReward", "coins");
    AdTotalManager::Instance().ShowRewardAd("Shop", "OnReward", "gems");
    EXPECT_TRUE(sink->rewards.empty());
    Step();
    EXPECT_EQ(sink->rewards, (std::vector<std::string>{"coins", "gems"}));

    GameEntry::Ad()->SimulatedRewards = false;
    ADManager::Instance().ShowRewardAD("Shop", "OnReward", "later");
    Step();
    // With simulation off nobody answers here, so the count stays at the two earlier rewards.
    EXPECT_EQ(sink->rewards.size(), 2u) << "a real advert answers through the host";
    // The invoker is set outside the fixture, so it is taken out again to keep it from later
    // tests.
    SetMessageInvoker(nullptr);
}

TEST_F(PlatformTest, SceneLoaderAndGameSceneDoTheirOneThing) {
    world().BuildList().push_back(
        {"Next", "Assets/Scenes/Next.scene", [](Scene& s) { GameObject::Create("InNext", &s); }});
    auto* loader = GameObject::Create("Button")->AddComponent<SceneLoader>();
    loader->sceneName = "Next";
    GameObject::Create("Panel")->AddComponent<GameScene>();
    tw.Log().Clear();
    // The first frame runs the start of both components. The two expected lines come from
    // GameScene; the loader stays silent until it is clicked.
    Step();
    EXPECT_EQ(Lines(LogLevel::Log),
              (std::vector<std::string>{"AdComponent.ShowLoadingPanel(False)", "AdComponent.CanvasLogEnable(False)"}));
    PointerEventData click;
    tw.Log().Clear();
    loader->OnPointerClick(click);
    Step();
    EXPECT_EQ(Lines(LogLevel::Log), std::vector<std::string>{"SceneLoader:场景切换到Next"});
    EXPECT_NE(GameObject::Find("InNext"), nullptr);
    // The button belonged to the scene that was replaced, so it is gone together with its loader.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
}
