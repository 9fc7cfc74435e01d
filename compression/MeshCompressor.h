#pragma once
// Restores mesh records for the converting compressor that serves the resource loader's mesh
// requests. It keeps no state of its own.
#include "compression/MeshCompressionAssetEntry.h"

namespace MeshCompressionTool {

class MeshCompressor {
public:
    virtual ~MeshCompressor() = default;
    // The restored mesh of a record (see MeshCompressionAssetEntry::Decompress).
    virtual engine::Mesh* Unpack(const MeshCompressionAssetEntry& source);
};

}  // namespace MeshCompressionTool
