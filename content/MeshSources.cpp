#include "content/MeshSources.h"

namespace content {

std::vector<MeshSource> AllMeshSources() {
    std::vector<MeshSource> sources;
    // Each family of generated meshes appends its own here, in a fixed order.
    return sources;
}

}  // namespace content
