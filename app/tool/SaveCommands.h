#pragma once
// murel-tool save: show, change one member of, or delete the save record in a preference store,
// through the real storage start-up.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 no save file, a value that does not parse, or any other failure (one line
// on stderr).
void RegisterSaveCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
