#pragma once
// A mesh shipped as a compact record: positions and first texture coordinates as halves, the
// index buffer as little-endian 16- or 32-bit integers, sub-mesh ranges; normals and tangents are
// computed again on restoration.
#include <cstdint>
#include <vector>

#include "compression/CompressionAssetEntry.h"
#include "engine/data/Mesh.h"

namespace MeshCompressionTool {

struct SubMeshDescriptor {
    std::int32_t indexStart = 0;  // first index of the sub-mesh in the index buffer
    std::int32_t indexCount = 0;
    std::int32_t topology = 0;    // primitive topology code, handed to the mesh unchanged
    std::int32_t baseVertex = 0;  // added to every index of the sub-mesh
    std::int32_t firstVertex = 0;
    std::int32_t vertexCount = 0;
    bool operator==(const SubMeshDescriptor&) const = default;
};

class MeshCompressionAssetEntry : public Fix::AssetCompressor::CompressionAssetEntry {
public:
    std::vector<std::uint16_t> compressedVertices;  // x, y, z halves per vertex
    std::vector<std::uint16_t> compressedUVs;       // u, v halves per vertex; may be empty
    std::vector<std::uint8_t> compressedTriangles;  // the index buffer
    engine::Bounds bounds;
    bool use16BitIndex = false;
    std::int32_t vertexCount = 0;
    bool hasUVs = false;
    bool hasSubmeshes = false;
    std::int32_t subMeshCount = 0;
    std::vector<SubMeshDescriptor> subMeshDescriptors;

    // A new mesh (owned by the current World) built from the record. Records come from files, so
    // every count is checked against the data that backs it: a record that claims more vertices,
    // texture coordinates or indices than it holds, an index buffer of a length that is not a
    // whole number of indices, or sub-mesh ranges outside the buffer throws engine::Error and
    // builds no mesh.
    static engine::Mesh* Decompress(const MeshCompressionAssetEntry& data);

    // The authoring side: fills `into` from a mesh (positions and first texture coordinates as
    // halves through HalfPrecision::FloatToHalfPrecision, the index buffer as it stands with its
    // sub-mesh ranges, the mesh's bounds). The index width is 16 bits when every index fits,
    // otherwise 32 bits, so any vertex count packs. Throws engine::Error for a position or texture
    // coordinate that is not finite or that no half can hold (magnitude 65536 or more), since the
    // record would restore it as infinity.
    static void Compress(const engine::Mesh& mesh, MeshCompressionAssetEntry& into);

    // Most sub-meshes a record may ask for.
    static constexpr std::int32_t MaxSubMeshCount = 65536;
};

}  // namespace MeshCompressionTool
