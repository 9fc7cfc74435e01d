// host cmd and host args, run as the built program.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/ToolBinary.h"

using murel::test::RunToolBinary;

// Feeds command text and argument lists to the tool and compares its stdout in full. A cmd case
// runs its lines in order against one state, reports a refused line, and ends with the four
// settings as they then stand. The args cases check how a list is joined into one text.
TEST(HostToolTest, CmdPrintsTheStateTheLinesLeft) {
    struct Case {
        const char* text;
        int exitCode;
        std::string out;
    };
    // Settings that no line touches show their starting values, such as channel 108. A refused
    // line does not stop the ones after it: Teleport fails, yet SetPlatform 103 still takes
    // effect.
    const std::vector<Case> cases = {
        {"SetPlatform Oppo", 0,
         "channel: Oppo (102)\nsimulated rewards: on\norientation: Landscape\neye-rest panel: hidden\n"},
        {"Reward false\nSetOrientation 1\r\nEyePanel true", 0,
         "channel: Harmony (108)\nsimulated rewards: off\norientation: Portrait\neye-rest panel: shown\n"},
        {"Teleport home\nSetPlatform 103", 1,
         "Invalid token : Teleport home\n The given key 'Teleport' was not present in the dictionary.\n"
         "channel: Vivo (103)\nsimulated rewards: on\norientation: Landscape\neye-rest panel: hidden\n"},
        {"SetPlatform harmony", 1,
         "Invalid token : SetPlatform harmony\n Requested value 'harmony' was not found.\n"
         "channel: Harmony (108)\nsimulated rewards: on\norientation: Landscape\neye-rest panel: hidden\n"},
    };
    for (const Case& c : cases) {
        auto run = RunToolBinary({"host", "cmd", c.text});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.text;
        // The exit code doubles as the expected line count, which works only while no case has
        // more than one failing line.
        EXPECT_EQ(run.out, c.out) << c.text;
        // Each failing line is one line on stderr.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitCode) << run.err;
    }
}

TEST(HostToolTest, ArgsPrintsTheBridgesArgumentText) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Every argument gets its own semicolon, so an empty last one still shows as a second one.
    for (const Case& c : {Case{{}, "空\n"}, Case{{"1", "x"}, "1;x;\n"}, Case{{"a b", ""}, "a b;;\n"}}) {
        std::vector<std::string> args{"host", "args"};
        if (!c.args.empty()) args.push_back("--");
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunToolBinary(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}
