#pragma once
// murel-tool asset pack SRC DEST: builds every compressed record of the game.
//
// Sources, under SRC/Source, laid out by resource path (SRC/Source/Meshes/Cube.obj is the mesh
// "Meshes/Cube"):
//   *.obj, *.mesh                 meshes, written as mesh records (DEST/Resources/Mesh/ID.asset)
//   *.txt and the other text      text assets, written as gzip text records
//   kinds of the resource loader  (DEST/Resources/TextAsset/ID.asset)
//   GOAssets.asset, SOAssets.asset  (optional, at the top) the reference record singletons,
//                                 copied after their type is checked; empty ones otherwise
// and every generated mesh of content::AllMeshSources(). Then the singletons CompressionAssetDB,
// TypeAssets, GOAssets and SOAssets go to DEST/Resources. A record id is its resource path in
// lower case with "/" as "." ("meshes.cube"). Files are rewritten only when their bytes change;
// records in DEST/Resources/Mesh and TextAsset that no source makes any more are removed.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Adds "pack" to the "asset" command (RegisterAssetCommands must run first).
// Exit codes: 0 packed, 1 a source that cannot be packed or a folder that cannot be written (one
// line on stderr naming the source), nothing half-written.
void RegisterAssetPackCommand(CLI::App& app, Context& context);

}  // namespace murel::tool
