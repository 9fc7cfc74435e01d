#pragma once
// Each subsystem adds its murel-tool subcommands here. A command's callback sets
// Context::exitCode; it prints results to stdout and one clear line per error to stderr.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace murel::tool {

// Exit codes of every command: done, the operation failed, the command line was not
// understood. A few commands add their own (documented in their help), never these three.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

struct Context {
    int exitCode = ExitDone;
    bool json = false;  // --json, given before or after the command's name
};

// The root options (--json, --version), to be added before any command so that the commands
// accept them after their own names too.
void RegisterRootOptions(CLI::App& app, Context& context);
// The root options and every command.
void RegisterAll(CLI::App& app, Context& context);

// Parses `args` (the words after the program's name) and runs the chosen command; returns the
// exit code. Usage errors print "murel-tool: PROBLEM" and a hint to stderr and give ExitUsage;
// an unknown command is named with the closest known one. `app` holds the commands already
// (RegisterAll); its options also count when given after a command's name.
int Run(CLI::App& app, Context& context, const std::vector<std::string>& args);

// For a command whose output cannot be JSON (raw bytes): with --json it prints why to stderr,
// sets ExitUsage and returns true, and the command does nothing.
bool RefuseJson(Context& context, const std::string& command, const std::string& why);

// Prints one line of text, or with --json the text as a JSON string.
void PrintLine(const Context& context, const std::string& text);

// A group of commands under one word (`murel-tool audio ...`): one of them must be named.
CLI::App* AddCommandGroup(CLI::App& app, const std::string& name, const std::string& description);

// Adds the command `name` to `group` with arguments of its own: an Args made here, which the
// options the caller adds to the returned command fill in, and which `run(context, args)` gets
// when the command is chosen.
template <class Args, class RunCommand>
std::pair<CLI::App*, std::shared_ptr<Args>> AddCommand(CLI::App& group, Context& context, const std::string& name,
                                                       const std::string& description, RunCommand run) {
    auto args = std::make_shared<Args>();
    CLI::App* command = group.add_subcommand(name, description);
    command->callback([&context, args, run] { run(context, *args); });
    return {command, args};
}

}  // namespace murel::tool
