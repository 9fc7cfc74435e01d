#include "compression/MeshCompressionAssetEntry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "compression/HalfPrecision.h"
#include "engine/core/Errors.h"
#include "engine/data/Resources.h"

namespace MeshCompressionTool {

namespace {

[[noreturn]] void Refuse(const MeshCompressionAssetEntry& data, const std::string& why) {
    throw engine::Error(fmt::format("Mesh record '{}' cannot be restored: {}", data.Name(), why));
}

void Check(const MeshCompressionAssetEntry& data) {
    if (data.vertexCount < 0) Refuse(data, fmt::format("negative vertex count {}", data.vertexCount));
    auto vertices = static_cast<std::size_t>(data.vertexCount);
    if (data.compressedVertices.size() / 3 < vertices)
        Refuse(data, fmt::format("{} vertices claimed, {} position values stored", vertices,
                                 data.compressedVertices.size()));
    if (data.hasUVs && !data.compressedUVs.empty() && data.compressedUVs.size() / 2 < vertices)
        Refuse(data, fmt::format("{} vertices claimed, {} texture coordinate values stored", vertices,
                                 data.compressedUVs.size()));
    std::size_t width = data.use16BitIndex ? 2 : 4;
    if (data.compressedTriangles.size() % width != 0)
        Refuse(data, fmt::format("an index buffer of {} bytes is not a whole number of {}-byte indices",
                                 data.compressedTriangles.size(), width));
    if (data.hasSubmeshes && !data.subMeshDescriptors.empty()) {
        if (data.subMeshCount < static_cast<std::int64_t>(data.subMeshDescriptors.size()) ||
            data.subMeshCount > MeshCompressionAssetEntry::MaxSubMeshCount)
            Refuse(data, fmt::format("a sub-mesh count of {} does not fit {} descriptors", data.subMeshCount,
                                     data.subMeshDescriptors.size()));
    }
}

// Halves of `values`; a value that would turn into an infinity is refused.
template <typename Vec, int N>
void PackHalves(const std::vector<Vec>& values, std::vector<std::uint16_t>& out, const char* what) {
    out.clear();
    out.reserve(values.size() * N);
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < N; ++c) {
            float f = values[i][c];
            std::uint16_t h = HalfPrecision::FloatToHalfPrecision(f);
            if ((h & 0x7c00u) == 0x7c00u)
                throw engine::Error(fmt::format("{} {} holds {}, which a half cannot hold (keep within +-65504)", what, i, f));
            out.push_back(h);
        }
    }
}

}  // namespace

void MeshCompressionAssetEntry::Compress(const engine::Mesh& mesh, MeshCompressionAssetEntry& into) {
    PackHalves<engine::Vector3, 3>(mesh.vertices(), into.compressedVertices, "vertex");
    PackHalves<engine::Vector2, 2>(mesh.uv(), into.compressedUVs, "texture coordinate");
    into.vertexCount = mesh.vertexCount();
    into.hasUVs = !mesh.uv().empty();

    const std::vector<int>& indices = mesh.indexBuffer();
    bool narrow = std::all_of(indices.begin(), indices.end(), [](int i) { return i >= 0 && i <= 0xffff; });
    into.use16BitIndex = narrow;
    into.compressedTriangles.clear();
    into.compressedTriangles.reserve(indices.size() * (narrow ? 2 : 4));
    for (int index : indices) {
        auto v = static_cast<std::uint32_t>(index);
        into.compressedTriangles.push_back(static_cast<std::uint8_t>(v));
        into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 8));
        if (!narrow) {
            into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 16));
            into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 24));
        }
    }

    into.subMeshCount = mesh.subMeshCount();
    into.hasSubmeshes = into.subMeshCount > 0;
    into.subMeshDescriptors.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const engine::SubMeshDescriptor& d = mesh.GetSubMesh(s);
        into.subMeshDescriptors.push_back({d.indexStart, d.indexCount, static_cast<std::int32_t>(d.topology), d.baseVertex,
                                           d.firstVertex, d.vertexCount});
    }
    into.bounds = mesh.bounds();
}

engine::Mesh* MeshCompressionAssetEntry::Decompress(const MeshCompressionAssetEntry& data) {
    Check(data);
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetBounds(data.bounds);

    auto count = static_cast<std::size_t>(data.vertexCount);
    std::vector<float> floats(count * 3);
    HalfPrecision::HalfToFloatArray(data.compressedVertices.data(), floats.data(), floats.size());
    std::vector<engine::Vector3> positions(count);
    for (std::size_t i = 0; i < count; ++i) positions[i] = {floats[3 * i], floats[3 * i + 1], floats[3 * i + 2]};
    mesh->SetVertices(std::move(positions));

    if (data.hasUVs && !data.compressedUVs.empty()) {
        floats.resize(count * 2);
        HalfPrecision::HalfToFloatArray(data.compressedUVs.data(), floats.data(), floats.size());
        std::vector<engine::Vector2> uv(count);
        for (std::size_t i = 0; i < count; ++i) uv[i] = {floats[2 * i], floats[2 * i + 1]};
        mesh->SetUVs(std::move(uv));
    }

    const std::uint8_t* bytes = data.compressedTriangles.data();
    std::vector<int> indices;
    if (data.use16BitIndex) {
        indices.resize(data.compressedTriangles.size() / 2);
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    } else {
        indices.resize(data.compressedTriangles.size() / 4);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            std::uint32_t v = static_cast<std::uint32_t>(bytes[4 * i]) | (static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
            indices[i] = static_cast<std::int32_t>(v);
        }
    }
    mesh->SetTriangles(indices, 0, false);
    if (data.hasSubmeshes && !data.subMeshDescriptors.empty()) {
        mesh->SetSubMeshCount(data.subMeshCount);
        for (std::size_t i = 0; i < data.subMeshDescriptors.size(); ++i) {
            const SubMeshDescriptor& d = data.subMeshDescriptors[i];
            engine::SubMeshDescriptor desc;
            desc.indexStart = d.indexStart;
            desc.indexCount = d.indexCount;
            desc.topology = static_cast<engine::MeshTopology>(d.topology);
            desc.baseVertex = d.baseVertex;
            desc.firstVertex = d.firstVertex;
            desc.vertexCount = d.vertexCount;
            mesh->SetSubMesh(static_cast<int>(i), desc);
        }
    }

    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    return static_cast<engine::Mesh*>(engine::Resources::Adopt(std::move(mesh)));
}

}  // namespace MeshCompressionTool
