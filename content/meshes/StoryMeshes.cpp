#include "content/meshes/StoryMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/meshes/MeshBuilder.h"
#include "engine/data/Mesh.h"

namespace content {

namespace {

constexpr float Pi = 3.14159265f;

Quaternion Turn(float yawDegrees, float pitchDegrees = 0.0f, float rollDegrees = 0.0f) {
    return glm::quat(glm::radians(Vector3(pitchDegrees, yawDegrees, rollDegrees)));
}

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// ---- the forest -------------------------------------------------------------------------------

void BuildTerrain(engine::Mesh& mesh) {
    MeshBuilder b;
    b.HeightField(-80.0f, -80.0f, 80.0f, 80.0f, 64, TerrainHeight, 4.0f);
    b.Build(mesh);
}

// A tree: a tapering trunk, branches that leave it in a spiral and climb outwards, each ending in
// a lumpy clump of needles. Sub-mesh 0 is bark, 1 foliage.
// `far`: the stand-in seen from afar, about a sixth of the triangles: the same trunk and leaf
// clumps in the same places, coarser, without the roots and the branches the leaves hide.
void BuildLeafyTree(MeshBuilder& b, std::uint32_t seed, float height, int branches, float spread, bool far = false) {
    b.Use(0);
    float base = 0.035f * height;
    b.Tube({0, -0.3f, 0}, {0, height, 0}, base, base * 0.2f, far ? 5 : 8);
    // Roots flaring into the ground.
    for (int r = 0; r < 4 && !far; ++r) {
        float a = (static_cast<float>(r) + Hash01(seed, 50U + static_cast<std::uint32_t>(r))) * Pi * 0.5f;
        b.Tube({0, 0.4f, 0}, {std::cos(a) * base * 3.0f, -0.1f, std::sin(a) * base * 3.0f}, base * 0.6f, base * 0.2f,
               5);
    }
    for (int i = 0; i < branches; ++i) {
        auto k = static_cast<std::uint32_t>(i);
        float t = static_cast<float>(i) / static_cast<float>(branches);
        float y = height * (0.3f + 0.62f * t);
        float angle = static_cast<float>(i) * 2.39996f + Hash01(seed, k, 1U) * 0.6f;  // golden-angle spiral
        float reach = spread * (1.0f - 0.7f * t) * (0.7f + 0.5f * Hash01(seed, k, 2U));
        Vector3 out(std::cos(angle), 0.0f, std::sin(angle));
        Vector3 from(0, y, 0);
        Vector3 elbow = from + out * reach * 0.55f + Vector3(0, reach * 0.25f, 0);
        Vector3 tip = from + out * reach + Vector3(0, reach * (0.15f + 0.3f * Hash01(seed, k, 3U)), 0);
        float r = base * (0.45f - 0.25f * t);
        float clump = 0.45f + reach * 0.35f;
        if (far) {
            b.Use(1);
            // One clump between the elbow's and the tip's, covering both.
            b.Ellipsoid((tip + elbow) * 0.5f + Vector3(0, clump * 0.15f, 0),
                        {clump * 1.25f, clump * 0.8f, clump * 1.25f}, 0, 0.2f, seed * 31U + k);
            continue;
        }
        b.Use(0);
        b.Tube(from, elbow, r, r * 0.7f, 5);
        b.Tube(elbow, tip, r * 0.7f, r * 0.3f, 5);
        b.Use(1);
        b.Ellipsoid(tip, {clump, clump * 0.7f, clump}, 1, 0.25f, seed * 31U + k);
        b.Ellipsoid(elbow + Vector3(0, clump * 0.3f, 0), Vector3(clump * 0.7f), 0, 0.2f, seed * 37U + k);
    }
    b.Use(1);
    b.Ellipsoid({0, height, 0}, {spread * 0.25f, spread * 0.4f, spread * 0.25f}, far ? 0 : 1, 0.2f, seed + 999U);
}

void BuildTree(engine::Mesh& mesh) {
    MeshBuilder b(2);
    BuildLeafyTree(b, 11U, 9.0f, 12, 3.2f);
    b.Build(mesh);
}

void BuildTreeFar(engine::Mesh& mesh) {
    MeshBuilder b(2);
    BuildLeafyTree(b, 11U, 9.0f, 12, 3.2f, true);
    b.Build(mesh);
}

void BuildTallTree(engine::Mesh& mesh) {
    MeshBuilder b(2);
    BuildLeafyTree(b, 23U, 14.0f, 16, 3.8f);
    b.Build(mesh);
}

void BuildTallTreeFar(engine::Mesh& mesh) {
    MeshBuilder b(2);
    BuildLeafyTree(b, 23U, 14.0f, 16, 3.8f, true);
    b.Build(mesh);
}

// A dead tree: a bent trunk with bare branches that fork once.
void BuildDeadTree(engine::Mesh& mesh) {
    MeshBuilder b;
    const std::uint32_t seed = 41U;
    Vector3 low(0, -0.3f, 0), mid(0.3f, 4.0f, 0.1f), top(-0.2f, 8.0f, 0.3f);
    b.Tube(low, mid, 0.3f, 0.2f, 7);
    b.Tube(mid, top, 0.2f, 0.05f, 7);
    for (int i = 0; i < 7; ++i) {
        auto k = static_cast<std::uint32_t>(i);
        float t = 0.3f + 0.1f * static_cast<float>(i);
        Vector3 from = t < 0.5f ? low + (mid - low) * (t * 2.0f) : mid + (top - mid) * ((t - 0.5f) * 2.0f);
        float angle = static_cast<float>(i) * 2.4f;
        Vector3 out(std::cos(angle), 0.6f + 0.4f * Hash01(seed, k), std::sin(angle));
        float reach = 2.4f * (1.1f - t);
        Vector3 fork = from + out * reach;
        b.Tube(from, fork, 0.09f, 0.05f, 5);
        for (float side : {-0.6f, 0.6f}) {
            Vector3 twig = fork + glm::normalize(out + Vector3(std::sin(angle) * side, 0.3f, -std::cos(angle) * side)) *
                                      reach * 0.5f;
            b.Tube(fork, twig, 0.05f, 0.01f, 4);
        }
    }
    b.Build(mesh);
}

// A log cabin of 5 x 4 m: walls with a door opening on the front (-z) and a window on each
// side, a floor, a pitched roof and a chimney. The door itself is its own mesh. Sub-meshes:
// 0 walls and floor, 1 roof.
void BuildCabin(engine::Mesh& mesh) {
    MeshBuilder b(2);
    const float w = 2.5f, d = 2.0f, h = 2.6f, t = 0.15f, doorHalf = 0.55f, doorTop = 2.15f;
    b.BoxBetween({-w, -0.2f, -d}, {w, 0.1f, d});  // floor
    b.BoxBetween({-w, 0.1f, d - t}, {w, h, d});   // back wall
    // Front wall around the door opening.
    b.BoxBetween({-w, 0.1f, -d}, {-doorHalf, h, -d + t});
    b.BoxBetween({doorHalf, 0.1f, -d}, {w, h, -d + t});
    b.BoxBetween({-doorHalf, doorTop, -d}, {doorHalf, h, -d + t});
    // Side walls, each with a window opening between y 1.0 and 1.8 and z -0.6 and 0.6.
    for (float sx : {-1.0f, 1.0f}) {
        float x0 = sx < 0 ? -w : w - t, x1 = sx < 0 ? -w + t : w;
        b.BoxBetween({x0, 0.1f, -d + t}, {x1, 1.0f, d - t});
        b.BoxBetween({x0, 1.8f, -d + t}, {x1, h, d - t});
        b.BoxBetween({x0, 1.0f, -d + t}, {x1, 1.8f, -0.6f});
        b.BoxBetween({x0, 1.0f, 0.6f}, {x1, 1.8f, d - t});
    }
    // Gable ends.
    for (float z : {-d + t * 0.5f, d - t * 0.5f})
        for (int step = 0; step < 6; ++step) {
            float y = h + 0.25f * static_cast<float>(step);
            float half = w * (1.0f - static_cast<float>(step) / 6.0f);
            b.Box({0, y + 0.125f, z}, {half * 2.0f, 0.25f, t});
        }
    b.Use(1);
    const float pitch = 31.0f;
    for (float sx : {-1.0f, 1.0f}) {
        float slope = (w + 0.4f) / std::cos(glm::radians(pitch));
        b.Box({sx * (w + 0.4f) * 0.5f, h + 0.78f, 0}, {slope, 0.12f, d * 2.0f + 0.6f}, Turn(0, 0, -sx * pitch));
    }
    b.Box({1.4f, h + 1.2f, 0.8f}, {0.5f, 1.6f, 0.5f});  // chimney
    b.Build(mesh);
}

// The cabin's door: 1.1 x 2.05 m, hinged at its left edge (the origin), with a knob.
void BuildCabinDoor(engine::Mesh& mesh) {
    MeshBuilder b;
    b.BoxBetween({0, 0, -0.03f}, {1.1f, 2.05f, 0.03f});
    for (float y : {0.3f, 1.0f, 1.7f}) b.BoxBetween({0.05f, y, -0.06f}, {1.05f, y + 0.12f, -0.03f});  // cross boards
    b.Tube({0.95f, 1.0f, -0.03f}, {0.95f, 1.0f, -0.1f}, 0.02f, 0.035f, 8);
    b.Build(mesh);
}

// The cabin's furniture, in the cabin's own space (the door in the front wall at -z): a bed under
// the left window, a table with a chair by the right wall, a shelf on the back wall with jars,
// tins and books, and a rug. Sub-meshes: 0 wood, 1 cloth, 2 tins and jars.
void BuildCabinFurniture(engine::Mesh& mesh) {
    MeshBuilder b(3);
    const float floor = 0.1f;
    // The bed: a frame on four posts, a headboard at the back, mattress, pillow and a blanket.
    b.BoxBetween({-2.32f, floor + 0.25f, -0.15f}, {-1.38f, floor + 0.35f, 1.82f});
    for (float x : {-2.27f, -1.43f})
        for (float z : {-0.1f, 1.77f})
            b.BoxBetween({x - 0.04f, floor, z - 0.04f}, {x + 0.04f, floor + (z > 1 ? 0.9f : 0.5f), z + 0.04f});
    b.BoxBetween({-2.27f, floor + 0.5f, 1.75f}, {-1.43f, floor + 0.85f, 1.79f});
    b.Use(1);
    b.Box({-1.85f, floor + 0.42f, 0.83f}, {0.86f, 0.14f, 1.86f});
    b.Ellipsoid({-1.85f, floor + 0.55f, 1.55f}, {0.3f, 0.07f, 0.16f}, 1, 0.15f, 51U);
    b.Box({-1.84f, floor + 0.5f, 0.45f}, {0.92f, 0.05f, 1.1f}, Turn(0, 0, 2));
    b.Box({-1.39f, floor + 0.33f, 0.45f}, {0.04f, 0.3f, 1.1f});  // its edge hanging over the side
    // The rug in the middle of the floor.
    b.Box({0.1f, floor + 0.006f, -0.2f}, {1.4f, 0.012f, 0.9f}, Turn(8));
    b.Use(0);
    // The table, its top overhanging four legs, and a chair drawn up to it.
    const Vector3 table(1.45f, floor, 0.95f);
    b.Box(table + Vector3(0, 0.74f, 0), {0.75f, 0.05f, 1.1f});
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.48f, 0.48f}) b.Box(table + Vector3(x, 0.36f, z), {0.06f, 0.72f, 0.06f});
    b.Box(table + Vector3(0, 0.62f, 0), {0.62f, 0.08f, 0.03f});
    const Vector3 chair(1.35f, floor, 0.05f);
    b.Box(chair + Vector3(0, 0.44f, 0), {0.42f, 0.04f, 0.42f}, Turn(-8));
    for (float x : {-0.18f, 0.18f})
        for (float z : {-0.18f, 0.18f}) b.Box(chair + Vector3(x, 0.21f, z), {0.04f, 0.42f, 0.04f}, Turn(-8));
    for (float x : {-0.18f, 0.18f}) b.Box(chair + Vector3(x - 0.03f, 0.7f, -0.2f), {0.04f, 0.52f, 0.04f}, Turn(-8));
    b.Box(chair + Vector3(-0.03f, 0.88f, -0.21f), {0.42f, 0.12f, 0.03f}, Turn(-8));
    // The shelf on the back wall: two uprights and three boards.
    for (float x : {-0.95f, 0.55f}) b.BoxBetween({x - 0.02f, floor, 1.55f}, {x + 0.02f, floor + 1.9f, 1.85f});
    for (float y : {0.85f, 1.3f, 1.75f}) b.BoxBetween({-0.97f, floor + y, 1.55f}, {0.57f, floor + y + 0.03f, 1.85f});
    // Books leaning on the middle board.
    for (int i = 0; i < 6; ++i) {
        float x = -0.85f + 0.055f * static_cast<float>(i),
              h = 0.2f + 0.05f * Hash01(static_cast<std::uint32_t>(i), 61U);
        b.Box({x, floor + 1.33f + h * 0.5f, 1.7f}, {0.045f, h, 0.17f}, Turn(0, 0, i == 5 ? 14.0f : 0.0f));
    }
    b.Use(2);
    // Tins and jars on the lowest and top boards, a tin mug on the table.
    for (int i = 0; i < 4; ++i) {
        float x = -0.8f + 0.32f * static_cast<float>(i), r = 0.05f + 0.02f * Hash01(static_cast<std::uint32_t>(i), 62U);
        b.Tube({x, floor + 0.88f, 1.7f}, {x, floor + 0.88f + 0.1f + r, 1.7f}, r, r, 10);
    }
    for (int i = 0; i < 3; ++i) {
        float x = 0.1f + 0.15f * static_cast<float>(i);
        b.Tube({x, floor + 1.78f, 1.68f}, {x, floor + 1.93f, 1.68f}, 0.045f, 0.04f, 10);
    }
    b.Tube(table + Vector3(0.1f, 0.765f, 0.2f), table + Vector3(0.1f, 0.86f, 0.2f), 0.04f, 0.04f, 10);
    b.Build(mesh);
}

// A scarecrow of about 2.2 m: a pole with a cross bar, a sack head with a hat, a coat and
// sleeves. Sub-meshes: 0 wood, 1 cloth.
void BuildScarecrow(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.Tube({0, -0.4f, 0}, {0, 2.0f, 0}, 0.05f, 0.04f, 6);
    b.Tube({-0.9f, 1.5f, 0}, {0.9f, 1.5f, 0}, 0.035f, 0.035f, 6);
    b.Use(1);
    b.Ellipsoid({0, 1.95f, 0}, {0.2f, 0.24f, 0.2f}, 1, 0.12f, 5U);
    b.Tube({0, 2.1f, 0}, {0, 2.12f, 0}, 0.38f, 0.36f, 12);  // brim
    b.Tube({0, 2.12f, 0}, {0, 2.38f, 0}, 0.18f, 0.14f, 10);
    b.Box({0, 1.25f, 0}, {0.55f, 0.65f, 0.25f});
    b.Tube({0, 0.95f, 0}, {0, 0.6f, 0}, 0.3f, 0.36f, 8);  // coat tails
    for (float sx : {-1.0f, 1.0f}) {
        b.Tube({sx * 0.25f, 1.5f, 0}, {sx * 0.8f, 1.47f, 0}, 0.12f, 0.09f, 6);
        b.Ellipsoid({sx * 0.86f, 1.45f, 0}, {0.08f, 0.14f, 0.06f}, 0, 0.4f, 9U);  // straw tufts
    }
    b.Build(mesh);
}

// A crow standing on the ground, 0.45 m long, facing +z.
// A crow's wings, folded along its body; each has its origin at the shoulder (CrowShoulder,
// mirrored for the left) so that an animation can spread and beat it.
const Vector3 CrowShoulder(0.08f, 0.26f, 0.1f);

void AddCrowWing(MeshBuilder& b, float sx, const Vector3& shoulder) {
    b.Ellipsoid(shoulder + Vector3(sx * 0.01f, -0.04f, -0.12f), {0.02f, 0.07f, 0.16f}, 0, 0.0f, 0U, Turn(0, -10));
}

void AddCrowBody(MeshBuilder& b) {
    b.Ellipsoid({0, 0.2f, 0}, {0.1f, 0.1f, 0.18f}, 1, 0.05f, 3U, Turn(0, -15));
    b.Ellipsoid({0, 0.3f, 0.15f}, Vector3(0.065f), 1);
    b.Tube({0, 0.3f, 0.2f}, {0, 0.28f, 0.29f}, 0.025f, 0.004f, 6);  // beak
    b.Box({0, 0.2f, -0.22f}, {0.1f, 0.02f, 0.18f}, Turn(0, -20));   // tail
    for (float sx : {-1.0f, 1.0f}) b.Tube({sx * 0.04f, 0.12f, 0}, {sx * 0.04f, 0.0f, 0.02f}, 0.008f, 0.006f, 4);
}

void BuildCrow(engine::Mesh& mesh) {
    MeshBuilder b;
    AddCrowBody(b);
    for (float sx : {-1.0f, 1.0f}) AddCrowWing(b, sx, {sx * CrowShoulder.x, CrowShoulder.y, CrowShoulder.z});
    b.Build(mesh);
}

void BuildCrowBody(engine::Mesh& mesh) {
    MeshBuilder b;
    AddCrowBody(b);
    b.Build(mesh);
}

void BuildCrowWingRight(engine::Mesh& mesh) {
    MeshBuilder b;
    AddCrowWing(b, 1.0f, Vector3(0.0f));
    b.Build(mesh);
}

void BuildCrowWingLeft(engine::Mesh& mesh) {
    MeshBuilder b;
    AddCrowWing(b, -1.0f, Vector3(0.0f));
    b.Build(mesh);
}

// A bird in flight with its wings spread (0.9 m span), facing +z.
void BuildBird(engine::Mesh& mesh) {
    MeshBuilder b;
    b.Ellipsoid({0, 0, 0}, {0.07f, 0.07f, 0.2f}, 1);
    b.Ellipsoid({0, 0.03f, 0.18f}, Vector3(0.05f), 0);
    b.Box({0, 0, -0.22f}, {0.12f, 0.015f, 0.14f});
    for (float sx : {-1.0f, 1.0f}) {
        b.Box({sx * 0.22f, 0.03f, 0.02f}, {0.32f, 0.015f, 0.16f}, Turn(0, 0, sx * 12.0f));
        b.Box({sx * 0.42f, 0.01f, -0.02f}, {0.16f, 0.012f, 0.12f}, Turn(sx * -10.0f, 0, -sx * 14.0f));
    }
    b.Build(mesh);
}

// ---- the tower --------------------------------------------------------------------------------

// A lattice radio tower 150 m tall on a 3 m square: four legs, a horizontal frame every 3 m and
// crossed diagonals on every face, with a mast on top. The ladder is its own mesh and runs up the
// front face (-z).
void BuildRadioTower(engine::Mesh& mesh) {
    MeshBuilder b;
    const float half = 1.5f, height = 150.0f, step = 3.0f, bar = 0.12f;
    for (float x : {-half, half})
        for (float z : {-half, half}) b.Box({x, height * 0.5f, z}, {0.25f, height, 0.25f});
    // The footings.
    for (float x : {-half, half})
        for (float z : {-half, half}) b.Box({x, 0.2f, z}, {0.9f, 0.8f, 0.9f});
    const float faceLength = 2.0f * half;
    const float diagonal = std::sqrt(faceLength * faceLength + step * step);
    const float lean = glm::degrees(std::atan2(step, faceLength));
    for (int level = 1; level <= static_cast<int>(height / step); ++level) {
        float y = static_cast<float>(level) * step;
        // Horizontal frame: front/back along x, sides along z.
        for (float z : {-half, half}) b.Box({0, y, z}, {faceLength, bar, bar});
        for (float x : {-half, half}) b.Box({x, y, 0}, {bar, bar, faceLength});
        // Diagonals, leaning the other way on alternate levels. The front face keeps a clear
        // middle for the ladder, so its diagonals run only on the back and sides.
        float sign = (level % 2 == 0) ? 1.0f : -1.0f;
        b.Box({0, y - step * 0.5f, half}, {diagonal, bar * 0.8f, bar * 0.8f}, Turn(0, 0, sign * lean));
        for (float x : {-half, half})
            b.Box({x, y - step * 0.5f, 0}, {bar * 0.8f, bar * 0.8f, diagonal}, Turn(0, sign * lean, 0));
    }
    b.Tube({0, height, 0}, {0, height + 15.0f, 0}, 0.2f, 0.06f, 8);
    for (int i = 0; i < 4; ++i)
        b.Box({0, height + 4.0f + 3.0f * static_cast<float>(i), 0},
              {1.4f - 0.25f * static_cast<float>(i), 0.06f, 0.06f});
    b.Build(mesh);
}

// A ladder segment 10 m tall: two rails 0.5 m apart and a rung every 0.3 m. Scenes stack
// segments for longer climbs. The origin is the foot, in the middle between the rails.
void BuildLadder(engine::Mesh& mesh) {
    MeshBuilder b;
    for (float x : {-0.25f, 0.25f}) b.Box({x, 5.0f, 0}, {0.06f, 10.0f, 0.06f});
    for (int i = 0; i < 33; ++i)
        b.Tube({-0.25f, 0.15f + 0.3f * static_cast<float>(i), 0}, {0.25f, 0.15f + 0.3f * static_cast<float>(i), 0},
               0.018f, 0.018f, 6);
    // Brackets that hold it off the tower.
    for (int i = 0; i < 4; ++i)
        for (float x : {-0.25f, 0.25f})
            b.BoxBetween({x - 0.02f, 1.0f + 2.7f * static_cast<float>(i), 0.03f},
                         {x + 0.02f, 1.06f + 2.7f * static_cast<float>(i), 0.3f});
    b.Build(mesh);
}

// An antenna that bolts onto the tower: a 3 m mast with cross elements and a small dish.
void BuildAntenna(engine::Mesh& mesh) {
    MeshBuilder b;
    b.Tube({0, 0, 0}, {0, 3.0f, 0}, 0.05f, 0.03f, 6);
    for (int i = 0; i < 5; ++i) {
        float y = 0.8f + 0.5f * static_cast<float>(i), span = 0.9f - 0.12f * static_cast<float>(i);
        b.Tube({-span * 0.5f, y, 0}, {span * 0.5f, y, 0}, 0.015f, 0.015f, 4);
    }
    b.Tube({0, 0.5f, 0}, {0, 0.5f, 0.35f}, 0.02f, 0.02f, 4);
    b.Ellipsoid({0, 0.5f, 0.4f}, {0.35f, 0.35f, 0.06f}, 1);
    b.Build(mesh);
}

// The equipment room half-way up the tower: a 5 x 5 x 3 m box around the tower with a hole in
// the floor where the ladder comes in (x -0.6..0.6, from the front wall to z -1.1, so a climber
// fits between the ladder and the wall) and the hatch opening above it in the ceiling. A guard
// rail runs along the hole's open sides and on to the ladder, so a player stepping back from the
// ladder's top sees the drop is fenced off (the room's prefab gives it its colliders).
// Sub-meshes: 0 walls, 1 floor and ceiling grating, 2 guard rail.
void BuildTowerRoom(engine::Mesh& mesh) {
    MeshBuilder b(3);
    const float w = 2.5f, h = 3.0f, t = 0.12f;
    const float holeX = 0.6f, holeZ1 = -1.1f;
    b.BoxBetween({-w, 0, w - t}, {w, h, w});
    b.BoxBetween({-w, 0, -w}, {w, h, -w + t});
    b.BoxBetween({-w, 0, -w + t}, {-w + t, h, w - t});
    b.BoxBetween({w - t, 0, -w + t}, {w, h, w - t});
    b.Use(1);
    for (float y : {0.0f, h}) {
        float y0 = y == 0.0f ? -0.1f : h, y1 = y == 0.0f ? 0.0f : h + 0.1f;
        b.BoxBetween({-w, y0, -w}, {-holeX, y1, w});
        b.BoxBetween({holeX, y0, -w}, {w, y1, w});
        b.BoxBetween({-holeX, y0, holeZ1}, {holeX, y1, w});
    }
    b.Use(2);
    const float railZ0 = -w + t, railZ1 = holeZ1, ladderX = 0.31f;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * holeX;
        for (float y : {0.55f, 1.05f}) {
            b.BoxBetween({x - 0.025f, y - 0.025f, railZ0}, {x + 0.025f, y + 0.025f, railZ1});
            // Along the hole's ladder edge up to the ladder's rail.
            b.BoxBetween({std::min(x, side * ladderX), y - 0.025f, railZ1 - 0.05f},
                         {std::max(x, side * ladderX), y + 0.025f, railZ1});
        }
        for (float z : {railZ0 + 0.03f, (railZ0 + railZ1) * 0.5f, railZ1 - 0.03f})
            b.BoxBetween({x - 0.03f, 0.0f, z - 0.03f}, {x + 0.03f, 1.08f, z + 0.03f});
    }
    b.Build(mesh);
}

// The trapdoor that closes the hole above the ladder: 1.2 x 1.4 m, hinged along its back edge
// (the origin, +z side), with cross braces and a ring handle underneath.
void BuildHatch(engine::Mesh& mesh) {
    MeshBuilder b;
    b.BoxBetween({-0.6f, -0.05f, -1.4f}, {0.6f, 0.0f, 0.0f});
    for (float z : {-1.1f, -0.7f, -0.3f}) b.BoxBetween({-0.55f, -0.09f, z}, {0.55f, -0.05f, z + 0.08f});
    b.Tube({0, -0.09f, -1.2f}, {0, -0.16f, -1.2f}, 0.06f, 0.06f, 8);
    b.Build(mesh);
}

// A platform with a railing: 4 x 4 m deck at y 0 around the tower's top, with the ladder's gap at
// the front (-z) middle.
void BuildLanding(engine::Mesh& mesh) {
    MeshBuilder b;
    const float w = 2.0f;
    b.BoxBetween({-w, -0.1f, -w}, {-0.45f, 0.0f, w});
    b.BoxBetween({0.45f, -0.1f, -w}, {w, 0.0f, w});
    b.BoxBetween({-0.45f, -0.1f, -1.2f}, {0.45f, 0.0f, w});
    for (float x : {-w, w}) {
        b.Box({x, 1.05f, 0}, {0.05f, 0.05f, 2 * w});
        b.Box({x, 0.55f, 0}, {0.04f, 0.04f, 2 * w});
    }
    b.Box({0, 1.05f, w}, {2 * w, 0.05f, 0.05f});
    b.Box({0, 0.55f, w}, {2 * w, 0.04f, 0.04f});
    for (float x : {-w, -1.0f, 0.0f, 1.0f, w})
        for (float z : {-w, -1.0f, 0.0f, 1.0f, w}) {
            bool edge = std::abs(x) == w || z == w;
            if (edge) b.Box({x, 0.52f, z}, {0.05f, 1.05f, 0.05f});
        }
    b.Build(mesh);
}

// ---- props ------------------------------------------------------------------------------------

// A screwdriver 0.24 m long along +z from its handle's end: sub-mesh 0 the handle, 1 the steel.
void BuildScrewdriver(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.Tube({0, 0, 0}, {0, 0, 0.1f}, 0.014f, 0.016f, 8);
    b.Use(1);
    b.Tube({0, 0, 0.1f}, {0, 0, 0.22f}, 0.004f, 0.004f, 6);
    b.Box({0, 0, 0.23f}, {0.01f, 0.004f, 0.02f});
    b.Build(mesh);
}

// A screw with a slotted head, the head facing +z: 0.03 m across.
void BuildScrew(engine::Mesh& mesh) {
    MeshBuilder b;
    b.Tube({0, 0, 0}, {0, 0, 0.006f}, 0.015f, 0.013f, 12);
    b.Tube({0, 0, 0}, {0, 0, -0.03f}, 0.005f, 0.002f, 6);
    b.Box({0, 0, 0.007f}, {0.024f, 0.006f, 0.004f});
    b.Build(mesh);
}

// The wire box: a 0.6 x 0.5 x 0.15 m case on the wall (its back at z 0, front towards -z) with
// four sockets down each side of its open face. Sub-meshes: 0 case, 1 sockets. The sockets reach
// 3.5 cm out from the back, where the coloured plates the box's template puts on them begin, so
// each plate and the mark on it show whole in front of its socket.
void BuildWireBox(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.BoxBetween({-0.3f, -0.25f, -0.02f}, {0.3f, 0.25f, 0.0f});
    b.BoxBetween({-0.3f, -0.25f, -0.15f}, {-0.28f, 0.25f, -0.02f});
    b.BoxBetween({0.28f, -0.25f, -0.15f}, {0.3f, 0.25f, -0.02f});
    b.BoxBetween({-0.28f, -0.25f, -0.15f}, {0.28f, -0.23f, -0.02f});
    b.BoxBetween({-0.28f, 0.23f, -0.15f}, {0.28f, 0.25f, -0.02f});
    b.Use(1);
    for (float x : {-0.2f, 0.2f})
        for (int i = 0; i < 4; ++i) b.Box({x, 0.15f - 0.1f * static_cast<float>(i), -0.0275f}, {0.05f, 0.04f, 0.015f});
    b.Build(mesh);
}

// The plate that covers the wire box, 0.7 x 0.6 m, with a screw boss in each corner.
void BuildPanel(engine::Mesh& mesh) {
    MeshBuilder b;
    b.BoxBetween({-0.35f, -0.3f, -0.01f}, {0.35f, 0.3f, 0.0f});
    for (float x : {-0.3f, 0.3f})
        for (float y : {-0.25f, 0.25f}) b.Tube({x, y, -0.01f}, {x, y, -0.016f}, 0.022f, 0.022f, 8);
    b.Box({0, 0, -0.012f}, {0.3f, 0.08f, 0.004f});  // warning plate
    b.Build(mesh);
}

// A wooden crate 0.8 m on each side.
void BuildCrate(engine::Mesh& mesh) {
    MeshBuilder b;
    b.Box({0, 0.4f, 0}, Vector3(0.76f));
    for (float y : {0.04f, 0.76f})
        for (float s : {-1.0f, 1.0f}) {
            b.Box({0, y, s * 0.38f}, {0.8f, 0.08f, 0.06f});
            b.Box({s * 0.38f, y, 0}, {0.06f, 0.08f, 0.8f});
        }
    b.Build(mesh);
}

// ---- the control room -------------------------------------------------------------------------

// A flat rectangle facing `facing`, upright, with texture corners 0 to 1 (v down the picture):
// screens and printed plates.
void AddPanel(MeshBuilder& b, const Vector3& centre, const Vector3& facing, float width, float height) {
    Vector3 n = glm::normalize(facing), up(0, 1, 0);
    Vector3 right = glm::normalize(glm::cross(up, -n)) * (width * 0.5f);
    Vector3 top = up * (height * 0.5f);
    int a = b.Vertex(centre - right + top, {0, 0}), c = b.Vertex(centre + right + top, {1, 0});
    int d = b.Vertex(centre + right - top, {1, 1}), e = b.Vertex(centre - right - top, {0, 1});
    b.Triangle(a, c, d);
    b.Triangle(a, d, e);
}

// The control room at the top of the tower, seen from inside: 8 x 6 x 3 m with the way in at the
// front (-z) wall, a window strip along the back, and consoles along both sides, each with knobs
// and switches on its desk and a screen in a bezel. Sub-meshes: 0 walls, 1 consoles, 2 screens,
// 3 the steel floor and ceiling.
void BuildControlRoom(engine::Mesh& mesh) {
    MeshBuilder b(4);
    const float w = 4.0f, d = 3.0f, h = 3.0f, t = 0.2f;
    b.Use(3);
    b.BoxBetween({-w, -0.2f, -d}, {w, 0.0f, d});
    b.BoxBetween({-w, h, -d}, {w, h + 0.2f, d});
    b.Use(0);
    b.BoxBetween({-w, 0, -d}, {-0.6f, h, -d + t});
    b.BoxBetween({0.6f, 0, -d}, {w, h, -d + t});
    b.BoxBetween({-0.6f, 2.2f, -d}, {0.6f, h, -d + t});
    b.BoxBetween({-w, 0, d - t}, {w, 1.1f, d});
    b.BoxBetween({-w, 2.2f, d - t}, {w, h, d});
    for (float x : {-w + 1.0f, -1.5f, 1.5f, w - 1.0f}) b.BoxBetween({x - 0.1f, 1.1f, d - t}, {x + 0.1f, 2.2f, d});
    b.BoxBetween({-w, 0, -d + t}, {-w + t, h, d - t});
    b.BoxBetween({w - t, 0, -d + t}, {w, h, d - t});
    for (float sx : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            float z = -1.6f + 1.6f * static_cast<float>(i);
            float x = sx * (w - t - 0.4f);
            b.Use(1);
            b.Box({x, 0.45f, z}, {0.8f, 0.9f, 1.4f});
            b.Box({x + sx * 0.15f, 0.95f, z}, {0.5f, 0.12f, 1.4f}, Turn(0, 0, sx * 20.0f));
            b.Box({x + sx * 0.3f, 1.45f, z}, {0.2f, 0.9f, 1.4f});
            // Knobs and switches on the sloping desk, standing out of its face.
            Vector3 desk(x + sx * 0.15f, 0.95f, z), up = Turn(0, 0, sx * 20.0f) * Vector3(0, 1, 0);
            for (int k = 0; k < 5; ++k) {
                Vector3 at = desk + up * 0.06f + Vector3(0, 0, (static_cast<float>(k) - 2.0f) * 0.24f);
                if (k % 2 == 0)
                    b.Tube(at, at + up * 0.035f, 0.03f, 0.026f, 10);
                else
                    b.Box(at + up * 0.02f, {0.03f, 0.04f, 0.03f}, Turn(0, 0, sx * 20.0f));
            }
            b.Box({x + sx * 0.19f, 1.45f, z}, {0.02f, 0.56f, 1.06f});  // the screen's bezel
            b.Use(2);
            AddPanel(b, {x + sx * 0.179f, 1.45f, z}, {-sx, 0, 0}, 1.0f, 0.5f);
        }
    }
    b.Build(mesh);
}

// The lever's pedestal: a 0.5 m console with a slot on top where the handle turns.
void BuildLeverBase(engine::Mesh& mesh) {
    MeshBuilder b;
    b.BoxBetween({-0.35f, 0, -0.3f}, {0.35f, 1.0f, 0.3f});
    b.BoxBetween({-0.35f, 1.0f, -0.3f}, {-0.05f, 1.08f, 0.3f});
    b.BoxBetween({0.05f, 1.0f, -0.3f}, {0.35f, 1.08f, 0.3f});
    b.Build(mesh);
}

// The lever handle, pivoting at the origin: a rod up to 0.6 m with a red knob (sub-mesh 1).
void BuildLeverHandle(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.Tube({0, -0.05f, 0}, {0, 0.6f, 0}, 0.025f, 0.02f, 8);
    b.Box({0, 0, 0}, {0.08f, 0.08f, 0.12f});
    b.Use(1);
    b.Ellipsoid({0, 0.64f, 0}, Vector3(0.06f), 1);
    b.Build(mesh);
}

// ---- the monster ------------------------------------------------------------------------------

// A tall, thin figure of 4.4 m standing with its feet at the origin and facing +z: long legs,
// a narrow stooped body, arms that hang past its knees and end in long fingers, a small head.
// The monster's animated parts: the trunk (legs, body, neck), the head with its origin at the top
// of the neck, and each arm with its origin at the shoulder, hanging down. Put together at their
// origins (MonsterPartOrigins) they make the whole monster of BuildMonster.
const Vector3 MonsterShoulder(0.38f, 3.5f, 0.1f);
const Vector3 MonsterNeckTop(0.0f, 3.85f, 0.22f);

void AddMonsterArm(MeshBuilder& b, float sx, const Vector3& shoulder) {
    Vector3 elbow = shoulder + Vector3(sx * 0.12f, -1.0f, 0.05f), wrist = shoulder + Vector3(sx * 0.10f, -2.05f, 0.15f);
    b.Ellipsoid(shoulder + Vector3(sx * 0.02f, 0.02f, 0), Vector3(0.1f, 0.08f, 0.09f), 1, 0.1f, 31U);  // shoulder knob
    b.Tube(shoulder, elbow, 0.075f, 0.045f, 8);
    b.Tube(elbow, wrist, 0.055f, 0.03f, 8);
    b.Ellipsoid(elbow, Vector3(0.06f, 0.07f, 0.06f), 1, 0.1f, 32U);  // a bony elbow
    b.Ellipsoid(wrist, Vector3(0.04f, 0.05f, 0.035f), 0);
    b.Ellipsoid(wrist + Vector3(sx * 0.015f, -0.08f, 0.02f), Vector3(0.05f, 0.09f, 0.025f), 1, 0.1f,
                33U);  // long narrow palm
    // Five long fingers, two bones each, bending forward into claws.
    for (int f = 0; f < 5; ++f) {
        float spread = (static_cast<float>(f) - 2.0f) * 0.028f;
        Vector3 knuckle = wrist + Vector3(sx * (0.02f + spread * 0.6f), -0.16f, 0.02f + spread);
        Vector3 mid = knuckle + Vector3(sx * spread * 0.5f, -0.2f, 0.03f + spread * 0.5f);
        Vector3 tip = mid + Vector3(sx * spread * 0.3f, -0.16f, 0.08f);
        if (f == 0)
            mid = knuckle + Vector3(-sx * 0.05f, -0.1f, 0.06f),
            tip = mid + Vector3(-sx * 0.02f, -0.08f, 0.07f);  // thumb
        b.Tube(knuckle, mid, 0.014f, 0.011f, 5);
        b.Ellipsoid(mid, Vector3(0.013f), 0);
        b.Tube(mid, tip, 0.011f, 0.002f, 5);
    }
}

void AddMonsterTrunk(MeshBuilder& b) {
    for (float sx : {-1.0f, 1.0f}) {
        Vector3 hip(sx * 0.18f, 2.1f, 0), knee(sx * 0.22f, 1.05f, 0.12f), ankle(sx * 0.2f, 0.08f, 0);
        b.Tube(hip, knee, 0.1f, 0.055f, 8);
        b.Tube(knee, ankle, 0.06f, 0.035f, 8);
        b.Ellipsoid(knee, Vector3(0.075f, 0.08f, 0.07f), 1, 0.1f, 41U);
        b.Ellipsoid(ankle, Vector3(0.045f), 0);
        // A long foot of splayed toes.
        for (int t = 0; t < 3; ++t) {
            float spread = (static_cast<float>(t) - 1.0f) * 0.05f;
            b.Tube(ankle + Vector3(0, -0.03f, 0.03f), ankle + Vector3(sx * 0.01f + spread, -0.07f, 0.32f), 0.025f,
                   0.006f, 5);
        }
        b.Ellipsoid(hip + Vector3(sx * 0.04f, 0.08f, 0.02f), Vector3(0.09f, 0.07f, 0.11f), 1, 0.1f, 42U);  // hip bone
    }
    // A narrow, hunched chest over a pinched waist.
    b.Ellipsoid({0, 2.95f, 0.05f}, {0.3f, 0.6f, 0.2f}, 1, 0.05f, 13U, Turn(0, 14));
    b.Ellipsoid({0, 2.45f, 0.0f}, {0.17f, 0.3f, 0.13f}, 1, 0.05f, 14U);
    b.Ellipsoid({0, 2.2f, 0}, {0.24f, 0.16f, 0.16f}, 1);
    // Ribs showing down the flanks, shoulder blades and the knobs of the spine along the back.
    for (int r = 0; r < 5; ++r) {
        float y = 3.25f - 0.13f * static_cast<float>(r), w = 0.27f - 0.015f * static_cast<float>(r);
        b.Ellipsoid({0, y, 0.1f}, {w, 0.022f, 0.14f}, 1, 0.0f, 0U, Turn(0, 14));
    }
    for (float sx : {-1.0f, 1.0f})
        b.Ellipsoid({sx * 0.15f, 3.32f, -0.1f}, {0.11f, 0.15f, 0.05f}, 1, 0.1f, 43U, Turn(sx * 15.0f, 10));
    for (int k = 0; k < 9; ++k) {
        float y = 2.35f + 0.14f * static_cast<float>(k);
        b.Ellipsoid({0, y, -0.13f - 0.03f * std::sin(static_cast<float>(k) * 0.35f)}, Vector3(0.035f, 0.03f, 0.035f),
                    0);
    }
    b.Tube({0, 3.55f, 0.12f}, MonsterNeckTop, 0.075f, 0.05f, 8);  // neck
}

// The head: a long skull with a heavy brow over sunken sockets, cheekbones and a jutting jaw.
// The eyes are sub-mesh 1, so they can shine.
void AddMonsterHead(MeshBuilder& b, const Vector3& neckTop) {
    b.Ellipsoid(neckTop + Vector3(0, 0.22f, 0.02f), {0.13f, 0.21f, 0.17f}, 2, 0.05f, 17U, Turn(0, 15));
    b.Ellipsoid(neckTop + Vector3(0, 0.3f, 0.15f), {0.13f, 0.035f, 0.06f}, 1, 0.15f, 18U);  // brow
    for (float sx : {-1.0f, 1.0f})
        b.Ellipsoid(neckTop + Vector3(sx * 0.085f, 0.2f, 0.15f), {0.035f, 0.025f, 0.04f}, 1);            // cheekbones
    b.Ellipsoid(neckTop + Vector3(0, 0.07f, 0.15f), {0.085f, 0.05f, 0.1f}, 1, 0.1f, 19U, Turn(0, -20));  // jaw
    for (int t = 0; t < 6; ++t) {
        float x = (static_cast<float>(t) - 2.5f) * 0.022f;
        b.Tube(neckTop + Vector3(x, 0.11f, 0.22f), neckTop + Vector3(x * 0.9f, 0.075f, 0.235f), 0.007f, 0.001f,
               4);  // teeth
    }
    b.Use(1);
    for (float sx : {-1.0f, 1.0f})
        b.Ellipsoid(neckTop + Vector3(sx * 0.052f, 0.245f, 0.168f), {0.03f, 0.022f, 0.016f}, 1);
}

void BuildMonsterTrunk(engine::Mesh& mesh) {
    MeshBuilder b;
    AddMonsterTrunk(b);
    b.Build(mesh);
}

void BuildMonsterHead(engine::Mesh& mesh) {
    MeshBuilder b(2);
    AddMonsterHead(b, Vector3(0.0f));
    b.Build(mesh);
}

void BuildMonsterArmRight(engine::Mesh& mesh) {
    MeshBuilder b;
    AddMonsterArm(b, 1.0f, Vector3(0.0f));
    b.Build(mesh);
}

void BuildMonsterArmLeft(engine::Mesh& mesh) {
    MeshBuilder b;
    AddMonsterArm(b, -1.0f, Vector3(0.0f));
    b.Build(mesh);
}

void BuildMonster(engine::Mesh& mesh) {
    MeshBuilder b;
    AddMonsterTrunk(b);
    AddMonsterHead(b, MonsterNeckTop);
    b.Use(0);  // the arms after the head's eyes
    for (float sx : {-1.0f, 1.0f}) AddMonsterArm(b, sx, {sx * MonsterShoulder.x, MonsterShoulder.y, MonsterShoulder.z});
    b.Build(mesh);
}

// ---- way-finding ------------------------------------------------------------------------------

// A ribbon of trodden earth lying on the ground along a line of points (x, z), `width` wide with
// ragged edges, `lift` above the terrain so it never sinks into it. Faces up.
void AddPathRibbon(MeshBuilder& b, const std::vector<Vector2>& points, float width, float lift, std::uint32_t seed) {
    // Resample the line every half metre so the edges can wander.
    std::vector<Vector2> line;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i], c = points[i + 1];
        int steps = std::max(1, static_cast<int>(glm::length(c - a) / 0.5f));
        for (int s = 0; s < steps; ++s)
            line.push_back(a + (c - a) * (static_cast<float>(s) / static_cast<float>(steps)));
    }
    line.push_back(points.back());
    int previousLeft = -1, previousMiddle = -1, previousRight = -1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        Vector2 ahead = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
        Vector2 f = glm::normalize(ahead), right(f.y, -f.x);
        auto at = [&](Vector2 p) { return Vector3(p.x, TerrainHeight(p.x, p.y) + lift, p.y); };
        float n = static_cast<float>(i) * 0.5f;
        float leftHalf = width * (0.38f + 0.2f * ValueNoise(n * 0.7f, 1.0f, seed));
        float rightHalf = width * (0.38f + 0.2f * ValueNoise(n * 0.7f, 5.0f, seed));
        Vector2 centre = line[i] + right * (width * 0.12f * (ValueNoise(n * 0.3f, 9.0f, seed) - 0.5f));
        Vector3 l = at(centre - right * leftHalf), m = at(centre), r = at(centre + right * rightHalf);
        int il = b.Vertex(l, {l.x, l.z}), im = b.Vertex(m, {m.x, m.z}), ir = b.Vertex(r, {r.x, r.z});
        if (previousLeft >= 0) {
            b.Triangle(previousLeft, il, im);
            b.Triangle(previousLeft, im, previousMiddle);
            b.Triangle(previousMiddle, im, ir);
            b.Triangle(previousMiddle, ir, previousRight);
        }
        previousLeft = il, previousMiddle = im, previousRight = ir;
    }
}

// The trodden path of the forest, in the forest's own coordinates: from the south end past the
// cabin's clearing (a side path to its door) and close by the scarecrow to the foot of the
// tower's ladder. It only paints the ground: nothing collides with it.
void BuildForestPath(engine::Mesh& mesh) {
    MeshBuilder b;
    AddPathRibbon(b,
                  {{0.0f, -75.0f},
                   {0.3f, -60.0f},
                   {-0.4f, -45.0f},
                   {0.0f, -30.0f},
                   {0.6f, -15.0f},
                   {1.6f, 0.0f},
                   {2.6f, 8.0f},
                   {2.4f, 14.0f},
                   {1.0f, 25.0f},
                   {-0.3f, 40.0f},
                   {0.2f, 52.0f},
                   {0.0f, 60.0f},
                   {0.0f, 64.0f}},
                  1.9f, 0.03f, 71U);
    AddPathRibbon(b, {{-0.5f, -30.8f}, {-4.0f, -30.4f}, {-8.0f, -30.1f}, {-10.2f, -30.0f}}, 1.3f, 0.02f, 72U);
    b.Build(mesh);
}

// A warning lamp seen from afar: its globe, 1 m across (sub-mesh 0), inside three faint shells
// of glow (sub-mesh 1, 1.8 to 3.6 m across) drawn blended, so a lamp a hundred metres off still
// shows as a halo that fades outwards. Scenes scale it.
void BuildWarningLamp(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.Ellipsoid({0, 0, 0}, Vector3(0.5f), 1);
    b.Use(1);
    for (float r : {0.9f, 1.3f, 1.8f}) b.Ellipsoid({0, 0, 0}, Vector3(r), 2);
    b.Build(mesh);
}

// A hanging storm lantern 0.4 m tall, its hook at the origin: sub-mesh 0 the metal cage, 1 the
// glass that glows.
void BuildLantern(engine::Mesh& mesh) {
    MeshBuilder b(2);
    b.Tube({0, 0, 0}, {0, -0.06f, 0}, 0.012f, 0.012f, 6);      // hook
    b.Tube({0, -0.06f, 0}, {0, -0.12f, 0}, 0.03f, 0.11f, 10);  // cap
    b.Tube({0, -0.34f, 0}, {0, -0.38f, 0}, 0.1f, 0.1f, 10);    // base
    for (int i = 0; i < 4; ++i) {
        float a = Pi * 0.5f * static_cast<float>(i) + Pi * 0.25f;
        Vector3 p(std::cos(a) * 0.085f, 0, std::sin(a) * 0.085f);
        b.Tube(p + Vector3(0, -0.12f, 0), p + Vector3(0, -0.34f, 0), 0.008f, 0.008f, 4);
    }
    b.Use(1);
    b.Tube({0, -0.12f, 0}, {0, -0.34f, 0}, 0.07f, 0.07f, 10);
    b.Build(mesh);
}

// Striped posts that mark the foot of the tower's ladder: two 2.4 m posts 1.5 m apart (the
// origin between their feet) with a striped board across their tops, high above a climber's head.
void BuildLadderMarker(engine::Mesh& mesh) {
    MeshBuilder b;
    for (float x : {-0.75f, 0.75f}) b.Tube({x, 0, 0}, {x, 2.4f, 0}, 0.05f, 0.045f, 8);
    b.Box({0, 2.5f, 0}, {1.7f, 0.25f, 0.04f});
    b.Build(mesh);
}

}  // namespace

float TerrainHeight(float x, float z) {
    // Hills rise from 5 m beside the path's centre line; the clearings of the tower and of the
    // cabin (centred on (-12, -30)) stay level.
    float fromPath = std::abs(x);
    float fromTower = std::sqrt(x * x + (z - 65.0f) * (z - 65.0f));
    float fromCabin = std::sqrt((x + 12.0f) * (x + 12.0f) + (z + 30.0f) * (z + 30.0f));
    float lift = std::min(
        {SmoothStep(5.0f, 20.0f, fromPath), SmoothStep(12.0f, 24.0f, fromTower), SmoothStep(8.0f, 16.0f, fromCabin)});
    float hills = 1.0f + 7.0f * FractalNoise(x * 0.04f + 10.0f, z * 0.04f + 10.0f, 1234U, 4);
    float edge = SmoothStep(55.0f, 80.0f, std::max(std::abs(x), std::abs(z))) * 8.0f;
    return lift * (hills + edge);
}

void AppendStoryMeshes(std::vector<MeshSource>& sources) {
    sources.push_back({"Meshes/Terrain", BuildTerrain});
    sources.push_back({"Meshes/Tree", BuildTree});
    sources.push_back({"Meshes/TallTree", BuildTallTree});
    sources.push_back({"Meshes/TreeFar", BuildTreeFar});
    sources.push_back({"Meshes/TallTreeFar", BuildTallTreeFar});
    sources.push_back({"Meshes/DeadTree", BuildDeadTree});
    sources.push_back({"Meshes/Cabin", BuildCabin});
    sources.push_back({"Meshes/CabinDoor", BuildCabinDoor});
    sources.push_back({"Meshes/CabinFurniture", BuildCabinFurniture});
    sources.push_back({"Meshes/Scarecrow", BuildScarecrow});
    sources.push_back({"Meshes/Crow", BuildCrow});
    sources.push_back({"Meshes/Bird", BuildBird});
    sources.push_back({"Meshes/RadioTower", BuildRadioTower});
    sources.push_back({"Meshes/Ladder", BuildLadder});
    sources.push_back({"Meshes/Antenna", BuildAntenna});
    sources.push_back({"Meshes/TowerRoom", BuildTowerRoom});
    sources.push_back({"Meshes/Hatch", BuildHatch});
    sources.push_back({"Meshes/Landing", BuildLanding});
    sources.push_back({"Meshes/Screwdriver", BuildScrewdriver});
    sources.push_back({"Meshes/Screw", BuildScrew});
    sources.push_back({"Meshes/WireBox", BuildWireBox});
    sources.push_back({"Meshes/Panel", BuildPanel});
    sources.push_back({"Meshes/Crate", BuildCrate});
    sources.push_back({"Meshes/ControlRoom", BuildControlRoom});
    sources.push_back({"Meshes/LeverBase", BuildLeverBase});
    sources.push_back({"Meshes/LeverHandle", BuildLeverHandle});
    sources.push_back({"Meshes/Monster", BuildMonster});
    sources.push_back({"Meshes/MonsterTrunk", BuildMonsterTrunk});
    sources.push_back({"Meshes/MonsterHead", BuildMonsterHead});
    sources.push_back({"Meshes/MonsterArmLeft", BuildMonsterArmLeft});
    sources.push_back({"Meshes/MonsterArmRight", BuildMonsterArmRight});
    sources.push_back({"Meshes/CrowBody", BuildCrowBody});
    sources.push_back({"Meshes/CrowWingLeft", BuildCrowWingLeft});
    sources.push_back({"Meshes/CrowWingRight", BuildCrowWingRight});
    sources.push_back({"Meshes/ForestPath", BuildForestPath});
    sources.push_back({"Meshes/WarningLamp", BuildWarningLamp});
    sources.push_back({"Meshes/Lantern", BuildLantern});
    sources.push_back({"Meshes/LadderMarker", BuildLadderMarker});
}

}  // namespace content
