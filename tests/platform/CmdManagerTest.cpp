/*
 * Feeds text lines to the command system and checks what comes out the other end. A line is split
 * into a name and arguments, the name selects an executor from a table, and the executor reads or
 * changes the platform state or fails with an error line. Apart from the pure parsing cases, the
 * tests run in the platform fixture and judge a command by the state it leaves and the exact lines
 * it logs, so the log is cleared just before a stretch that is compared. The executor table
 * outlives a single command, which is why the last test resets it after registering its own types.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "platform/AdFramework.h"
#include "platform/CmdExecutors.h"
#include "platform/CmdManager.h"
#include "tests/platform/PlatformFixture.h"

using namespace engine;
using namespace AdEvent;
using murel::test::PlatformTest;
using PublicComponentCenter::AppPlatform;
using PublicComponentCenter::EyeManager;
using PublicComponentCenter::GameEntry;

// Empty pieces are kept, so spaces count: a bare name has no arguments, while a name with one
// trailing space has one empty argument. Executors depend on the difference: "EyePanel" reports
// the value, but "EyePanel " is refused because '' is not a Boolean.
TEST(CmdParseTest, SplitsTheNameAtTheFirstSpaceAndTheArgumentsAtEverySpace) {
    struct Case {
        const char* token;
        std::string name;
        std::vector<std::string> args;
    } cases[] = {
        {"SetPlatform", "SetPlatform", {}},
        {"SetPlatform Harmony", "SetPlatform", {"Harmony"}},
        {"SetPlatform  Hw", "SetPlatform", {"", "Hw"}},  // two spaces: an empty argument first
        {"Reward ", "Reward", {""}},
        {" Hw", "", {"Hw"}},
        {"a b c", "a", {"b", "c"}},
        {"a b ", "a", {"b", ""}},
        {"", "", {}},
        {"Reward\ttrue", "Reward\ttrue", {}},  // only spaces separate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        CmdLine line = CmdManager::Parse(c.token);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.args, c.args);
    }
}

TEST_F(PlatformTest, SetPlatformReadsNamesAndNumbersAndRaisesTheChange) {
    auto* holder = MakeHolder(GamePlatform::Oppo);
    std::vector<GamePlatform> changes;
    int sub = SetPlatform::OnPlatformChanged.Add([&](GamePlatform p) { changes.push_back(p); });
    // Making the holder already writes to the log, and the next check compares the complete list
    // of Log lines.
    tw.Log().Clear();

    CmdManager::Execute("SetPlatform");
    EXPECT_EQ(Lines(LogLevel::Log), std::vector<std::string>{"Current Platform:Oppo"});
    CmdManager::Execute("SetPlatform Harmony");
    EXPECT_EQ(holder->Platform(), GamePlatform::Harmony);
    // The platform is mirrored into a second enum with other values: Harmony stays Harmony, while
    // Oppo becomes Android.
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Harmony);
    CmdManager::Execute("SetPlatform 102");
    EXPECT_EQ(holder->Platform(), GamePlatform::Oppo);
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Android);
    CmdManager::Execute("SetPlatform 108");
    EXPECT_EQ(holder->Platform(), GamePlatform::Harmony);
    // Three entries for four commands: the bare query raises nothing, and 102 and 108 raise the
    // same Oppo and Harmony values as the names would.
    EXPECT_EQ(changes, (std::vector<GamePlatform>{GamePlatform::Harmony, GamePlatform::Oppo, GamePlatform::Harmony}));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    // The event is static and the handler refers to the local vector, so it must be removed before
    // this test returns.
    SetPlatform::OnPlatformChanged.Remove(sub);
}

TEST_F(PlatformTest, BadLinesEndInOneErrorLineAndChangeNothing) {
    // The starting values differ from what the bad lines ask for, so a line applied in part would
    // show in the checks at the end.
    auto* holder = MakeHolder(GamePlatform::Vivo);
    auto* ad = GameEntry::Ad();
    ad->SimulatedRewards = false;
    // The argument count is checked before any conversion: "SetPlatform  Hw" holds "" and "Hw" and
    // fails for having 2 arguments, not for the empty first one. Names and enum values match by
    // exact case, unlike Booleans.
    struct Case {
        const char* token;
        const char* error;
    } cases[] = {
        {"SetPlatform harmony", "Invalid token : SetPlatform harmony\n Requested value 'harmony' was not found."},
        {"SetPlatform  Hw", "Invalid token : SetPlatform  Hw\n SetPlatform takes no argument or one, not 2"},
        {"SetPlatform 99999999999",
         "Invalid token : SetPlatform 99999999999\n Value was either too large or too small for an Int32."},
        {"Teleport home",
         "Invalid token : Teleport home\n The given key 'Teleport' was not present in the dictionary."},
        {"setplatform", "Invalid token : setplatform\n The given key 'setplatform' was not present in the dictionary."},
        {"Reward yes", "Invalid token : Reward yes\n String 'yes' was not recognized as a valid Boolean."},
        {"Reward true false", "Invalid token : Reward true false\n Reward takes no argument or one, not 2"},
        {"EyePanel ", "Invalid token : EyePanel \n String '' was not recognized as a valid Boolean."},
        {"SetOrientation 1.5", "Invalid token : SetOrientation 1.5\n Input string was not in a correct format."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        tw.Log().Clear();
        CmdManager::Execute(c.token);
        // Comparing the whole list also proves that there is exactly one error entry; the line
        // break inside the text does not split it.
        EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{c.error});
    }
    EXPECT_EQ(holder->Platform(), GamePlatform::Vivo);
    EXPECT_FALSE(ad->SimulatedRewards);
    EXPECT_FALSE(EyeManager::Instance()->enabled());
}

TEST_F(PlatformTest, RewardEyePanelAndOrientationSetAndReport) {
    auto* holder = MakeHolder(GamePlatform::Harmony);
    auto* ad = GameEntry::Ad();
    // One command drives two opposite flags: with simulated rewards off the badge shows, with them
    // on it is hidden.
    CmdManager::Execute("Reward false");
    EXPECT_FALSE(ad->SimulatedRewards);
    EXPECT_TRUE(ad->RewardIconEnable);
    CmdManager::Execute("Reward true");  // any case
    EXPECT_TRUE(ad->SimulatedRewards);
    EXPECT_FALSE(ad->RewardIconEnable) << "simulated rewards hide the badge";
    CmdManager::Execute("EyePanel TRUE");
    EXPECT_TRUE(EyeManager::Instance()->enabled());
    EXPECT_TRUE(holder->EyePanelActive());
    // The number 0 selects Landscape; the bare command below reports it by name.
    CmdManager::Execute("SetOrientation 0");
    EXPECT_EQ(holder->Orientation(), Ori::Landscape);

    // Without an argument the same three commands only report. Clearing here drops whatever the
    // setting commands logged.
    tw.Log().Clear();
    CmdManager::Execute("Reward");
    CmdManager::Execute("EyePanel");
    CmdManager::Execute("SetOrientation");
    EXPECT_EQ(Lines(LogLevel::Log),
              (std::vector<std::string>{"True\nTrue 表示直接发放奖励，无激励角标;False 反之", "True", "Landscape"}));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

namespace {
// Can be created but fails when run, so it covers an error thrown from inside an init.
struct BrokenInit : ICmdInit {
    void Init() override { throw Error("the init broke"); }
};
// The pure virtual method makes it impossible to create, so it covers a failure before any of its
// code runs.
struct AbstractExecutor : ICmdExecutor {
    virtual void Nothing() = 0;
};
struct Echo : ICmdExecutor {
    // Static because the table creates the executor and the test never holds the instance.
    static std::vector<std::vector<std::string>> seen;
    void Execute(const std::vector<std::string>& args) override { seen.push_back(args); }
};
std::vector<std::vector<std::string>> Echo::seen;
}  // namespace

TEST_F(PlatformTest, TheTableIsBuiltOnFirstUseSkippingTypesThatFail) {
    Reflect::Interface<ICmdExecutor>("AdEvent.ICmdExecutor");
    Reflect::Class<BrokenInit>("CmdTest.BrokenInit").Implements<ICmdInit>();
    Reflect::Class<AbstractExecutor>("CmdTest.AbstractExecutor").Implements<ICmdExecutor>();
    Reflect::Class<Echo>("CmdTest.Echo").Implements<ICmdExecutor>();
    // Discards a table built earlier, so the next command builds one that includes the types
    // registered above.
    CmdManager::Reset();
    tw.Log().Clear();
    MakeHolder(GamePlatform::Oppo);  // its first frame sends "SetPlatform Oppo"

    auto lines = tw.Log().Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].message, "Init CmdManager") << "after the holder's orientation line";
    // Each failing type costs one error line, and the build carries on with the next type.
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "the init broke",
                  "Cannot create an instance of CmdTest.AbstractExecutor because it is an abstract class."}));
    std::vector<std::string> names;
    for (const auto& [name, executor] : CmdManager::Executors()) names.push_back(name);
    // The key is the type name without its namespace, so CmdTest.Echo answers to "Echo". The
    // abstract executor has no entry.
    EXPECT_EQ(names, (std::vector<std::string>{"Echo", "EyePanel", "Reward", "SetOrientation", "SetPlatform"}));
    // The platform-changed init ran although the broken one came after it.
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Android);

    // The double space reaches the executor unchanged, as an empty first argument.
    CmdManager::Execute("Echo  a b");
    ASSERT_EQ(Echo::seen.size(), 1u);
    EXPECT_EQ(Echo::seen[0], (std::vector<std::string>{"", "a", "b"}));
    // Built once: more commands build nothing again.
    tw.Log().Clear();
    CmdManager::Execute("SetPlatform Harmony");
    EXPECT_FALSE(tw.Log().Contains(LogLevel::Log, "Init CmdManager"));
    EXPECT_EQ(GameEntry::Ad()->CurrentAppPlatform, AppPlatform::Harmony);
}
