#pragma once
// Runs murel-tool's command line in the test process with a chosen set of commands registered,
// capturing what it prints.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"

namespace murel::test {

struct ToolRun {
    int exitCode;
    std::string out, err;
};

// `args` are the words after "murel-tool"; `registerCommands` adds the commands under test.
ToolRun RunTool(const std::function<void(CLI::App&, murel::tool::Context&)>& registerCommands,
                const std::vector<std::string>& args);

}  // namespace murel::test
