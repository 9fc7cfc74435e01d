#pragma once
// murel-tool nrbf dump FILE: any MS-NRBF message as JSON, record by record, read with the game's
// safe reader (nothing is instantiated; what a message may decode to is bounded).
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 printed, 1 the file cannot be read or the message is malformed (one line on
// stderr with the byte offset).
void RegisterNrbfCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
