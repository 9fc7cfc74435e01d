/*
 * Runs the tool's save commands against a preference store and checks exit code, output and error
 * text. A test usually plants a save through the store commands, runs show, set or delete, and
 * reads the file back the same way. All of these go through Run, which resets the store slots
 * first, so nothing passes from one run to the next except what was written to the store. Expected
 * files come from RecordBytes, so a comparison covers the whole record and not just the changed
 * member.
 */
#include "app/tool/SaveCommands.h"

#include <fstream>

#include "app/tool/StoreCommands.h"
#include "tests/menus/SaveFixture.h"
#include "tests/support/ToolRun.h"

using namespace menus_test;
namespace fs = std::filesystem;

namespace {

using murel::test::ToolRun;

class SaveCommandsTest : public storage_test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // Each run of the tool opens the store itself, as a separate process would.
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    // Builds the command line in the order the tool expects: the general --json option, the
    // command group, the store to open, then the command's own arguments.
    ToolRun Run(std::function<void(CLI::App&, murel::tool::Context&)> commands, const char* group,
                std::vector<std::string> args, bool json) {
        storage_test::ResetStoreSlots();
        std::vector<std::string> full;
        if (json) full.push_back("--json");
        full.insert(full.end(), {group, "--prefs", file});
        full.insert(full.end(), args.begin(), args.end());
        return murel::test::RunTool(commands, full);
    }
    ToolRun Save(std::vector<std::string> args, bool json = false) {
        return Run(murel::tool::RegisterSaveCommands, "save", std::move(args), json);
    }
    // Stores `bytes` as the save file with the store commands.
    void Plant(const std::vector<std::uint8_t>& bytes) {
        // The store's put command copies from a host file, so the bytes go through one in the
        // test's folder.
        std::string host = (fs::path(dir) / "planted.bin").string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the tool reads it.
        std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A failed assertion leaves only Plant, not the test that called it.
        ASSERT_EQ(Run(murel::tool::RegisterStoreCommands, "store", {"put", SavePath, host}, false).exitCode, 0);
    }
    std::string Cat() { return Run(murel::tool::RegisterStoreCommands, "store", {"cat", SavePath}, false).out; }
    // Built from the full range and not from a C string, so zero bytes in the record are kept.
    static std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }
};

}  // namespace

// Two members are planted with values other than their defaults. The sensitivity must print as
// 0.35 and not with the extra digits of the nearest float, and a whole number held as a float
// prints as 0 in text but 0.0 in JSON.
TEST_F(SaveCommandsTest, ShowPrintsTheTwentyMembers) {
    Plant(RecordBytes({{"sensitivity", engine::Value(0.35f)}, {"killRizevi", engine::Value(true)}}));
    auto show = Save({"show"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out,
              "vsync = true\nocclusionCulling = true\nresolutionIndex = 0\nfullscreen = true\nqualityIndex = 2\n"
              "sensitivity = 0.35\ninvertMouseXAxis = false\ninvertMouseYAxis = false\nmasterVolume = 0\n"
              "musicVolume = 0\nsfxVolume = 0\nambianceVolume = 0\nplayerChosenLanguage = -1\n"
              "passedCinematicOnce = false\nfinishedTheGame = false\nfirstTry = false\nkillRizevi = true\n"
              "scarecrow = false\nnukedEnding = false\nscapeEnding = false\n");
    EXPECT_EQ(show.err, "");
    EXPECT_EQ(Save({"show"}, /*json=*/true).out,
              R"({"vsync":true,"occlusionCulling":true,"resolutionIndex":0,"fullscreen":true,"qualityIndex":2,)"
              R"("sensitivity":0.35,"invertMouseXAxis":false,"invertMouseYAxis":false,"masterVolume":0.0,)"
              R"("musicVolume":0.0,"sfxVolume":0.0,"ambianceVolume":0.0,"playerChosenLanguage":-1,)"
              R"("passedCinematicOnce":false,"finishedTheGame":false,"firstTry":false,"killRizevi":true,)"
              R"("scarecrow":false,"nukedEnding":false,"scapeEnding":false})"
              "\n");
}

TEST_F(SaveCommandsTest, SetChangesOneMemberAndKeepsTheOthers) {
    Plant(RecordBytes({{"killRizevi", engine::Value(true)}}));
    struct Case {
        const char* name;
        const char* value;
        engine::Value stored;
    };
    // Grows with each case, so every comparison also proves that the earlier changes and the
    // planted killRizevi survived.
    std::map<std::string, engine::Value> expected{{"killRizevi", engine::Value(true)}};
    // The cases cover the three stored types, and two of the values begin with a minus sign, which
    // must be read as a value and not as an option.
    for (const Case& c :
         {Case{"playerChosenLanguage", "-1", engine::Value(-1)}, Case{"qualityIndex", "4", engine::Value(4)},
          Case{"masterVolume", "-12.5", engine::Value(-12.5f)}, Case{"vsync", "false", engine::Value(false)}}) {
        auto set = Save({"set", c.name, c.value});
        EXPECT_EQ(set.exitCode, 0) << c.name << ": " << set.err;
        expected[c.name] = c.stored;
        EXPECT_EQ(Cat(), Text(RecordBytes(expected))) << c.name;
    }

    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    std::string before = Cat();
    // 99999999999 is a whole number but exceeds the 32-bit maximum of 2147483647, so it is refused
    // like 2.5.
    for (const Bad& b : std::vector<Bad>{
             {{"set", "qualityIndex", "2.5"},
              "murel-tool save: '2.5' is not a value for qualityIndex: it takes a 32-bit integer.\n"},
             {{"set", "qualityIndex", "99999999999"},
              "murel-tool save: '99999999999' is not a value for qualityIndex: it takes a 32-bit integer.\n"},
             {{"set", "vsync", "yes"}, "murel-tool save: 'yes' is not a value for vsync: it takes true or false.\n"},
             {{"set", "sfxVolume", "nan"},
              "murel-tool save: 'nan' is not a value for sfxVolume: it takes a finite number.\n"},
             {{"set", "sfxVolume", ""},
              "murel-tool save: '' is not a value for sfxVolume: it takes a finite number.\n"},
             {{"set", "dataLoaded", "true"}, nullptr},
         }) {
        auto run = Save(b.args);
        EXPECT_EQ(run.exitCode, 1) << b.args[1] << " " << b.args[2];
        // Without a full message only the beginning is compared, because the real text goes on to
        // list the members. rfind with position 0 can match only at the start.
        if (b.message)
            EXPECT_EQ(run.err, b.message);
        else
            EXPECT_EQ(run.err.rfind("murel-tool save: PlayerData has no member 'dataLoaded' (members: vsync, ", 0), 0u)
                << run.err;
    }
    EXPECT_EQ(Cat(), before) << "a refused value writes nothing";
}

TEST_F(SaveCommandsTest, NoSaveAnotherObjectOrADamagedFileIsAClearFailure) {
    const std::string noSave = "murel-tool save: There is no save file at /idbfs/murel/data.Murel.\n";
    // Nothing is planted yet. The set command is left out because it succeeds without a save.
    for (std::vector<std::string> args : {std::vector<std::string>{"show"}, {"delete"}}) {
        auto run = Save(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_EQ(run.err, noSave) << args[0];
        EXPECT_EQ(run.out, "");
    }

    // A well-formed record under another class name: it can be read, but it is refused for what it
    // holds.
    Plant(RecordBytes({}, "OtherData"));
    EXPECT_EQ(Save({"show"}).err,
              "murel-tool save: The save file /idbfs/murel/data.Murel does not hold a PlayerData.\n");
    auto bytes = RecordBytes();
    // Only the first 40 bytes, so the record breaks off in the middle.
    Plant({bytes.begin(), bytes.begin() + 40});
    // A damaged file is not treated like a missing one: set must fail and not replace it with
    // defaults.
    auto damaged = Save({"set", "vsync", "false"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind("murel-tool save: The save file /idbfs/murel/data.Murel cannot be read: ", 0), 0u)
        << damaged.err;
    EXPECT_EQ(Cat(), Text({bytes.begin(), bytes.begin() + 40})) << "left as it was";
}

// Without a save, set starts from the game's first-start record, as the settings holder would.
TEST_F(SaveCommandsTest, SetWithoutASaveStartsFromTheDefaults) {
    // Several NAME=VALUE pairs in one run end up in one record; the members not named keep their
    // defaults.
    auto set = Save({"set", "qualityIndex=4", "killRizevi=true", "sensitivity=0.5"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Cat(), Text(RecordBytes({{"qualityIndex", engine::Value(4)},
                                       {"killRizevi", engine::Value(true)},
                                       {"sensitivity", engine::Value(0.5f)}})));
    // Two words follow set, as in the NAME VALUE form, but the message shows that they are read as
    // pairs. One malformed pair fails the run even though the first is good.
    auto bad = Save({"set", "vsync=false", "qualityIndex"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "murel-tool save: 'qualityIndex' is not NAME=VALUE.\n");
}

TEST_F(SaveCommandsTest, DeleteRemovesTheSaveFile) {
    Plant(RecordBytes());
    auto del = Save({"delete"});
    EXPECT_EQ(del.exitCode, 0) << del.err;
    EXPECT_EQ(Run(murel::tool::RegisterStoreCommands, "store", {"exists", SavePath}, false).out, "false\n");
    EXPECT_EQ(Save({"show"}).exitCode, 1);

    // A damaged save can be removed too, so the game starts afresh.
    Plant(engine::nrbf::WriteClass("Assembly-CSharp", "PlayerData", {}));
    EXPECT_EQ(Save({"show"}).exitCode, 1);
    EXPECT_EQ(Save({"delete"}).exitCode, 0);
    EXPECT_EQ(Run(murel::tool::RegisterStoreCommands, "store", {"exists", SavePath}, false).out, "false\n");
}
