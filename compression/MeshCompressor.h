#pragma once
// Serves the resource loader's mesh requests from mesh records.
#include "compression/AssetCompressor.h"
#include "compression/MeshCompressionAssetEntry.h"

namespace MeshCompressionTool {

class MeshCompressor : public Fix::AssetCompressor::ConvertAssetCompressor<MeshCompressionAssetEntry, engine::Mesh> {
public:
    // The restored mesh of a record (see MeshCompressionAssetEntry::Decompress).
    engine::Mesh* Unpack(const MeshCompressionAssetEntry& source) override;
};

}  // namespace MeshCompressionTool
