#pragma once
// Meshes the game makes in code. `murel-tool asset pack` builds each one and writes it as a
// compressed mesh record under its resource path, so scenes name them like any other mesh
// ({"asset": "Meshes/Tree"}). Generators are deterministic: the same source always gives the
// same vertices, so a rebuilt record only changes when its generator does.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace content {

struct MeshSource {
    std::string path;                          // resource path without extension, e.g. "Meshes/Tree"
    std::function<void(engine::Mesh&)> build;  // fills an empty mesh: vertices, uv, sub-meshes
};

// Every generated mesh of the game, in a stable order (the order records are packed in).
std::vector<MeshSource> AllMeshSources();

}  // namespace content
