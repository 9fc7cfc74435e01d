#pragma once
// murel-tool asset: look into compressed asset records without the game.
//   asset mesh-info FILE   counts, index width, sub-meshes and bounds of a mesh record, and what
//                          restoring it gives (the record is refused when its counts do not fit
//                          its data)
//   asset gunzip FILE      the unpacked bytes of a text record (gzip bytes, or a record document
//                          with compressedData) to stdout; FILE - reads stdin
//   asset ls DIR           the records of a resource folder's database: resource path, type,
//                          bytes stored, bytes restored and their ratio
//   asset unpack RECORD OUT  what a record restores to: a mesh as OBJ, a text as its bytes
// asset pack is in AssetPack.h.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 done, 1 unreadable file, not a record, a refused record, or a database entry
// without its record file (one line on stderr).
void RegisterAssetCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
