/*
 * Follows advert events from the bus to the native message receiver and back. Acquiring an event
 * or posting a reward enters it in the bus's table and registers its id with the receiver; an
 * answer carrying that id runs the action, and releasing the event or disabling the bus undoes the
 * registration. Rewards share one fixed id, while acquired events get ids of their own. The log
 * lines of the bus serve as the record of what was registered and in which order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/AdEventManager.h"
#include "platform/AdFramework.h"
#include "tests/platform/PlatformFixture.h"

using namespace engine;
using namespace AdEvent;
using murel::test::PlatformTest;
using PublicComponentCenter::AdUtils;
using PublicComponentCenter::GameEntry;

namespace {
std::string Outcome(bool ok) { return ok ? "<color=#00FF00FF>success</color>" : "<color=#FF0000FF>failure</color>"; }
// The outcome carries its own colour tag inside the outer one, so a line ends in two closing tags.
// Tests compare the full text, and a change to the wording or colours of the bus must be repeated
// here.
std::string Registered(const std::string& id, bool ok) {
    return "<color=#00FFFFFF>event:" + id + " register " + Outcome(ok) + "</color>";
}
std::string Unregistered(const std::string& id, bool ok) {
    return "<color=#FF00FFFF>event:" + id + " unregister " + Outcome(ok) + "</color>";
}
}  // namespace

TEST(AdUtilsTest, ColourMarkupIsHexRgba) {
    EXPECT_EQ(AdUtils::SetColor("ok", Color(0, 1, 0, 1)), "<color=#00FF00FF>ok</color>");
    // Channels are clamped to 0..1 and then scaled to 255: 0.5 gives 127.5, rounded to 128 or 80
    // in hex, 2 becomes FF and -1 becomes 00.
    EXPECT_EQ(AdUtils::SetColor("x", Color(1, 0.5f, 2, -1)), "<color=#FF80FF00>x</color>");
}

TEST_F(PlatformTest, TheBusIsMadeOnceOnAKeptObjectPlacedFirst) {
    GameObject::Create("Earlier");
    AdEventManager* bus = AdEventManager::Instance();
    ASSERT_NE(bus, nullptr);
    // The first call made the bus; a second call must hand back the same one and not build
    // another.
    EXPECT_EQ(AdEventManager::Instance(), bus);
    EXPECT_EQ(bus->gameObject()->Name(), "AdEventManager");
    EXPECT_EQ(bus->gameObject()->scene(), world().DontDestroyOnLoadScene());
    EXPECT_EQ(bus->transform()->GetSiblingIndex(), 0);
}

TEST_F(PlatformTest, AnAcquiredEventRunsOnEveryAnswerUnderItsIdUntilReleased) {
    int runs = 0;
    auto event = AdEventManager::AcquireEvent([&] { ++runs; });
    auto* receiver = GameEntry::Ad()->NativeMsgReceiver();
    EXPECT_EQ(Lines(LogLevel::Log).back(), Registered(event->EventId, true));
    // An event without an action still gets an id and a registration, so an answer to it has to be
    // harmless.
    auto other = AdEventManager::AcquireEvent(nullptr);
    EXPECT_NE(other->EventId, event->EventId);

    receiver->OnNativeMessage(event->EventId);
    receiver->OnNativeMessage(event->EventId);
    receiver->OnNativeMessage(other->EventId);  // no action: nothing runs
    EXPECT_EQ(runs, 2) << "the event stays registered after its action ran";

    tw.Log().Clear();
    AdEventManager::ReleaseEvent(event);
    AdEventManager::ReleaseEvent(event->EventId);  // not in the table any more: nothing
    AdEventManager::ReleaseEvent(std::shared_ptr<AutoEvent>());
    // Three releases leave one log line: the repeated id and the null pointer are ignored without
    // a message.
    EXPECT_EQ(Lines(LogLevel::Log), std::vector<std::string>{Unregistered(event->EventId, true)});
    EXPECT_FALSE(receiver->HasEvent(event->EventId));
    // A late answer for a released id finds no registration and changes nothing.
    receiver->OnNativeMessage(event->EventId);
    EXPECT_EQ(runs, 2);
}

TEST_F(PlatformTest, TwoRewardsBeforeTheAnswerLeaveOneRegistration) {
    // With simulation on the actions would run inside PostReward and nothing would be left waiting
    // for the host.
    GameEntry::Ad()->SimulatedRewards = false;
    std::vector<std::string> ran;
    AdEventManager::PostReward([&] { ran.push_back("first"); });
    AdEventManager::PostReward([&] { ran.push_back("second"); });
    AdEventManager::PostReward(nullptr);  // nothing
    const std::string id = AdEventManager::RewardEventId;
    std::vector<std::string> bus;
    // Other components log as well; the filter keeps just the lines about registering and
    // unregistering.
    for (const auto& line : Lines(LogLevel::Log))
        if (line.find("event:") != std::string::npos) bus.push_back(line);
    // The second reward uses the same id, so the first registration is taken back before the new
    // one is made. The null action adds no lines at all.
    EXPECT_EQ(bus, (std::vector<std::string>{Registered(id, true), Unregistered(id, true), Registered(id, true)}));
    EXPECT_EQ(AdEventManager::Instance()->Events().size(), 1u);
    EXPECT_TRUE(ran.empty()) << "not simulated: the host answers";

    // The host's answer arrives as text for the framework's object.
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    PostHostMessage({"GameEntry", "OnNativeMessage", id});
    Step();
    // The first action was replaced along with its registration, so a single answer runs the
    // second one alone.
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    SetMessageInvoker(nullptr);
}

TEST_F(PlatformTest, SimulatedRewardsAreGrantedAtOnce) {
    int granted = 0;
    AdEventManager::PostReward([&] { ++granted; });
    // No Step is needed: the action has already run when PostReward returns. This relies on the
    // fixture starting with simulated rewards on.
    EXPECT_EQ(granted, 1);
}

TEST_F(PlatformTest, ANativeRegistrationFailureIsOnlyLoggedAndTheEventStays) {
    auto* receiver = GameEntry::Ad()->NativeMsgReceiver();
    // Takes the reward id in the receiver beforehand, so that the bus's own registration under
    // that id is refused.
    ASSERT_TRUE(receiver->AddEvent(AdEventManager::RewardEventId, [](const std::string&) {}));
    GameEntry::Ad()->SimulatedRewards = false;
    AdEventManager::PostReward([] {});
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, Registered(AdEventManager::RewardEventId, false)));
    // The refused registration does not remove the event from the bus's table, so table and
    // receiver can disagree.
    ASSERT_EQ(AdEventManager::Instance()->Events().size(), 1u);
    EXPECT_EQ(AdEventManager::Instance()->Events()[0].first, AdEventManager::RewardEventId);
}

TEST_F(PlatformTest, DisablingTheBusUnregistersEveryEvent) {
    auto a = AdEventManager::AcquireEvent([] {});
    auto b = AdEventManager::AcquireEvent([] {});
    AdEventManager* bus = AdEventManager::Instance();
    tw.Log().Clear();
    bus->SetEnabled(false);
    // Events are unregistered in the order in which they were acquired.
    EXPECT_EQ(Lines(LogLevel::Log),
              (std::vector<std::string>{Unregistered(a->EventId, true), Unregistered(b->EventId, true)}));
    EXPECT_TRUE(bus->Events().empty());
    EXPECT_FALSE(GameEntry::Ad()->NativeMsgReceiver()->HasEvent(a->EventId));
    bus->SetEnabled(true);
    // Enabling the bus again does not bring the old events back; callers have to acquire new ones.
    EXPECT_TRUE(bus->Events().empty());
}

// The desktop host in a real JVM answers a reward under its id (one JVM per process).
TEST_F(PlatformTest, TheJavaHostAnswersARewardUnderItsId) {
    // Both are static so that a repeated run in the same process reuses the running JVM, or
    // reports the earlier start error without trying again.
    static std::unique_ptr<JavaHost> jvm;
    static std::string startError;
    JvmOptions o;
    o.echoCalls = false;
    // Skips when the library or the host classes are absent. A JVM that is present but fails to
    // start is a test failure instead, reported with startError.
    if (!jvm && (FindJvmLibrary().empty() || FindHostClassPath(o).empty()))
        GTEST_SKIP() << "no JVM (libjvm) or no host classes (murel-host.jar) on this machine";
    if (!jvm && startError.empty()) {
        try {
            jvm = StartJvmHost(o);
        } catch (const std::exception& e) {
            startError = e.what();
        }
    }
    ASSERT_NE(jvm, nullptr) << startError;
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    GameEntry::Ad()->SimulatedRewards = false;
    int granted = 0;
    AdEventManager::PostReward([&] { ++granted; });
    // The host only queues its answer during this call; the action waits for the Step below.
    jvm->CallActivity("AnswerEvent", {Value(std::string(AdEventManager::RewardEventId))});
    EXPECT_EQ(granted, 0) << "answers arrive at the next frame";
    Step();
    EXPECT_EQ(granted, 1);
    SetMessageInvoker(nullptr);
}
