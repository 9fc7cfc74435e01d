#include "compression/MeshCompressionAssetEntry.h"

#include <fmt/format.h>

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

}  // namespace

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
