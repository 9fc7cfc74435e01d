/*
 * Builds the generated meshes in a test world and checks the geometry that scenes rely on: valid
 * indices, unit normals, outward winding, expected sizes and repeatable output. Most tests walk
 * the list of mesh sources and run a source's build function on a fresh mesh; others call the
 * builder, the terrain height or the noise directly. Winding is judged by the sign of the enclosed
 * volume for whole meshes, and triangle by triangle against an inner point for the builder's
 * solids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/MeshSources.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/StoryMeshes.h"
#include "engine/data/Mesh.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

class MeshGeneratorsTest : public WorldTest {
protected:
    // Creates the mesh and fills it inside one creation scope. Each call makes a separate mesh, so
    // the same build function can be run twice and its results compared.
    Mesh* Make(const std::function<void(Mesh&)>& build) {
        World::CreationScope scope(world());
        Mesh* mesh = Mesh::Create();
        build(*mesh);
        return mesh;
    }
};

// Six times the signed volume enclosed by the triangles: positive when they wind outwards.
double SignedVolume(const Mesh& mesh) {
    // Each term is six times the signed volume of the tetrahedron between a triangle and the
    // origin. For a closed surface the parts outside the solid cancel, so the origin need not lie
    // inside. Doubles keep the rounding small while terms of opposite sign cancel.
    double sum = 0.0;
    auto t = mesh.triangles();
    const auto& v = mesh.vertices();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::dvec3 a(v[static_cast<std::size_t>(t[i])]), b(v[static_cast<std::size_t>(t[i + 1])]),
            c(v[static_cast<std::size_t>(t[i + 2])]);
        sum += glm::dot(a, glm::cross(b, c));
    }
    return sum;
}

}  // namespace

TEST_F(MeshGeneratorsTest, EveryGeneratedMeshIsWholeAndDeterministic) {
    auto sources = content::AllMeshSources();
    ASSERT_FALSE(sources.empty());
    std::set<std::string> paths;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.path);
        EXPECT_TRUE(paths.insert(source.path).second) << "listed twice";
        EXPECT_EQ(source.path.rfind("Meshes/", 0), 0u);
        Mesh* mesh = Make(source.build);
        ASSERT_GT(mesh->vertexCount(), 0);
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            auto tri = mesh->GetTriangles(s);
            EXPECT_FALSE(tri.empty()) << "sub-mesh " << s << " is empty, its material would draw nothing";
            EXPECT_EQ(tri.size() % 3, 0u);
            for (int i : tri) ASSERT_TRUE(i >= 0 && i < mesh->vertexCount());
        }
        // Every vertex sits on a triangle with an area, so its normal is a real direction, and
        // every coordinate fits a half-precision record without turning into infinity.
        for (std::size_t i = 0; i < mesh->normals().size(); ++i) {
            ASSERT_NEAR(glm::length(mesh->normals()[i]), 1.0f, 1e-3f) << "vertex " << i;
            for (int k = 0; k < 3; ++k) ASSERT_LT(std::abs(mesh->vertices()[i][k]), 1000.0f);
        }
        Bounds b = mesh->bounds();
        EXPECT_GT(b.extents.x, 0.0f);
        EXPECT_GT(b.extents.y, 0.0f);
        EXPECT_GT(b.extents.z, 0.0f);
        // Solids wind outwards; the terrain is an open sheet facing up.
        if (source.path == "Meshes/Terrain") {
            // A unit normal with y above 0.3 leans less than about 73 degrees from straight up.
            // The volume check would say nothing here, as an open sheet encloses no space.
            for (const auto& n : mesh->normals()) ASSERT_GT(n.y, 0.3f);
        } else {
            EXPECT_GT(SignedVolume(*mesh), 0.0);
        }
        Mesh* again = Make(source.build);
        EXPECT_EQ(again->vertices(), mesh->vertices());
        EXPECT_EQ(again->triangles(), mesh->triangles());
    }
}

TEST_F(MeshGeneratorsTest, MeshesHaveTheSizesTheScenesAreLaidOutFor) {
    std::map<std::string, Mesh*> meshes;
    for (const auto& source : content::AllMeshSources()) meshes[source.path] = Make(source.build);
    struct Span {
        const char* path;
        float minHeight, maxHeight;
    };
    // Heights above the mesh's origin, in metres: the player is 1.8 m tall.
    const Span spans[] = {
        {"Meshes/Tree", 8.0f, 12.0f},          {"Meshes/TallTree", 12.0f, 17.0f}, {"Meshes/Cabin", 3.5f, 5.0f},
        {"Meshes/CabinDoor", 2.0f, 2.1f},      {"Meshes/Scarecrow", 2.0f, 2.6f},  {"Meshes/Crow", 0.25f, 0.5f},
        {"Meshes/RadioTower", 150.0f, 170.0f}, {"Meshes/Ladder", 9.9f, 10.1f},    {"Meshes/Monster", 4.0f, 4.6f},
        {"Meshes/ControlRoom", 3.0f, 3.4f},    {"Meshes/LeverBase", 0.9f, 1.2f},  {"Meshes/TowerRoom", 3.0f, 3.2f},
    };
    for (const auto& span : spans) {
        SCOPED_TRACE(span.path);
        // Checked before the lookup below, because operator[] on the map would insert a null
        // pointer for an unknown path.
        ASSERT_TRUE(meshes.count(span.path));
        float top = meshes[span.path]->bounds().Max().y;
        EXPECT_GE(top, span.minHeight);
        EXPECT_LE(top, span.maxHeight);
    }
    // The door fits the cabin's opening (1.1 m wide, 2.15 m high) with room to swing.
    Bounds door = meshes["Meshes/CabinDoor"]->bounds();
    EXPECT_LE(door.Size().x, 1.1f);
    EXPECT_LT(door.Max().y, 2.15f);
}

TEST_F(MeshGeneratorsTest, FarStandInsAreCheapAndFillTheSameSpace) {
    std::map<std::string, Mesh*> meshes;
    for (const auto& source : content::AllMeshSources()) meshes[source.path] = Make(source.build);
    for (const char* path : {"Meshes/Tree", "Meshes/TallTree"}) {
        SCOPED_TRACE(path);
        Mesh* near = meshes[path];
        Mesh* far = meshes[std::string(path) + "Far"];
        ASSERT_TRUE(near && far);
        // Both sides count indices, so the 3 is a ratio and not the corners of a triangle: a near
        // mesh of 3000 indices needs a far one of fewer than 1000.
        EXPECT_LT(far->triangles().size() * 3, near->triangles().size());
        EXPECT_EQ(far->subMeshCount(), near->subMeshCount());  // the same bark and leaves
        Vector3 a = near->bounds().Size(), b = far->bounds().Size();
        // The tolerance follows the near mesh on each axis: a width of 5 allows 4 to 6.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], a[i], a[i] * 0.2f) << "axis " << i;
    }
}

TEST_F(MeshGeneratorsTest, TerrainIsLevelAlongThePathAndMatchesItsHeightFunction) {
    // Steps of 6.5 are exact in floating point, so z runs through 25 rows and the last one, 78, is
    // included.
    for (float z = -78.0f; z <= 78.0f; z += 6.5f)
        for (float x : {-4.9f, 0.0f, 4.9f}) EXPECT_FLOAT_EQ(content::TerrainHeight(x, z), 0.0f) << x << ", " << z;
    EXPECT_FLOAT_EQ(content::TerrainHeight(8.0f, 65.0f), 0.0f);     // the tower's clearing
    EXPECT_FLOAT_EQ(content::TerrainHeight(-15.0f, -33.0f), 0.0f);  // the cabin's clearing
    EXPECT_GT(content::TerrainHeight(30.0f, 0.0f), 1.0f);
    EXPECT_GT(content::TerrainHeight(-30.0f, -20.0f), 1.0f);
    Mesh* terrain = nullptr;
    for (const auto& source : content::AllMeshSources())
        if (source.path == "Meshes/Terrain") terrain = Make(source.build);
    ASSERT_NE(terrain, nullptr);
    // Ties the mesh to the function at its vertices only; between them each triangle is flat, so
    // the two may differ there.
    for (const auto& v : terrain->vertices()) ASSERT_FLOAT_EQ(v.y, content::TerrainHeight(v.x, v.z));
}

TEST_F(MeshGeneratorsTest, BuilderSolidsFaceOutwards) {
    struct Case {
        const char* name;
        std::function<void(content::MeshBuilder&)> add;
        // A point inside the solid, from which the faces must point away. For the pointed tubes it
        // sits at a height of 0.3, nearer the wide end, where the solid is thicker.
        Vector3 centre;
    };
    const Case cases[] = {
        {"turned box",
         [](content::MeshBuilder& b) {
             b.Box({1, 2, 3}, {2, 0.5f, 1}, glm::quat(glm::radians(Vector3(20, 40, 60))));
         },
         {1, 2, 3}},
        {"upright tube",
         [](content::MeshBuilder& b) {
             b.Tube({0, 0, 0}, {0, 2, 0}, 0.5f, 0.2f, 7);
         },
         {0, 1, 0}},
        {"slanted tube",
         [](content::MeshBuilder& b) {
             b.Tube({1, 0, 0}, {-1, 1, 2}, 0.3f, 0.3f, 5);
         },
         {0, 0.5f, 1}},
        {"tube pointed at its end",
         [](content::MeshBuilder& b) {
             b.Tube({0, 0, 0}, {0, 1, 0}, 0.3f, 0.001f, 6);
         },
         {0, 0.3f, 0}},
        {"tube pointed at its start",
         [](content::MeshBuilder& b) {
             b.Tube({0, 1, 0}, {0, 0, 0}, 0.001f, 0.3f, 6);
         },
         {0, 0.3f, 0}},
        {"lumpy ellipsoid",
         [](content::MeshBuilder& b) {
             b.Ellipsoid({0, 1, 0}, {2, 1, 0.5f}, 2, 0.2f, 9U);
         },
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content::MeshBuilder builder;
        c.add(builder);
        Mesh* mesh = Make([&](Mesh& m) { builder.Build(m); });
        auto t = mesh->triangles();
        const auto& v = mesh->vertices();
        ASSERT_FALSE(t.empty());
        for (std::size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                    d = v[static_cast<std::size_t>(t[i + 2])];
            // The cross product follows the winding, and is compared with the direction from the
            // inner point to the triangle's centroid. A triangle without area gives zero and fails
            // too. This is stricter than a volume check, where one flipped triangle could be
            // outweighed by the rest.
            Vector3 normal = glm::cross(b - a, d - a);
            ASSERT_GT(glm::dot(normal, (a + b + d) / 3.0f - c.centre), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshNoise, HashAndNoiseStayInRangeAndRepeat) {
    for (std::uint32_t i = 0; i < 2000; ++i) {
        float h = content::Hash01(i, i * 7U, 3U);
        ASSERT_GE(h, 0.0f);
        ASSERT_LT(h, 1.0f);
        // Covers both signs: x runs from -300 to about 440, and z from 0 down to about -220.
        float x = static_cast<float>(i) * 0.37f - 300.0f, z = static_cast<float>(i) * -0.11f;
        float n = content::FractalNoise(x, z, 5U, 4);
        ASSERT_GE(n, 0.0f);
        ASSERT_LT(n, 1.0f);
        ASSERT_EQ(n, content::FractalNoise(x, z, 5U, 4));
    }
    // Only the last argument differs, so the hash must depend on it.
    EXPECT_NE(content::Hash01(1, 2, 3), content::Hash01(1, 2, 4));
}
