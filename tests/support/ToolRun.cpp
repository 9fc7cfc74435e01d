/*
 * Parses a command line inside the test process with a new app and context per call, so the flags
 * and exit code of one run do not carry over into the next.
 */
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

namespace murel::test {

ToolRun RunTool(const std::function<void(CLI::App&, murel::tool::Context&)>& registerCommands,
                const std::vector<std::string>& args) {
    CLI::App app{"murel-tool"};
    app.require_subcommand(1);
    murel::tool::Context context;
    app.add_flag("--json", context.json);
    registerCommands(app, context);
    std::vector<const char*> argv{"murel-tool"};
    for (auto& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        code = context.exitCode;
    } catch (const CLI::ParseError& e) {
        // CLI11 prints its help or error text inside exit, so this has to run while both captures
        // are still on.
        code = app.exit(e);
    }
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {code, out, err};
}

}  // namespace murel::test
