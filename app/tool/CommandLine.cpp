// The command line every murel-tool command shares: the root options, parsing with the exit
// codes 0, 1 and 2, and the help for unknown commands. Kept apart so tests that compile single
// command files drive the same command line.
#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/common/Version.h"
#include "app/tool/ToolCommands.h"

namespace murel::tool {

namespace {

// Edits (insertions, deletions, substitutions and swaps of neighbours) from `a` to `b`.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::vector<const CLI::App*> VisibleCommands(const CLI::App& command) {
    return command.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); });
}

// The known command closest to `word`, or empty when none is close enough to be what was meant.
std::string Closest(const std::string& word, const CLI::App& parent) {
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (const CLI::App* c : VisibleCommands(parent)) {
        const std::string& name = c->get_name();
        const std::size_t distance = name.rfind(word, 0) == 0 ? 1 : EditDistance(word, name);
        if (distance < bestDistance) best = name, bestDistance = distance;
    }
    return best;
}

// "murel-tool store ls": the program and the commands chosen so far.
std::string ChosenCommand(CLI::App& app, CLI::App*& last) {
    std::string name = "murel-tool";
    last = &app;
    for (std::vector<CLI::App*> chosen = app.get_subcommands(); !chosen.empty(); chosen = last->get_subcommands()) {
        last = chosen.front();
        name += " " + last->get_name();
    }
    return name;
}

}  // namespace

int Run(CLI::App& app, Context& context, const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(std::move(reversed));
        return context.exitCode;
    } catch (const CLI::ParseError& e) {
        // --help, --version, --man-page
        if (e.get_exit_code() == 0) return app.exit(e);
        CLI::App* last = nullptr;
        const std::string where = ChosenCommand(app, last);
        std::string problem = e.what();
        // Words no command took (CLI11 passes them up to the root): the first one is named, as an
        // unknown option, an unknown command with the one likely meant, or a stray argument.
        const std::vector<std::string> left = app.remaining(true);
        if (!left.empty()) {
            const std::string& word = left.front();
            if (word.size() > 1 && word[0] == '-') {
                problem = "unknown option '" + word + "'";
            } else if (!VisibleCommands(*last).empty() && last->get_subcommands().empty()) {
                problem = "unknown command '" + word + "'";
                if (std::string near = Closest(word, *last); !near.empty()) problem += "; did you mean '" + near + "'?";
            } else {
                problem = "unexpected argument '" + word + "'";
            }
        } else if (dynamic_cast<const CLI::RequiredError*>(&e) && !VisibleCommands(*last).empty() &&
                   last->get_subcommands().empty()) {
            std::string names;
            for (const CLI::App* c : VisibleCommands(*last)) names += (names.empty() ? "" : ", ") + c->get_name();
            problem = "a command is needed: " + names;
        }
        std::fprintf(stderr, "%s: %s\nRun '%s --help' for its commands and options.\n", where.c_str(), problem.c_str(),
                     where.c_str());
        return ExitUsage;
    }
}

void PrintLine(const Context& context, const std::string& text) {
    if (context.json)
        std::printf("%s\n",
                    nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    else
        std::printf("%s\n", text.c_str());
}

CLI::App* AddCommandGroup(CLI::App& app, const std::string& name, const std::string& description) {
    CLI::App* group = app.add_subcommand(name, description);
    group->require_subcommand(1);
    return group;
}

bool RefuseJson(Context& context, const std::string& command, const std::string& why) {
    if (!context.json) return false;
    std::fprintf(stderr, "murel-tool %s: --json is not supported here: %s\n", command.c_str(), why.c_str());
    context.exitCode = ExitUsage;
    return true;
}

void RegisterRootOptions(CLI::App& app, Context& context) {
    // Commands made after this hand the options they do not know to the root, so
    // `murel-tool store ls --json DIR` means `murel-tool --json store ls DIR`.
    app.fallthrough();
    app.name("murel-tool");
    app.footer(
        "Exit codes: 0 done, 1 the operation failed, 2 the command line was not understood "
        "(a few commands add their own, named in their help).");
    app.add_flag("--json", context.json, "print results as JSON (before or after the command)");
    const std::string versionLine = std::string("murel-tool ") + murel::Version;
    app.set_version_flag("--version", versionLine);
    auto* version = app.add_subcommand("version", "print the tool's version");
    version->callback([versionLine, &context] {
        if (context.json)
            std::printf("%s\n", nlohmann::json({{"version", murel::Version}}).dump().c_str());
        else
            std::printf("%s\n", versionLine.c_str());
    });
}

}  // namespace murel::tool
