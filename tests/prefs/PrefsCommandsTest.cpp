/*
 * Runs the prefs commands with argument lists as a shell would pass them, and checks exit codes,
 * both output streams and the file. State passes from one run to the next only through the store
 * file named by --prefs. The tests expect 0 for success, 1 for a store that cannot be opened and 3
 * for a missing key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/tool/PrefsCommands.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

using murel::test::ToolRun;

// Runs `murel-tool ARGS...` with only the prefs commands registered, capturing its output.
ToolRun RunTool(std::vector<std::string> args) {
    return murel::test::RunTool(murel::tool::RegisterPrefsCommands, args);
}

class PrefsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { file = (fs::path(murel::test::TempDir("prefs-tool")) / "store.db").string(); }
    void TearDown() override { fs::remove_all(fs::path(file).parent_path()); }
    std::string file;
};

TEST_F(PrefsCommandsTest, SetGetKeysDeleteRoundTripThroughTheFile) {
    EXPECT_EQ(RunTool({"prefs", "--prefs", file, "set", "b.key", "value with\nnewline"}).exitCode, 0);
    EXPECT_EQ(RunTool({"prefs", "--prefs", file, "set", "a.key", "文件"}).exitCode, 0);

    // Each run is its own process in real use: what the tool set was flushed to the file.
    auto store = engine::OpenSqlitePreferenceStore(file);
    EXPECT_EQ(store->GetString("b.key"), "value with\nnewline");
    // Closes the test's own connection, so it does not hold the file while the tool goes on to
    // change it.
    store.reset();

    auto get = RunTool({"prefs", "--prefs", file, "get", "b.key"});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "value with\nnewline") << "the value exactly as stored, nothing added";

    auto keys = RunTool({"prefs", "--prefs", file, "keys"});
    EXPECT_EQ(keys.exitCode, 0);
    // Sorted by key, not in the order set: "b.key" was stored first.
    EXPECT_EQ(keys.out, "a.key\nb.key\n");
    EXPECT_EQ(RunTool({"--json", "prefs", "--prefs", file, "keys"}).out, "[\"a.key\",\"b.key\"]\n");

    EXPECT_EQ(RunTool({"prefs", "--prefs", file, "delete", "a.key"}).exitCode, 0);
    EXPECT_EQ(RunTool({"prefs", "--prefs", file, "keys"}).out, "b.key\n");
}

TEST_F(PrefsCommandsTest, MissingKeysExitWithThree) {
    RunTool({"prefs", "--prefs", file, "set", "present", "1"});
    for (const char* command : {"get", "delete"}) {
        SCOPED_TRACE(command);
        auto run = RunTool({"prefs", "--prefs", file, command, "absent"});
        EXPECT_EQ(run.exitCode, 3);
        // The message goes to the error stream only, so a script that captures the output gets
        // nothing it could take for a value.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("absent"), std::string::npos) << run.err;
    }
}

TEST_F(PrefsCommandsTest, DamagedStoreExitsWithOneNamingTheFile) {
    {
        std::ofstream out(file, std::ios::binary);
        out << "not a database at all";
    }
    // The first element spells out its type because a bare inner list has none from which the loop
    // could deduce the element type.
    for (std::vector<std::string> command : {std::vector<std::string>{"keys"}, {"get", "k"}, {"set", "k", "v"}}) {
        std::vector<std::string> args{"prefs", "--prefs", file};
        args.insert(args.end(), command.begin(), command.end());
        auto run = RunTool(args);
        EXPECT_EQ(run.exitCode, 1) << command[0];
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    }
    // Even the "set" run must leave the bytes alone and not start a new store over them.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database at all");
}

}  // namespace
