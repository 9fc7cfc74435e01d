#pragma once
// murel-tool prefs: look into and edit a preference store file.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 the store file cannot be used (damaged, not a database, unwritable),
// 3 the key is missing (get, delete).
void RegisterPrefsCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
