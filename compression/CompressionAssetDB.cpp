#include "compression/CompressionAssetDB.h"

#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

std::string CompressionAssetDB::GetLoadPath(const engine::TypeInfo* assetType, const std::string& assetId) {
    return (assetType ? assetType->Name() : std::string()) + "/" + assetId;
}

void CompressionAssetDB::AfterLoad() {
    // The set reads its list first, so it already holds the stored records.
    entries.AfterLoad();
    RebuildPathMap();
}

void CompressionAssetDB::RebuildPathMap() {
    path2Asset.clear();
    for (const Entry& e : entries) path2Asset[Lower(e.resourcePath)].push_back(e);
}

}  // namespace Fix::AssetCompressor
