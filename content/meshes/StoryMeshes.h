#pragma once
// The generated meshes of the story's scenes: the forest's ground, trees, cabin and props, the
// radio tower with its ladder and antennas, the control room with its lever, and the monster.
#include <vector>

#include "content/MeshSources.h"

namespace content {

// Appends every story mesh to `sources`, in a fixed order.
void AppendStoryMeshes(std::vector<MeshSource>& sources);

// The ground's height at (x, z) in the terrain mesh's own space: level (0) along the path that
// runs down the middle (|x| < 5), around the tower's foot and in the cabin's clearing, rising into
// hills to both sides.
// Scenes place their colliders and props with it.
float TerrainHeight(float x, float z);

}  // namespace content
