/*
 * Checks that compressed mesh records restore to the right Mesh, that damaged ones are refused,
 * and that Compress writes records which restore. Most tests start from the valid quad of
 * FillQuad, change a few fields, and pass the record to MeshCompressionAssetEntry::Decompress.
 * Positions and texture coordinates travel as halves, indices as little-endian bytes of 16 or 32
 * bits, and sub-meshes as descriptors over the index buffer. Normals, tangents and bounds are
 * computed on restore, so the last test compares them with Mesh's own recalculation.
 */
#include <gtest/gtest.h>

#include <limits>

#include "compression/CompressionTypes.h"
#include "compression/HalfPrecision.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/MeshCompressor.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace MeshCompressionTool;

namespace {

// Goes through the real encoder, which truncates, so expected values can be written as plain
// floats only where a half holds them exactly, such as 0, 1 or 2.5.
std::vector<std::uint16_t> Halves(std::initializer_list<float> values) {
    return HalfPrecision::FloatToHalfPrecision(std::vector<float>(values));
}

// Low byte first: 258 becomes 2, 1. Bits above the sixteenth are dropped, so larger indices need
// Indices32.
std::vector<std::uint8_t> Indices16(std::initializer_list<int> indices) {
    std::vector<std::uint8_t> out;
    for (int i : indices) {
        out.push_back(static_cast<std::uint8_t>(i & 0xff));
        out.push_back(static_cast<std::uint8_t>((i >> 8) & 0xff));
    }
    return out;
}

// Low byte first, four per index. The cast to unsigned lets -1 come out as four 0xff bytes, which
// the negative-index case relies on.
std::vector<std::uint8_t> Indices32(std::initializer_list<int> indices) {
    std::vector<std::uint8_t> out;
    for (int i : indices)
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(i) >> (8 * b)) & 0xff));
    return out;
}

// A unit quad in the xz plane, two triangles facing up, with texture coordinates.
void FillQuad(MeshCompressionAssetEntry& r) {
    // Four vertices take 12 position halves and 8 coordinate halves, and the six indices take 12
    // bytes. Tests that spoil or resize an array depend on these sizes.
    r.vertexCount = 4;
    r.compressedVertices = Halves({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1});
    r.compressedUVs = Halves({0, 0, 1, 0, 1, 1, 0, 1});
    r.hasUVs = true;
    r.use16BitIndex = true;
    r.compressedTriangles = Indices16({0, 2, 1, 0, 3, 2});
    r.bounds = {{5, 5, 5}, {9, 9, 9}};  // as authored, replaced by the recalculation
}

class MeshRecord : public murel::test::WorldTest {
protected:
    // GoogleTest calls this before each test, so registration has to bear being repeated within
    // one process.
    void SetUp() override { RegisterCompressionTypes(); }
    // Counts the live meshes, so a test can tell whether a refused record left one behind.
    std::size_t MeshCount() { return Resources::FindObjectsOfTypeAll<Mesh>().size(); }
};

}  // namespace

TEST_F(MeshRecord, RestoresPositionsCoordinatesIndicesAndRecomputedAttributes) {
    MeshCompressionAssetEntry record;
    FillQuad(record);
    // Goes in through MeshCompressor, while the other tests call the static Decompress directly.
    Mesh* mesh = MeshCompressor().Unpack(record);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}));
    EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
    ASSERT_EQ(mesh->normals().size(), 4u);
    // The winding 0, 2, 1 decides the direction: (1,0,1) x (1,0,0) = (0,1,0), so the normals point
    // up. Swapping two indices would turn them down.
    for (const Vector3& n : mesh->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    ASSERT_EQ(mesh->tangents().size(), 4u);
    // Extents are half sizes: x and z run from 0 to 1, giving centre 0.5 and extent 0.5. The
    // authored 5 and 9 must not show through.
    EXPECT_EQ(mesh->bounds().center, Vector3(0.5f, 0, 0.5f));
    EXPECT_EQ(mesh->bounds().extents, Vector3(0.5f, 0, 0.5f));
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(MeshRecord, OptionalPartsAndIndexWidths) {
    // UVs claimed but empty: no texture coordinates; no sub-meshes: one holding every index;
    // 12 bytes of 16-bit indices are 6 indices.
    MeshCompressionAssetEntry noUVs;
    FillQuad(noUVs);
    noUVs.compressedUVs.clear();
    // An empty coordinate array is accepted even with hasUVs set; one that is merely too short is
    // refused, as the spoiled records further down show.
    Mesh* a = MeshCompressionAssetEntry::Decompress(noUVs);
    EXPECT_TRUE(a->uv().empty());
    EXPECT_EQ(a->indexBuffer().size(), 6u);
    EXPECT_EQ(a->subMeshCount(), 1);

    // UVs stored but not wanted.
    MeshCompressionAssetEntry unwanted;
    FillQuad(unwanted);
    unwanted.hasUVs = false;
    EXPECT_TRUE(MeshCompressionAssetEntry::Decompress(unwanted)->uv().empty());

    // 32-bit little-endian indices with values above 16 bits' reach of a byte pair.
    MeshCompressionAssetEntry wide;
    FillQuad(wide);
    wide.use16BitIndex = false;
    // The same 12 bytes read as 16-bit pairs would give 3, 0, 2, 0, 0, 0, so the result shows that
    // the width flag was obeyed.
    wide.compressedTriangles = Indices32({3, 2, 0});
    EXPECT_EQ(MeshCompressionAssetEntry::Decompress(wide)->GetTriangles(0), (std::vector<int>{3, 2, 0}));

    // Descriptors are ignored unless hasSubmeshes says so.
    MeshCompressionAssetEntry ignored;
    FillQuad(ignored);
    ignored.subMeshCount = 2;
    // Both descriptors are valid for the quad, so only the unset flag can keep the count at one.
    ignored.subMeshDescriptors = {{0, 3, 0, 0, 0, 3}, {3, 3, 0, 0, 0, 4}};
    EXPECT_EQ(MeshCompressionAssetEntry::Decompress(ignored)->subMeshCount(), 1);
}

TEST_F(MeshRecord, SubMeshesComeFromTheDescriptorsWithTheirBaseVertex) {
    MeshCompressionAssetEntry record;
    FillQuad(record);
    // Second triangle stored relative to vertex 1: indices 0 2 1 → 1 3 2 after the base vertex.
    record.compressedTriangles = Indices16({0, 2, 1, 0, 2, 1});
    record.hasSubmeshes = true;
    record.subMeshCount = 2;
    // The first two fields are the start and count in the index buffer, and the fourth is the base
    // vertex added to each index. The second sub-mesh reads 0, 2, 1 from position 3 and yields 1,
    // 3, 2.
    record.subMeshDescriptors = {{0, 3, 0, 0, 0, 3}, {3, 3, 0, 1, 1, 3}};
    Mesh* mesh = MeshCompressionAssetEntry::Decompress(record);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{1, 3, 2}));
    // GetTriangles gives indices with the base already added, yet the base also stays readable on
    // the sub-mesh.
    EXPECT_EQ(mesh->GetSubMesh(1).baseVertex, 1);
}

TEST_F(MeshRecord, ARecordWithoutVerticesRestoresAnEmptyMesh) {
    // Texture coordinates stored but no vertex claimed: both arrays restore empty.
    MeshCompressionAssetEntry record;
    // Two halves would make one coordinate pair, but the vertex count decides how many are
    // restored.
    record.compressedUVs = Halves({0, 1});
    record.hasUVs = true;
    Mesh* mesh = MeshCompressionAssetEntry::Decompress(record);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->uv().empty());
    // Even an empty mesh keeps sub-mesh 0, so asking for its triangles is valid.
    EXPECT_TRUE(mesh->GetTriangles(0).empty());
    EXPECT_TRUE(tw.Errors().empty());
}

// Each case damages a fresh quad, so one broken claim has to be enough for refusal. Lambdas
// without captures convert to the plain function pointer in spoil.
TEST_F(MeshRecord, RecordsThatClaimMoreThanTheyHoldAreRefusedWithoutAMesh) {
    struct Case {
        const char* probe;
        void (*spoil)(MeshCompressionAssetEntry&);
    };
    // The counts are probed below zero, one above the data, and at 2000000000, where three halves
    // per vertex would need 6000000000 and overflow a 32-bit int. The size check must therefore
    // not multiply in int.
    const Case cases[] = {
        {"negative vertex count", [](MeshCompressionAssetEntry& r) { r.vertexCount = -1; }},
        {"more vertices than positions", [](MeshCompressionAssetEntry& r) { r.vertexCount = 5; }},
        {"huge vertex count", [](MeshCompressionAssetEntry& r) { r.vertexCount = 2000000000; }},
        {"too few texture coordinates", [](MeshCompressionAssetEntry& r) { r.compressedUVs.resize(7); }},
        {"odd byte count of 16-bit indices", [](MeshCompressionAssetEntry& r) { r.compressedTriangles.push_back(0); }},
        {"32-bit indices not a multiple of four",
         [](MeshCompressionAssetEntry& r) {
             r.use16BitIndex = false;
             // Ten bytes would be five whole 16-bit indices but only two and a half 32-bit ones.
             r.compressedTriangles.resize(10);
         }},
        {"index past the vertices",
         [](MeshCompressionAssetEntry& r) {
             // With four vertices the last valid index is 3.
             r.compressedTriangles = Indices16({0, 1, 4});
         }},
        {"negative 32-bit index",
         [](MeshCompressionAssetEntry& r) {
             r.use16BitIndex = false;
             // The byte count is right for three indices, so only the value can cause the refusal.
             r.compressedTriangles = Indices32({0, -1, 2});
         }},
        {"sub-mesh range past the buffer",
         [](MeshCompressionAssetEntry& r) {
             r.hasSubmeshes = true;
             r.subMeshCount = 1;
             // Start 3 plus count 6 ends at 9, past the 6 indices present.
             r.subMeshDescriptors = {{3, 6, 0, 0, 0, 4}};
         }},
        {"base vertex past the vertices",
         [](MeshCompressionAssetEntry& r) {
             r.hasSubmeshes = true;
             r.subMeshCount = 1;
             // The range fits, but the quad's largest index 3 plus base 3 is 6, past the last
             // vertex. Indices have to be checked after the base is added.
             r.subMeshDescriptors = {{0, 6, 0, 3, 0, 4}};
         }},
        {"fewer sub-meshes than descriptors",
         [](MeshCompressionAssetEntry& r) {
             r.hasSubmeshes = true;
             r.subMeshCount = 1;
             // Both ranges are valid in themselves; the mismatch between count and list is what
             // gets refused.
             r.subMeshDescriptors = {{0, 3, 0, 0, 0, 3}, {3, 3, 0, 0, 0, 4}};
         }},
        {"absurd sub-mesh count",
         [](MeshCompressionAssetEntry& r) {
             r.hasSubmeshes = true;
             // The error must be engine::Error, so a std::bad_alloc from sizing an array by this
             // count would fail the test.
             r.subMeshCount = 2000000000;
             r.subMeshDescriptors = {{0, 6, 0, 0, 0, 4}};
         }},
    };
    for (const Case& c : cases) {
        MeshCompressionAssetEntry record;
        FillQuad(record);
        c.spoil(record);
        // Taken anew for each case, so that a mesh created before the throw and left alive is
        // pinned on the record that caused it.
        std::size_t before = MeshCount();
        EXPECT_THROW(MeshCompressionAssetEntry::Decompress(record), engine::Error) << c.probe;
        EXPECT_EQ(MeshCount(), before) << c.probe;
    }
}

// Writes a record to a JSON document and reads it back, comparing the arrays, name, bounds and
// descriptors.
TEST_F(MeshRecord, SurvivesTheDataAssetFormat) {
    auto* record = DataAsset::CreateInstance<MeshCompressionAssetEntry>();
    ASSERT_NE(record, nullptr);
    FillQuad(*record);
    record->assetName = "Rock";
    record->hasSubmeshes = true;
    record->subMeshCount = 1;
    record->subMeshDescriptors = {{0, 6, 0, 0, 0, 4}};
    Json doc = WriteDataAssetDocument(*record);
    EXPECT_EQ(doc["type"], "MeshCompressionTool.MeshCompressionAssetEntry");
    auto* back = dynamic_cast<MeshCompressionAssetEntry*>(ReadDataAsset(doc, "Rock.asset"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->assetName, "Rock");
    EXPECT_EQ(back->compressedVertices, record->compressedVertices);
    EXPECT_EQ(back->compressedUVs, record->compressedUVs);
    EXPECT_EQ(back->compressedTriangles, record->compressedTriangles);
    EXPECT_EQ(back->bounds, record->bounds);
    EXPECT_EQ(back->subMeshDescriptors, record->subMeshDescriptors);
    // Covers the fields not compared above: were use16BitIndex lost, the 12 bytes would read as
    // three 32-bit indices instead of these six.
    EXPECT_EQ(MeshCompressionAssetEntry::Decompress(*back)->GetTriangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
    EXPECT_TRUE(tw.Errors().empty());
}

// The authoring side: what Compress writes restores to the same mesh, with halves truncated
// the way the game converts them, and wide meshes switch to 32-bit indices.
TEST_F(MeshRecord, CompressRestoresTheSameMeshWithTruncatedHalves) {
    Mesh* source = Mesh::Create();
    // Holds one value that truncates, one that flushes to zero and one that is exact, each in a
    // place the checks below can find.
    source->SetVertices({{0, 0, 0}, {1.0009f, 0, 0}, {0, 0.00005f, -2.5f}, {0, 1, 0}});
    source->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    source->SetSubMeshCount(2);
    source->SetTriangles({0, 1, 2}, 0);
    source->SetTriangles({0, 2, 3}, 1);
    MeshCompressionAssetEntry record;
    MeshCompressionAssetEntry::Compress(*source, record);
    EXPECT_TRUE(record.use16BitIndex);
    // A component sits at vertex * 3 + axis: 3 is x of vertex 1, 7 is y of vertex 2 and 8 is its
    // z.
    EXPECT_EQ(record.compressedVertices[3], 0x3c00);  // 1.0009 truncates to 1.0
    EXPECT_EQ(record.compressedVertices[7], 0x0000);  // below 2^-14: zero, never a subnormal
    EXPECT_EQ(record.compressedVertices[8], 0xc100);
    EXPECT_EQ(record.subMeshCount, 2);

    Mesh* back = MeshCompressionAssetEntry::Decompress(record);
    EXPECT_EQ(back->vertices(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, -2.5f}, {0, 1, 0}}));
    // The coordinates are only 0 and 1, which halves hold exactly, so they can be compared with
    // the source; the positions cannot.
    EXPECT_EQ(back->uv(), source->uv());
    ASSERT_EQ(back->subMeshCount(), 2);
    EXPECT_EQ(back->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(back->GetTriangles(1), (std::vector<int>{0, 2, 3}));

    // More vertices than 16-bit indices reach.
    Mesh* wide = Mesh::Create();
    // Indices 65536 and 69999 need 17 bits; cut to 16 they would become 0 and 4463. Their two
    // vertices are moved off the origin so the triangle has an area.
    std::vector<Vector3> many(70000, Vector3(0, 0, 0));
    many[69999] = {1, 0, 0};
    many[65536] = {0, 1, 0};
    wide->SetVertices(many);
    wide->SetTriangles({0, 65536, 69999}, 0);
    MeshCompressionAssetEntry wideRecord;
    MeshCompressionAssetEntry::Compress(*wide, wideRecord);
    EXPECT_FALSE(wideRecord.use16BitIndex);
    // The source has no coordinates, so the array stays empty and the flag must agree with it.
    EXPECT_TRUE(wideRecord.compressedUVs.empty());
    EXPECT_FALSE(wideRecord.hasUVs);
    EXPECT_EQ(MeshCompressionAssetEntry::Decompress(wideRecord)->GetTriangles(0), (std::vector<int>{0, 65536, 69999}));
}

// The converter itself raises no error for these: 65536 and NaN become 0x7c00 and -1e6 becomes
// 0xfc00, both infinities. Compress has to catch them before they reach a record.
TEST_F(MeshRecord, CompressRefusesValuesNoHalfHolds) {
    for (float bad :
         {65536.0f, -1e6f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Mesh* mesh = Mesh::Create();
        mesh->SetVertices({{0, 0, 0}, {bad, 0, 0}, {0, 0, 1}});
        mesh->SetTriangles({0, 1, 2}, 0);
        MeshCompressionAssetEntry record;
        EXPECT_THROW(MeshCompressionAssetEntry::Compress(*mesh, record), engine::Error) << bad;
    }
    Mesh* edge = Mesh::Create();
    // The largest finite half is still accepted, here in a mesh with one vertex and no triangles.
    edge->SetVertices({{65504, 0, 0}});
    MeshCompressionAssetEntry record;
    MeshCompressionAssetEntry::Compress(*edge, record);
    EXPECT_EQ(record.compressedVertices[0], 0x7bff);
}

// The restore computes normals, tangents and bounds in its own pass: they must equal, bit for bit,
// what the mesh's own recalculation gives for the same positions, coordinates and sub-meshes
// (uneven heights, a stretch of repeated texture coordinates with no tangent, a based sub-mesh).
TEST_F(MeshRecord, RestoredAttributesEqualTheMeshsOwnRecalculation) {
    constexpr int side = 9;
    std::vector<float> positions, uvs;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            // The heights repeat with period 5 and reach 1.2, so neighbouring faces tilt
            // differently and the normals have to be averaged from unlike directions.
            positions.insert(positions.end(), {x * 0.5f, ((x * 7 + z * 13) % 5) * 0.3f, z * 0.25f});
            bool flat = x < 3 && z < 3;  // same coordinates for a corner: tangents fall back there
            uvs.insert(uvs.end(), {flat ? 0.0f : x / 8.0f, flat ? 0.0f : z / 8.0f});
        }
    std::vector<int> indices;
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            // Corners of one grid cell, with c and d in the next row. Cell 0 has 0, 1, 9, 10 and
            // gives the triangles 0, 9, 1 and 1, 9, 10.
            int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    // Indices32 takes only an initializer list, so the bytes are laid out here in the same
    // low-first order.
    std::vector<std::uint8_t> wide;
    for (int i : indices)
        for (int b = 0; b < 4; ++b)
            wide.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(i) >> (8 * b)) & 0xff));

    MeshCompressionAssetEntry record;
    record.vertexCount = side * side;
    record.compressedVertices = HalfPrecision::FloatToHalfPrecision(positions);
    record.compressedUVs = HalfPrecision::FloatToHalfPrecision(uvs);
    record.hasUVs = true;
    record.use16BitIndex = false;
    record.compressedTriangles = wide;
    record.hasSubmeshes = true;
    record.subMeshCount = 2;
    const int half = static_cast<int>(indices.size() / 2);
    // 64 cells give 384 indices, 192 per half. The second sub-mesh leaves out the last cell, whose
    // largest index 80 plus base 1 would pass the last vertex, 80. The largest index left is 79,
    // which lands exactly on it.
    record.subMeshDescriptors = {{0, half, 0, 0, 0, 0}, {half, half - 6, 0, 1, 0, 0}};

    for (bool withUVs : {true, false}) {
        record.hasUVs = withUVs;
        Mesh* restored = MeshCompressionAssetEntry::Decompress(record);
        Mesh* expected = Mesh::Create();
        // Built from the restored positions, not the source floats: heights such as 0.3 were
        // truncated on encoding, and the two calculations must start from identical input.
        expected->SetVertices(restored->vertices());
        expected->SetUVs(restored->uv());
        expected->SetIndexBuffer(restored->indexBuffer());
        expected->SetSubMeshCount(restored->subMeshCount());
        // Index buffer and sub-meshes have to be in place before the recalculations, because the
        // base vertex decides which vertices a face touches.
        for (int s = 0; s < restored->subMeshCount(); ++s) expected->SetSubMesh(s, restored->GetSubMesh(s));
        expected->RecalculateNormals();
        expected->RecalculateTangents();
        expected->RecalculateBounds();
        // Exact equality, so even a changed order of float additions in the restore can fail here.
        EXPECT_EQ(restored->normals(), expected->normals()) << withUVs;
        EXPECT_EQ(restored->tangents(), expected->tangents()) << withUVs;
        EXPECT_EQ(restored->bounds(), expected->bounds()) << withUVs;
        EXPECT_EQ(restored->uv().empty(), !withUVs);
    }
}
