#include "content/MeshSources.h"

#include "content/meshes/PlayerMeshes.h"
#include "content/meshes/StoryMeshes.h"

namespace content {

std::vector<MeshSource> AllMeshSources() {
    std::vector<MeshSource> sources;
    // Each family of generated meshes appends its own here, in a fixed order.
    AppendStoryMeshes(sources);
    AppendPlayerMeshes(sources);
    return sources;
}

}  // namespace content
