#include "compression/TextDataCompressor.h"

#include "compression/ACUtils.h"

namespace Fix::AssetCompressor {

engine::TextAsset* TextDataCompressor::Unpack(const std::vector<std::uint8_t>& compressedData) {
    // The decoded buffer becomes the asset's own: the text is written once, by the decoder.
    std::vector<std::uint8_t> data = ACUtils::DeCompress(compressedData);
    engine::TextAsset* asset = engine::TextAsset::Create();
    asset->SetBytes(std::move(data));
    return asset;
}

}  // namespace Fix::AssetCompressor
