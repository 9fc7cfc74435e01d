#include "compression/TextDataCompressor.h"

#include <algorithm>

#include "compression/ACUtils.h"

namespace Fix::AssetCompressor {

engine::TextAsset* TextDataCompressor::Unpack(const std::vector<std::uint8_t>& compressedData) {
    std::vector<std::uint8_t> data = ACUtils::DeCompress(compressedData);
    engine::TextAsset* asset = engine::TextAsset::Create(std::string(data.size(), '\0'));
    std::copy(data.begin(), data.end(), asset->MutableBytes().begin());
    return asset;
}

}  // namespace Fix::AssetCompressor
