// The command line every murel-tool command shares, run as the built program: exit codes, unknown
// commands, --json on either side of the command, and reading commands that leave no file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;

namespace {

TEST(ToolCommandLine, UsageErrorsExitTwoAndNameTheWord) {
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    };
    const Case cases[] = {
        {{"save", "shwo"}, "murel-tool save: unknown command 'shwo'; did you mean 'show'?"},
        {{"stor", "ls", "/"}, "murel-tool: unknown command 'stor'; did you mean 'store'?"},
        {{"frobnicate"}, "murel-tool: unknown command 'frobnicate'"},
        {{"save"}, "murel-tool save: a command is needed: show, set, path, decode, delete"},
        {{"store", "ls", "--bogus", "/"}, "murel-tool store ls: unknown option '--bogus'"},
        {{"half", "encode"}, "murel-tool half encode: BITS is required"},
        {{"save", "path", "extra"}, "murel-tool save path: unexpected argument 'extra'"},
    };
    for (const Case& c : cases) {
        const auto run = RunToolBinary(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find("--help' for its commands and options."), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Help and version are not errors.
    EXPECT_EQ(RunToolBinary({"--help"}).exitCode, 0);
    EXPECT_EQ(RunToolBinary({"store", "ls", "--help"}).exitCode, 0);
}

TEST(ToolCommandLine, JsonCountsOnEitherSideOfTheCommand) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--json", "half", "encode", "0x3f800000"},
                                                                  {"half", "--json", "encode", "0x3f800000"},
                                                                  {"half", "encode", "0x3f800000", "--json"}}) {
        const auto run = RunToolBinary(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "\"0x3c00\"\n");
    }
    EXPECT_EQ(RunToolBinary({"half", "decode", "0x3c00", "--json"}).out, "{\"bits\":\"0x3f800000\",\"value\":\"1\"}\n");
    EXPECT_EQ(RunToolBinary({"host", "args", "1", "x", "--json"}).out, "\"1;x;\"\n");
    // Commands that write raw bytes refuse it rather than print something that is not JSON.
    const auto refused = RunToolBinary({"gzip", "decode", "whatever.gz", "--json"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
              "murel-tool gzip decode: --json is not supported here: it writes the unpacked bytes as they are\n");
}

// Looking into a store that is not there fails and makes neither the file nor its folders; a
// command that writes still makes them.
TEST(ToolCommandLine, ReadingCommandsCreateNoStore) {
    const fs::path dir = murel::test::TempDir("tool-read-only");
    const std::string prefs = (dir / "not" / "yet" / "prefs.db").string();
    const std::vector<std::vector<std::string>> reading = {
        {"store", "--prefs", prefs, "ls", "/idbfs"}, {"store", "--prefs", prefs, "exists", "/idbfs/x"},
        {"store", "--prefs", prefs, "tree"},         {"prefs", "--prefs", prefs, "keys"},
        {"save", "--prefs", prefs, "show"},          {"save", "show", "--prefs", prefs}};
    // The save's path is the same in every store, so it needs none.
    EXPECT_EQ(RunToolBinary({"save", "--prefs", prefs, "path"}).exitCode, 0);
    for (const auto& args : reading) {
        const auto run = RunToolBinary(args);
        SCOPED_TRACE(args[0] + " " + args[3]);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("there is no preference store at '" + prefs + "'; nothing was created"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(dir / "not"));
    }
    EXPECT_EQ(RunToolBinary({"store", "--prefs", prefs, "mkdir", "/idbfs/x"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(prefs));
    // An existing store read by a reading command is left byte for byte as it was.
    const auto before = fs::last_write_time(prefs);
    const auto size = fs::file_size(prefs);
    EXPECT_EQ(RunToolBinary({"store", "--prefs", prefs, "ls", "/idbfs", "--dirs", "--json"}).out,
              "[\"idbfs/murel\",\"idbfs/x\"]\n");
    EXPECT_EQ(fs::last_write_time(prefs), before);
    EXPECT_EQ(fs::file_size(prefs), size);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The manual page is written from the command definitions: nested commands appear under their
// full names with their options, hidden flags stay out, and option dashes are escaped for roff.
TEST(ToolCommandLine, ManualPageListsTheCommandsAsDefined) {
    const auto run = RunToolBinary({"--man-page"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {".TH MUREL\\-TOOL 1", ".SS store ls\n", ".SS save show\n", ".SS asset pack\n", ".SS host run\n",
          ".B \\-\\-recursive\n", ".B \\-\\-prefs TEXT\n", ".SH EXIT STATUS\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    EXPECT_EQ(run.out.find("man\\-page"), std::string::npos) << "the hidden flag is listed";
    EXPECT_EQ(run.out.find("\n-"), std::string::npos) << "an unescaped dash starts a line";
}

}  // namespace
