#pragma once
// Builds meshes out of simple closed solids (boxes, tapered tubes, lumpy ellipsoids) and height
// fields. Every solid gets its own vertices, so the smooth normals the engine computes when a
// mesh is restored stay sharp at the edges of boxes and round along tubes and ellipsoids.
// Faces wind so that cross(b - a, c - a) points out of the solid.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
}

namespace content {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A deterministic hash of integers to [0, 1): generators draw their variation from it, so the
// same seed always gives the same mesh on every machine.
float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Smooth value noise in [0, 1) on a unit lattice, and a sum of octaves of it in [0, 1).
float ValueNoise(float x, float z, std::uint32_t seed);
float FractalNoise(float x, float z, std::uint32_t seed, int octaves);

class MeshBuilder {
public:
    explicit MeshBuilder(int subMeshes = 1);

    // The sub-mesh (material slot) the following solids go into.
    void Use(int subMesh);
    int Vertex(const Vector3& position, const Vector2& uv);
    void Triangle(int a, int b, int c);

    // A box of `size` centred on `center`, turned by `rotation`.
    void Box(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    // A box spanning two corners (axis-aligned).
    void BoxBetween(const Vector3& min, const Vector3& max);
    // A tapered tube from `from` (radius r0) to `to` (radius r1), closed at both ends.
    void Tube(const Vector3& from, const Vector3& to, float r0, float r1, int sides = 8);
    // An ellipsoid with `radii`, each vertex pushed in or out by up to `lumpiness` (a fraction of
    // its radius) from the seed; `detail` subdivides an icosahedron (0: 20 faces, 1: 80, 2: 320).
    void Ellipsoid(const Vector3& center, const Vector3& radii, int detail = 1, float lumpiness = 0.0f,
                   std::uint32_t seed = 0, const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    // A grid of (cells + 1)^2 vertices over [x0, x1] x [z0, z1], y from `height`, facing up.
    template <typename F>
    void HeightField(float x0, float z0, float x1, float z1, int cells, F height, float uvTile = 1.0f) {
        int first = static_cast<int>(positions_.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cells);
                float z = z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(cells);
                Vertex({x, height(x, z), z}, Vector2(x, z) / uvTile);
            }
        int row = cells + 1;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                int a = first + j * row + i;
                // Seen from above: a (x0, z0), a + row (x0, z1), a + row + 1, a + 1 runs clockwise.
                Triangle(a, a + row, a + row + 1);
                Triangle(a, a + row + 1, a + 1);
            }
    }

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    // Fills an empty mesh: positions, texture coordinates, one sub-mesh per slot, then normals
    // and bounds.
    void Build(engine::Mesh& mesh) const;

private:
    // A flat quad with its own four vertices; corners run a, b, c, d.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float uScale, float vScale);
    std::vector<Vector3> positions_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> indices_;
    int current_ = 0;
};

}  // namespace content
