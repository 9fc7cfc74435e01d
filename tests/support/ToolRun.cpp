/*
 * Builds a fresh command line and context for each call, so no option value carries over from one
 * run to the next.
 */
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

namespace murel::test {

ToolRun RunTool(const std::function<void(CLI::App&, murel::tool::Context&)>& registerCommands,
                const std::vector<std::string>& args) {
    CLI::App app{"murel-tool"};
    app.require_subcommand(1);
    murel::tool::Context context;
    murel::tool::RegisterRootOptions(app, context);
    registerCommands(app, context);
    // Capture begins after registration, so the result holds only what the run itself prints.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = murel::tool::Run(app, context, args);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {code, out, err};
}

}  // namespace murel::test
