// Compressed meshes.
//  - Restoring a mesh of 16,641 vertices and 32,768 triangles from its record (halves widened,
//    indices read, normals, tangents and bounds computed), against copying the bytes it outputs:
//    into new arrays (as the restore must: both sides touch new memory), and into a reused
//    buffer (neither side's copy touches new memory). The ratios are printed at the end.
//  - Widening the record's halves with F16C against the scalar loop (ratio printed too).
//  - Restoring a 1 MiB text asset from its gzip record against the gzip decode alone.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compression/ACUtils.h"
#include "compression/CompressionTypes.h"
#include "compression/HalfPrecision.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/TextDataCompressor.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

using MeshCompressionTool::HalfPrecision;
using MeshCompressionTool::MeshCompressionAssetEntry;

namespace {

constexpr int Cells = 128;  // a (Cells + 1)^2 vertex grid of two triangles per cell

void FillGrid(MeshCompressionAssetEntry& r) {
    const int side = Cells + 1;
    r.vertexCount = side * side;
    r.hasUVs = true;
    r.use16BitIndex = false;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            float h = static_cast<float>((x * 7 + z * 13) % 17) * 0.01f;
            for (float f : {static_cast<float>(x), h, static_cast<float>(z)})
                r.compressedVertices.push_back(HalfPrecision::FloatToHalfPrecision(f));
            for (float f : {static_cast<float>(x) / Cells, static_cast<float>(z) / Cells})
                r.compressedUVs.push_back(HalfPrecision::FloatToHalfPrecision(f));
        }
    }
    auto put = [&](int i) {
        for (int b = 0; b < 4; ++b) r.compressedTriangles.push_back(static_cast<std::uint8_t>((i >> (8 * b)) & 0xff));
    };
    for (int z = 0; z < Cells; ++z) {
        for (int x = 0; x < Cells; ++x) {
            int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
            for (int i : {a, c, b, b, c, d}) put(i);
        }
    }
}

struct Fixture {
    engine::World world;
    MeshCompressionAssetEntry record;
    Fixture() {
        RegisterCompressionTypes();
        FillGrid(record);
    }
    std::size_t Bytes() const {
        return record.compressedVertices.size() * 2 + record.compressedUVs.size() * 2 +
               record.compressedTriangles.size();
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_RestoreMesh(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        engine::Mesh* mesh = MeshCompressionAssetEntry::Decompress(f.record);
        benchmark::DoNotOptimize(mesh);
        engine::Resources::UnloadAsset(mesh);  // freed at once, as the baselines free theirs
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Bytes()));
}
BENCHMARK(BM_RestoreMesh)->Unit(benchmark::kMicrosecond);

// The output of one restore, as the baselines copy it: positions, normals, tangents, texture
// coordinates and indices of the restored mesh, plus its bounds and its sub-meshes' bounds.
struct Output {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uv;
    std::vector<int> indices;
    std::vector<engine::Bounds> bounds;
    std::size_t Bytes() const {
        return vertices.size() * sizeof(vertices[0]) + normals.size() * sizeof(normals[0]) +
               tangents.size() * sizeof(tangents[0]) + uv.size() * sizeof(uv[0]) + indices.size() * sizeof(int) +
               bounds.size() * sizeof(bounds[0]);
    }
};

const Output& Restored() {
    static const Output out = [] {
        Fixture& f = Shared();
        engine::Mesh* mesh = MeshCompressionAssetEntry::Decompress(f.record);
        Output o{mesh->vertices(), mesh->normals(),     mesh->tangents(),
                 mesh->uv(),       mesh->indexBuffer(), {mesh->bounds()}};
        for (int s = 0; s < mesh->subMeshCount(); ++s) o.bounds.push_back(mesh->GetSubMesh(s).bounds);
        engine::Object::DestroyImmediate(mesh);
        return o;
    }();
    return out;
}

// Baseline: copying the bytes a restore produces into new vectors of the mesh's element types,
// freed at the end of each iteration as the restored mesh is: the floor of any restore that
// hands a new mesh its own arrays (both sides allocate the same arrays and touch them first).
void BM_BaselineCopyIntoNewArrays(benchmark::State& state) {
    const Output& in = Restored();
    for (auto _ : state) {
        Output out = in;
        benchmark::DoNotOptimize(out.vertices.data());
        benchmark::DoNotOptimize(out.indices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.Bytes()));
}
BENCHMARK(BM_BaselineCopyIntoNewArrays)->Unit(benchmark::kMicrosecond);

// Baseline: the same bytes copied with one memcpy from one buffer to another that is reused,
// so neither side of it ever touches new memory.
void BM_BaselineMemcpyOutput(benchmark::State& state) {
    const Output& o = Restored();
    std::vector<std::uint8_t> in;
    auto append = [&in](const auto& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
        in.insert(in.end(), p, p + v.size() * sizeof(v[0]));
    };
    append(o.vertices);
    append(o.normals);
    append(o.tangents);
    append(o.uv);
    append(o.indices);
    append(o.bounds);
    std::vector<std::uint8_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_BaselineMemcpyOutput)->Unit(benchmark::kMicrosecond);

void BM_HalvesScalar(benchmark::State& state) {
    const auto& in = Shared().record.compressedVertices;
    std::vector<float> out(in.size());
    for (auto _ : state) {
        HalfPrecision::HalfToFloatScalar(in.data(), out.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_HalvesScalar)->Unit(benchmark::kMicrosecond);

void BM_HalvesF16C(benchmark::State& state) {
    if (!HalfPrecision::HasF16C()) {
        state.SkipWithError("this processor has no F16C");
        return;
    }
    const auto& in = Shared().record.compressedVertices;
    std::vector<float> out(in.size());
    for (auto _ : state) {
        HalfPrecision::HalfToFloatF16C(in.data(), out.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_HalvesF16C)->Unit(benchmark::kMicrosecond);

// A mebibyte of text made of words and line breaks, so it packs about as well as the game's texts.
const std::vector<std::uint8_t>& TextRecord() {
    static const std::vector<std::uint8_t> record = [] {
        static const char* words[] = {"the",    "forest", "antenna", "signal", "dark", "tower", "run",   "lever",
                                      "static", "behind", "you",     "light",  "door", "quiet", "radio", "night"};
        std::string text;
        std::uint32_t seed = 12345;
        while (text.size() < (1u << 20)) {
            seed = seed * 1664525u + 1013904223u;
            text += words[(seed >> 16) % 16];
            text += (seed >> 8) % 11 == 0 ? '\n' : ' ';
        }
        text.resize(1u << 20);
        return Fix::AssetCompressor::ACUtils::Compress(std::vector<std::uint8_t>(text.begin(), text.end()));
    }();
    return record;
}

void BM_RestoreText(benchmark::State& state) {
    Shared();
    const auto& record = TextRecord();
    Fix::AssetCompressor::TextDataCompressor compressor;
    for (auto _ : state) {
        engine::TextAsset* text = compressor.Unpack(record);
        benchmark::DoNotOptimize(text->bytes().data());
        engine::Resources::UnloadAsset(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_RestoreText)->Unit(benchmark::kMicrosecond);

// Baseline: the gzip decode of the same record into a new buffer, with nothing around it.
void BM_BaselineGzipDecode(benchmark::State& state) {
    const auto& record = TextRecord();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = Fix::AssetCompressor::ACUtils::DeCompress(record);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_BaselineGzipDecode)->Unit(benchmark::kMicrosecond);

// Prints the console report, then the ratios against the baselines.

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetTerminalEnabled(false);
    return murel::bench::RunWithRatios(
        argc, argv,
        {{"BM_RestoreMesh", "BM_BaselineCopyIntoNewArrays",
          "restoring a 16,641-vertex mesh / copying its output bytes into new arrays",
          "left: half record to a new mesh with normals, tangents and bounds, freed after; right: memcpy of those "
          "output bytes into new arrays of the same types and sizes, freed after (both touch new memory)"},
         {"BM_RestoreMesh", "BM_BaselineMemcpyOutput",
          "restoring a 16,641-vertex mesh / memcpy of its output bytes into a reused buffer",
          "left: as above; right: one memcpy of the same output bytes into a buffer reused every time (no new memory)"},
         {"BM_HalvesScalar", "BM_HalvesF16C", "scalar half widening / F16C (speed-up)",
          "both sides widen the same halves into floats: a scalar loop against the F16C instructions"},
         {"BM_RestoreText", "BM_BaselineGzipDecode", "restoring a 1 MiB text asset / its gzip decode alone",
          "left: gzip record to a text asset holding the bytes; right: the same record's gzip decode into a new "
          "buffer"}});
}
