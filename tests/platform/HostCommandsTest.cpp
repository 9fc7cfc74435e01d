/*
 * Runs the tool's host command in process and checks its exit code, output and error text. The
 * script is one string with a command per line, and each command reports the state it changed or
 * the lines it logged, as text or as JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/tool/HostCommands.h"
#include "engine/host/JavaHost.h"
#include "tests/support/ToolRun.h"

namespace {
murel::test::ToolRun RunTool(std::vector<std::string> args) {
    return murel::test::RunTool(murel::tool::RegisterHostCommands, args);
}
}  // namespace

TEST(HostCommandsTest, PrintsWhatEachLineChanged) {
    // Mixed line endings: the carriage return must not become part of "Oppo". With no platform
    // option the run starts on Harmony.
    auto run = RunTool({"host", "run", "SetPlatform Oppo\r\nReward false\nSetPlatform"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(
        run.out.find("> SetPlatform Oppo\n  Platform: Harmony -> Oppo\n  CurrentAppPlatform: Harmony -> Android\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("> Reward false\n  SimulatedRewards: True -> False\n  RewardIconEnable: False -> True\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("> SetPlatform\n  log: Current Platform:Oppo\n"), std::string::npos) << run.out;
    EXPECT_EQ(engine::CurrentHost(), nullptr) << "the scripted host is gone after the run";
}

TEST(HostCommandsTest, AFailingLineExitsWithOneAndTheRestStillRuns) {
    auto run = RunTool({"--json", "host", "run", "Teleport home\nEyePanel true", "--platform", "Vivo"});
    EXPECT_EQ(run.exitCode, 1);
    // The line break inside the message is printed as a space, which gives the two spaces after
    // "home" and keeps the error on one line.
    EXPECT_EQ(run.err,
              "murel-tool host: Invalid token : Teleport home  The given key 'Teleport' was not present in the "
              "dictionary.\n");
    auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_FALSE(json[0]["ok"].get<bool>());
    EXPECT_TRUE(json[1]["ok"].get<bool>());
    // A change is a pair of old and new value, both as text.
    EXPECT_EQ(json[1]["changes"]["EyePanel"], nlohmann::json::array({"False", "True"}));

    // An unknown platform name fails the run even though the script itself is valid.
    EXPECT_EQ(RunTool({"host", "run", "SetPlatform", "--platform", "nowhere"}).exitCode, 1);
}
