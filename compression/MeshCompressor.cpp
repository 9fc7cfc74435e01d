/*
 * Passes each record to the static decompressor, whose errors reach the caller unchanged.
 */
#include "compression/MeshCompressor.h"

namespace MeshCompressionTool {

engine::Mesh* MeshCompressor::Unpack(const MeshCompressionAssetEntry& source) {
    return MeshCompressionAssetEntry::Decompress(source);
}

}  // namespace MeshCompressionTool
