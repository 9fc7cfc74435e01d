// The restore of a mesh record, held to a reference: every position, texture coordinate, normal,
// tangent, index, sub-mesh and bound of two fixture records must equal, bit for bit, what the
// restore gave when the reference was written (tests/compression/data/MeshRestoreReference.bin).
// A faster restore must not move a single bit.
//
// To write the reference again (only when the restored values are meant to change), run the test
// with MUREL_WRITE_MESH_REFERENCE naming the file to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "compression/CompressionTypes.h"
#include "compression/HalfPrecision.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "engine/data/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace MeshCompressionTool;

namespace {

std::uint32_t Next(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void PutIndex(MeshCompressionAssetEntry& r, int index) {
    const int width = r.use16BitIndex ? 2 : 4;
    for (int b = 0; b < width; ++b)
        r.compressedTriangles.push_back(
            static_cast<std::uint8_t>((static_cast<std::uint32_t>(index) >> (8 * b)) & 0xff));
}

// A rumpled 24 x 17 grid with 32-bit indices and texture coordinates, then a strip of vertices
// whose halves are raw bit patterns (subnormals, negative zero, the largest half, tiny and huge
// neighbours). Sub-meshes: the grid's first rows; the rest of the grid stored relative to a base
// vertex; lines; triangles over the raw strip with degenerate ones and repeated coordinates; an
// index count that is not a multiple of three; an empty trailing sub-mesh. Some vertices are used
// by no triangle.
void FillRumpled(MeshCompressionAssetEntry& r) {
    r.assetName = "Rumpled";
    r.use16BitIndex = false;
    r.hasUVs = true;
    const int w = 24, h = 17;
    std::uint32_t seed = 17;
    std::vector<float> pos, uv;
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            float jitter = static_cast<float>(Next(seed) % 1000) / 997.0f;
            pos.insert(pos.end(), {x * 0.37f + jitter * 0.05f, jitter * 1.3f - 0.4f, z * -0.61f});
            bool flat = x >= 18 && z >= 12;  // one texel for a corner: no tangent there
            uv.insert(uv.end(), {flat ? 0.5f : x / 23.0f + jitter * 0.01f, flat ? 0.5f : z / 16.0f});
        }
    r.compressedVertices = HalfPrecision::FloatToHalfPrecision(pos);
    r.compressedUVs = HalfPrecision::FloatToHalfPrecision(uv);
    const std::uint16_t raw[] = {0x0001, 0x03ff, 0x8001, 0x8000, 0x0000, 0x7bff, 0xfbff, 0x0400, 0x8400, 0x3c00,
                                 0x3c01, 0xbc00, 0x0200, 0x5a3f, 0xda3f, 0x2e66, 0x1234, 0x9234, 0x7000, 0x0c00,
                                 0x3555, 0xb555, 0x4248, 0xc248, 0x0005, 0x6400, 0x6401, 0x6402, 0x2000, 0xa000};
    const int strip = 20;
    for (int i = 0; i < strip; ++i) {
        for (int c = 0; c < 3; ++c) r.compressedVertices.push_back(raw[(i * 7 + c * 11) % std::size(raw)]);
        for (int c = 0; c < 2; ++c) r.compressedUVs.push_back(raw[(i * 5 + c * 13 + 3) % std::size(raw)]);
    }
    const int unused = 3;
    for (int i = 0; i < unused; ++i) {
        for (float f : {1.5f * i, -2.0f, 0.25f}) r.compressedVertices.push_back(HalfPrecision::FloatToHalfPrecision(f));
        for (float f : {0.1f * i, 0.9f}) r.compressedUVs.push_back(HalfPrecision::FloatToHalfPrecision(f));
    }
    r.vertexCount = w * h + strip + unused;

    std::vector<MeshCompressionTool::SubMeshDescriptor> subs;
    auto begin = [&](int topology, int base) {
        subs.push_back({static_cast<std::int32_t>(r.compressedTriangles.size() / 4), 0, topology, base, 0, 0});
    };
    auto put = [&](int index) {
        PutIndex(r, index - subs.back().baseVertex);
        ++subs.back().indexCount;
    };
    auto cell = [&](int x, int z) {
        int a = z * w + x, b = a + 1, c = a + w, d = c + 1;
        const int flipped[] = {a, c, d, a, d, b}, plain[] = {a, c, b, b, c, d};
        for (int i : (x + z) % 3 == 0 ? flipped : plain) put(i);
    };
    begin(0, 0);
    for (int z = 0; z < 6; ++z)
        for (int x = 0; x + 1 < w; ++x) cell(x, z);
    begin(0, 6 * w);
    for (int z = 6; z + 1 < h; ++z)
        for (int x = 0; x + 1 < w; ++x) cell(x, z);
    begin(3, 0);
    for (int i = 0; i < 40; ++i) put(static_cast<int>(Next(seed) % (w * h)));
    begin(0, w * h);
    for (int i = 0; i + 2 < strip; ++i) {
        put(w * h + i);
        put(w * h + i + 1);
        put(w * h + (i % 4 == 0 ? i : i + 2));  // every fourth degenerate
    }
    put(w * h);  // a stray pair: not a whole triangle
    put(w * h + 1);
    begin(0, 0);
    for (int i = 0; i < 30; ++i) put(static_cast<int>(Next(seed) % (w * h + strip)));
    r.hasSubmeshes = true;
    r.subMeshDescriptors = subs;
    r.subMeshCount = static_cast<std::int32_t>(subs.size()) + 1;
}

// 16-bit indices, no texture coordinates and no sub-meshes: a fan of 40 vertices on a wavy ring
// with an extra spike every seventh vertex.
void FillFan(MeshCompressionAssetEntry& r) {
    r.assetName = "Fan";
    r.use16BitIndex = true;
    const int n = 40;
    std::vector<float> pos{0.0f, 2.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) * 0.157f;
        float spike = i % 7 == 0 ? 3.0f : 0.0f;
        pos.insert(pos.end(), {(1.0f + 0.1f * (i % 3)) * (1.0f - a * a / 2.0f + a * a * a * a / 24.0f),
                               spike - 0.2f * (i % 5), a - a * a * a / 6.0f});
    }
    r.compressedVertices = HalfPrecision::FloatToHalfPrecision(pos);
    r.vertexCount = n + 1;
    for (int i = 1; i < n; ++i) {
        PutIndex(r, 0);
        PutIndex(r, i);
        PutIndex(r, i + 1);
    }
}

using Sections = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

template <typename T>
std::vector<std::uint8_t> Bytes(const std::vector<T>& v) {
    std::vector<std::uint8_t> out(v.size() * sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), v.data(), out.size());
    return out;
}

std::vector<std::uint8_t> BoundsBytes(const Bounds& b) {
    return Bytes(std::vector<float>{b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z});
}

// Everything a restore produces, as named byte sections.
Sections Restore(const MeshCompressionAssetEntry& record) {
    Mesh* mesh = MeshCompressionAssetEntry::Decompress(record);
    const std::string n = record.assetName + ".";
    Sections s = {{n + "vertices", Bytes(mesh->vertices())},   {n + "uv", Bytes(mesh->uv())},
                  {n + "normals", Bytes(mesh->normals())},     {n + "tangents", Bytes(mesh->tangents())},
                  {n + "indices", Bytes(mesh->indexBuffer())}, {n + "bounds", BoundsBytes(mesh->bounds())}};
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
        const engine::SubMeshDescriptor& d = mesh->GetSubMesh(i);
        std::vector<int> ints{d.indexStart, d.indexCount,  static_cast<int>(d.topology),
                              d.baseVertex, d.firstVertex, d.vertexCount};
        std::vector<std::uint8_t> bytes = Bytes(ints), bounds = BoundsBytes(d.bounds);
        bytes.insert(bytes.end(), bounds.begin(), bounds.end());
        s.emplace_back(n + "submesh" + std::to_string(i), bytes);
    }
    Resources::UnloadAsset(mesh);
    return s;
}

void Put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

std::string Serialise(const Sections& sections) {
    std::string out;
    for (const auto& [name, bytes] : sections) {
        Put32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        Put32(out, static_cast<std::uint32_t>(bytes.size()));
        out.append(bytes.begin(), bytes.end());
    }
    return out;
}

Sections Parse(const std::string& in) {
    Sections out;
    std::size_t at = 0;
    auto get32 = [&] {
        std::uint32_t v = 0;
        if (at + 4 > in.size()) throw std::runtime_error("truncated reference");
        std::memcpy(&v, in.data() + at, 4);
        at += 4;
        return v;
    };
    while (at < in.size()) {
        std::uint32_t len = get32();
        std::string name = in.substr(at, len);
        at += len;
        std::uint32_t size = get32();
        if (at + size > in.size()) throw std::runtime_error("truncated reference");
        out.emplace_back(name, std::vector<std::uint8_t>(in.begin() + static_cast<std::ptrdiff_t>(at),
                                                         in.begin() + static_cast<std::ptrdiff_t>(at + size)));
        at += size;
    }
    return out;
}

class MeshRestoreReference : public murel::test::WorldTest {
protected:
    void SetUp() override { RegisterCompressionTypes(); }
};

}  // namespace

TEST_F(MeshRestoreReference, EveryRestoredValueIsBitForBitTheReference) {
    Sections actual;
    for (void (*fill)(MeshCompressionAssetEntry&) : {FillRumpled, FillFan}) {
        MeshCompressionAssetEntry record;
        fill(record);
        Sections s = Restore(record);
        actual.insert(actual.end(), s.begin(), s.end());
    }
    if (const char* out = std::getenv("MUREL_WRITE_MESH_REFERENCE"); out && *out) {
        std::ofstream(out, std::ios::binary) << Serialise(actual);
        GTEST_SKIP() << "wrote the reference to " << out;
    }
    const char* source = std::getenv("MUREL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "MUREL_SOURCE_DIR names the source tree (CTest sets it)";
    std::ifstream in(std::filesystem::path(source) / "tests" / "compression" / "data" / "MeshRestoreReference.bin",
                     std::ios::binary);
    ASSERT_TRUE(in) << "the reference file is missing";
    Sections expected = Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));

    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto& [name, bytes] = actual[i];
        const auto& [refName, refBytes] = expected[i];
        ASSERT_EQ(name, refName);
        ASSERT_EQ(bytes.size(), refBytes.size()) << name;
        auto diff = std::mismatch(bytes.begin(), bytes.end(), refBytes.begin());
        EXPECT_TRUE(diff.first == bytes.end()) << name << " differs first at byte " << (diff.first - bytes.begin())
                                               << " (value " << (diff.first - bytes.begin()) / 4 << " of 32 bits)";
    }
}
