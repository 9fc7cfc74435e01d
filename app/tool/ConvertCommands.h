#pragma once
// murel-tool's small conversions, each through the game's own code:
//   half encode 0xBITS     float32 bits to the half the mesh records store (truncating, never a
//                          subnormal), printed as 0xhhhh
//   half decode 0xhhhh     a half to float32: its bits as 0x and eight hex digits, then the value
//   typecode -- MODULE TYPE  the signed 32-bit code reference records name asset types by
//   gzip decode FILE       every gzip member of FILE, unpacked, to stdout
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 an argument that is not a hex number of the right width, or a file that
// cannot be read, is not gzip or is damaged (nothing is written then).
void RegisterConvertCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
