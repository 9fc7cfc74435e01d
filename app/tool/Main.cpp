// murel-tool: the porting developer's tool for stores, saves, assets, translations and host commands.
// Output is plain text (or JSON with --json); errors go to stderr with a non-zero exit code.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/common/ManPage.h"
#include "app/common/Version.h"
#include "app/tool/ToolCommands.h"

int main(int argc, char** argv) {
    CLI::App app{
        "murel-tool: inspect and edit Murel's preference stores, virtual files, saves, assets, "
        "translations and host commands."};
    app.require_subcommand(1);
    murel::tool::Context context;
    murel::tool::RegisterAll(app, context);
    murel::AddManPageFlag(
        app, {"murel-tool",
              1,
              "inspect and edit Murel's stores, saves, assets and translations",
              murel::Version,
              {{"Exit status",
                "0: done.\n\n1: the operation failed (the message on stderr says why).\n\n"
                "2: the command line was not understood (an unknown command or option, a missing value).\n\n"
                "save decode also exits 3 when the file holds a record other than the save."},
               {"Environment",
                "MUREL_PREFS: the preference store used when --prefs is not given.\n\n"
                "MUREL_ASSETS: the game's content for i18n check."},
               {"See also", "murel(6)"}}});
    return murel::tool::Run(app, context, std::vector<std::string>(argv + 1, argv + argc));
}
