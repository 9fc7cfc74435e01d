#pragma once
// Serves text assets from gzip records: the restored text asset holds exactly the unpacked bytes.
#include "compression/AssetCompressor.h"
#include "engine/data/TextAsset.h"

namespace Fix::AssetCompressor {

class TextDataCompressor : public ByteAssetCompressor<engine::TextAsset> {
public:
    using ByteAssetCompressor<engine::TextAsset>::Unpack;
    // Throws engine::Error when the bytes are not gzip or are damaged.
    engine::TextAsset* Unpack(const std::vector<std::uint8_t>& compressedData) override;
};

}  // namespace Fix::AssetCompressor
