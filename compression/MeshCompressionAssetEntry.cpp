#include "compression/MeshCompressionAssetEntry.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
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

namespace {

static_assert(sizeof(engine::Vector3) == 3 * sizeof(float) && sizeof(engine::Vector2) == 2 * sizeof(float),
              "positions and texture coordinates are widened straight into the mesh's vectors");

// The record's little-endian indices, widened to ints.
std::vector<int> ReadIndices(const MeshCompressionAssetEntry& data) {
    const std::uint8_t* bytes = data.compressedTriangles.data();
    std::vector<int> indices;
    if (data.use16BitIndex) {
        indices.resize(data.compressedTriangles.size() / 2);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    } else if constexpr (std::endian::native == std::endian::little) {
        indices.resize(data.compressedTriangles.size() / 4);
        if (!indices.empty()) std::memcpy(indices.data(), bytes, indices.size() * 4);
    } else {
        indices.resize(data.compressedTriangles.size() / 4);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            std::uint32_t v = static_cast<std::uint32_t>(bytes[4 * i]) | (static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
            indices[i] = static_cast<std::int32_t>(v);
        }
    }
    return indices;
}

// Normals, tangents and bounds of a restored mesh in one pass over its triangles and one over its
// vertices. The sums are taken in the same order and with the same arithmetic as
// Mesh::RecalculateNormals, RecalculateTangents and RecalculateBounds, so the values are the same
// bit for bit; doing it here saves their copies of the index buffer and two extra walks.
void RecalculateAttributes(engine::Mesh& mesh) {
    using engine::Vector2;
    using engine::Vector3;
    using engine::Vector4;
    const std::vector<Vector3>& v = mesh.vertices();
    const std::vector<Vector2>& uv = mesh.uv();
    const std::vector<int>& index = mesh.indexBuffer();
    const std::size_t count = v.size();
    const bool tangents = uv.size() == count;

    struct Sums {
        Vector3 normal, tangent, bitangent;
    };
    std::vector<Sums> sums(count, Sums{Vector3(0.0f), Vector3(0.0f), Vector3(0.0f)});
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const engine::SubMeshDescriptor& d = mesh.GetSubMesh(s);
        if (d.topology != engine::MeshTopology::Triangles) continue;
        const int* t = index.data() + d.indexStart;
        const auto n = static_cast<std::size_t>(d.indexCount);
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            auto a = static_cast<std::size_t>(t[i] + d.baseVertex), b = static_cast<std::size_t>(t[i + 1] + d.baseVertex),
                 c = static_cast<std::size_t>(t[i + 2] + d.baseVertex);
            Vector3 e1 = v[b] - v[a], e2 = v[c] - v[a];
            Vector3 face = glm::cross(e1, e2);
            sums[a].normal += face;
            sums[b].normal += face;
            sums[c].normal += face;
            if (!tangents) continue;
            Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (std::size_t k : {a, b, c}) {
                sums[k].tangent += sdir;
                sums[k].bitangent += tdir;
            }
        }
    }

    std::vector<Vector3> normals(count);
    std::vector<Vector4> out(count);
    Vector3 lo = count ? v[0] : Vector3(0.0f), hi = lo;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 nrm = engine::math::Normalized(sums[i].normal);
        normals[i] = nrm;
        out[i] = Vector4(1, 0, 0, 1);
        if (tangents) {
            const Vector3& tan = sums[i].tangent;
            Vector3 t = tan - nrm * glm::dot(nrm, tan);  // Gram-Schmidt against the normal
            if (glm::dot(t, t) >= 1e-20f) {
                t = glm::normalize(t);
                float w = glm::dot(glm::cross(nrm, t), sums[i].bitangent) < 0.0f ? -1.0f : 1.0f;
                out[i] = Vector4(t, w);
            }
        }
        lo = glm::min(lo, v[i]);
        hi = glm::max(hi, v[i]);
    }
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(out));
    mesh.SetBounds(count ? engine::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f} : engine::Bounds{});
}

}  // namespace

engine::Mesh* MeshCompressionAssetEntry::Decompress(const MeshCompressionAssetEntry& data) {
    Check(data);
    auto mesh = std::make_unique<engine::Mesh>();

    auto count = static_cast<std::size_t>(data.vertexCount);
    std::vector<engine::Vector3> positions(count);
    HalfPrecision::HalfToFloatArray(data.compressedVertices.data(), &positions.data()->x, count * 3);
    mesh->SetVertices(std::move(positions));

    if (data.hasUVs && !data.compressedUVs.empty()) {
        std::vector<engine::Vector2> uv(count);
        HalfPrecision::HalfToFloatArray(data.compressedUVs.data(), &uv.data()->x, count * 2);
        mesh->SetUVs(std::move(uv));
    }

    // One sub-mesh over the whole buffer, as SetTriangles on a new mesh makes, without its copy.
    mesh->SetIndexBuffer(ReadIndices(data));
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

    RecalculateAttributes(*mesh);
    return static_cast<engine::Mesh*>(engine::Resources::Adopt(std::move(mesh)));
}

}  // namespace MeshCompressionTool
