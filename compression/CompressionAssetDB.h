#pragma once
// The list of compressed records, keyed by the resource path under which the game asks for the
// restored asset. Loaded once (the singleton "CompressionAssetDB"); the path map is rebuilt after
// every read and never changed by the game.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compression/RCSO.h"
#include "compression/SerializedSet.h"
#include "engine/reflect/Registration.h"

namespace Fix::AssetCompressor {

class CompressionAssetDB : public RCSO<CompressionAssetDB>, public engine::SerializationListener {
public:
    struct Entry {
        // The path the game asks for, as authored.
        std::string resourcePath;
        // The name of the compressed record.
        std::string assetId;

        static Entry From(std::string resourcePath, std::string assetId) {
            return Entry{std::move(resourcePath), std::move(assetId)};
        }
        // Records are one record when their ids are equal, whatever their paths.
        bool operator==(const Entry& other) const { return assetId == other.assetId; }
    };
    struct EntryHash {
        std::size_t operator()(const Entry& e) const {
            return e.assetId.empty() ? 0 : std::hash<std::string>{}(e.assetId);
        }
    };

    SerializedSet<Entry, EntryHash> entries;
    // Lower-cased resource path -> its records, in the set's order.
    std::map<std::string, std::vector<Entry>> path2Asset;

    // Where a record restoring to `assetType` is loaded from: "<simple type name>/<assetId>".
    static std::string GetLoadPath(const engine::TypeInfo* assetType, const std::string& assetId);

    void AfterLoad() override;

    // Rebuilds path2Asset from entries.
    void RebuildPathMap();
};

}  // namespace Fix::AssetCompressor
