#pragma once
// murel-tool store: one operation of the virtual file store per run, through the real start-up.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 any failure (the store's own message on stderr).
void RegisterStoreCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
