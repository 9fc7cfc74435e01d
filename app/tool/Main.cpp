// murel-tool: the porting developer's tool for stores, saves, assets, translations and host commands.
// Output is plain text (or JSON with --json); errors go to stderr with a non-zero exit code.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/tool/ToolCommands.h"

int main(int argc, char** argv) {
    CLI::App app{"murel-tool: inspect and edit Murel's preference stores, virtual files, saves, assets, "
                 "translations and host commands."};
    app.require_subcommand(1);
    murel::tool::Context context;
    murel::tool::RegisterAll(app, context);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return context.exitCode;
}
