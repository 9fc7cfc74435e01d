#pragma once
// Each subsystem adds its murel-tool subcommands here. A command's callback sets
// Context::exitCode; it prints results to stdout and one clear line per error to stderr.
#include <CLI/CLI.hpp>

namespace murel::tool {

struct Context {
    int exitCode = 0;
    bool json = false;
};

void RegisterAll(CLI::App& app, Context& context);

}  // namespace murel::tool
