/*
 * Checks the settings holder that picks the screen orientation, selects the advert channel and
 * runs text commands. Making a holder sets the orientation, its start selects the channel, and
 * each command batch ends in one refresh that passes the channel on to the advert component. There
 * is a single holder, which lives in the kept scene, so it outlasts scene loads and later holders
 * give way to it. Commands reach it by a direct Receiver call or as a host message addressed to
 * its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneFile.h"
#include "engine/view/Screen.h"
#include "platform/AdFramework.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdManager.h"
#include "tests/platform/PlatformFixture.h"

using namespace engine;
using namespace AdEvent;
using murel::test::PlatformTest;
using PublicComponentCenter::AppPlatform;
using PublicComponentCenter::GameEntry;

namespace {
// Restores the screen size a test changes.
struct ScreenSize {
    // Read when the guard is constructed, so it has to be declared before the first SetSize. The
    // destructor puts the size back on an early return as well.
    int w = Screen::width(), h = Screen::height();
    ~ScreenSize() { Screen::SetSize(w, h); }
};
}  // namespace

TEST_F(PlatformTest, TheHolderNamesItselfPicksTheOrientationAndSelectsItsChannelAtStart) {
    ScreenSize keep;
    struct Case {
        int w, h;
        Ori expected;
        const char* line;
    } cases[] = {{1080, 1920, Ori::Portrait, "Portrait"},
                 {800, 800, Ori::Portrait, "Portrait"},
                 {1920, 1080, Ori::Landscape, "Landscape"}};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        // A square screen counts as portrait: 800 by 800 is not wider than it is high, and just a
        // greater width gives landscape.
        EXPECT_EQ(AutoAdSettings::InitOrientation(), c.expected);
    }
    Screen::SetSize(1920, 1080);
    // Removes what was logged during the loop, so the single line expected below comes from the
    // holder.
    tw.Log().Clear();
    auto* holder = MakeHolder(GamePlatform::Harmony, false);
    EXPECT_EQ(AutoAdSettings::Instance(), holder);
    EXPECT_EQ(holder->gameObject()->Name(), "AutoAdSettings");
    EXPECT_EQ(holder->gameObject()->scene(), world().DontDestroyOnLoadScene());
    EXPECT_EQ(holder->Orientation(), Ori::Landscape);
    // At this point the orientation alone has been logged; the channel is not selected before the
    // next frame.
    EXPECT_EQ(Lines(LogLevel::Log), std::vector<std::string>{"Landscape"});

    Step();  // Start: "SetPlatform Harmony", then the refresh
    auto* ad = GameEntry::Ad();
    EXPECT_EQ(ad->CurrentAppPlatform, AppPlatform::Harmony);
    EXPECT_EQ(ad->CurrentGamePlatformType, GamePlatform::Harmony);
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "AdComponent.Init: channel Harmony, PlatformHarmony"));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(PlatformTest, TheAppTypeTheHostReportedOutlivesLaterCommandBatches) {
    auto* holder = MakeHolder(GamePlatform::Harmony);
    host->On("GetAppType", [](const ValueList&) { return Value(std::string("3")); });
    // The host answers with the text "3", and the platform object returns it as a number.
    EXPECT_EQ(GameEntry::Ad()->Platform().GetAppType({}), 3);
    holder->Receiver("SetEye true\nSetPlatform Harmony");  // each batch refreshes the advert component
    Step(31, 1.0f);                                        // past the window in which the host is asked
    // The host is no longer asked by now, so the 3 has to come from the platform object that first
    // received it. If a refresh for the same app platform built a new object, the value would be
    // lost.
    EXPECT_EQ(GameEntry::Ad()->Platform().GetAppType({}), 3);

    // Another app platform does get its own implementation.
    holder->Receiver("SetPlatform Oppo");
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Android);
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "AdComponent.Init: channel Oppo, AppPlatformBase"));
}

TEST_F(PlatformTest, OtherChannelsMakeTheAdvertComponentAndroid) {
    MakeHolder(GamePlatform::Google);
    // The app platform is the coarser of the two values: Google has none of its own and falls
    // under Android, while the exact channel is kept beside it.
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Android);
    EXPECT_EQ(GameEntry::Ad()->CurrentGamePlatformType, GamePlatform::Google);
}

TEST_F(PlatformTest, ASecondHolderRemovesItselfAndTheFirstChannelStays) {
    auto* first = MakeHolder(GamePlatform::Harmony);
    MakeHolder(GamePlatform::Oppo);  // removed at once: the pointer is gone after the frame
    EXPECT_EQ(AutoAdSettings::Instance(), first);
    Step(2);
    EXPECT_EQ(first->Platform(), GamePlatform::Harmony);
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Harmony);
    // The first holder renamed its object to AutoAdSettings, so a search for "Settings" finds the
    // object of the second one.
    EXPECT_EQ(GameObject::Find("Settings")->GetComponent<AutoAdSettings>(), nullptr)
        << "the second object stays, without its holder";
}

TEST_F(PlatformTest, ReceiverRunsEveryNonEmptyLineAndRefreshesAfterTheBatchEvenOnFailure) {
    auto* holder = MakeHolder(GamePlatform::Harmony);
    int refreshes = 0;
    // The returned number is needed to remove the listener at the end. OnRefresh is static and the
    // lambda refers to a local variable, so leaving it in place would let a later refresh write to
    // a dead counter.
    int sub = AutoAdSettings::OnRefresh.Add([&] { ++refreshes; });
    tw.Log().Clear();
    // Splits at \r, \n and pairs of them into three commands: SetPlatform Oppo, Nope and
    // SetOrientation 0. Nope accounts for the one error, and the refresh comes once for the batch,
    // not once per line.
    holder->Receiver("SetPlatform Oppo\r\n\r\nNope\rSetOrientation 0\n");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(holder->Platform(), GamePlatform::Oppo);
    EXPECT_EQ(holder->Orientation(), Ori::Landscape);
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(GameEntry::Ad()->CurrentGamePlatformType, GamePlatform::Oppo) << "refreshed after the batch";
    // Text made up of line breaks alone gives no commands, not empty ones.
    EXPECT_EQ(AutoAdSettings::SplitLines("\n\r\n"), std::vector<std::string>{});
    AutoAdSettings::OnRefresh.Remove(sub);
}

TEST_F(PlatformTest, HostTextReachesTheHolderThroughTheNamedObject) {
    InstallReflectedMessageInvoker();
    InstallHostMessages(world());
    auto* holder = MakeHolder(GamePlatform::Harmony);
    // One message can carry a whole batch: the object and method are named first, and the line
    // break separates the two commands.
    PostHostMessage({"AutoAdSettings", "Receiver", "SetPlatform Xm\nReward false"});
    Step();
    EXPECT_EQ(holder->Platform(), GamePlatform::Xm);
    EXPECT_FALSE(GameEntry::Ad()->SimulatedRewards);
    SetMessageInvoker(nullptr);
}

TEST_F(PlatformTest, TheFirstSceneSelectsTheChannelThroughTheInterpreter) {
    world().MutableSettings().assetsPath = murel::test::AssetsDir();
    // The engine data and the platform types have to be in place before Boot, because the holder
    // is created from the scene's data and not by the test.
    InstallEngineData(world());
    AdEvent::RegisterPlatformTypes();
    // The command manager outlives single tests; after a reset it initialises again, which the log
    // line below depends on.
    CmdManager::Reset();
    world().Boot();
    auto* holder = AutoAdSettings::Instance();
    ASSERT_NE(holder, nullptr) << "the first scene carries the holder";
    Step();
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "Init CmdManager"));
    // Compared with the holder's own channel and not with a fixed one, so the test still holds
    // when the scene's data selects another channel.
    EXPECT_EQ(GameEntry::Ad()->CurrentGamePlatformType, holder->Platform());
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform,
              holder->Platform() == GamePlatform::Harmony ? AppPlatform::Harmony : AppPlatform::Android);
    // It stays across the next scene load.
    SceneManager::LoadScene(0);
    Step(2);
    // The pointer must be unchanged: the holder is kept across the load, and a holder brought in
    // by the loaded scene would have to give way to it.
    EXPECT_EQ(AutoAdSettings::Instance(), holder);
}
