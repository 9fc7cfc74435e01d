#pragma once
// murel-tool host: the host's text commands, run through the game's command interpreter in a
// headless World with a scripted host (no JVM).
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 every line ran, 1 a line failed (unknown command, wrong argument count or an
// unparsable value; the interpreter's error line also goes to stderr).
void RegisterHostCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
