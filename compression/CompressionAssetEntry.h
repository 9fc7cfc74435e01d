#pragma once
// The base of every compressed asset record: a data asset that names the asset restored from it.
#include <string>

#include "engine/data/DataAsset.h"

namespace Fix::AssetCompressor {

class CompressionAssetEntry : public engine::DataAsset {
public:
    // The name the restored asset receives.
    std::string assetName;
};

}  // namespace Fix::AssetCompressor
