#pragma once
// murel-tool asset: look into compressed asset records without the game.
//   asset mesh-info FILE   counts, index width, sub-meshes and bounds of a mesh record, and what
//                          restoring it gives (the record is refused when its counts do not fit
//                          its data)
//   asset gunzip FILE      the unpacked bytes of a text record (gzip bytes, or a record document
//                          with compressedData) to stdout; FILE - reads stdin
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 unreadable file, not a record, or a refused record (one line on stderr).
void RegisterAssetCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
