#pragma once
// Data assets: instances of reflected classes stored in the resource folder, as JSON
// (NAME.asset) or CBOR (NAME.cbor):
//   {"type": "Full.TypeName", "fields": {"field": value, ...}}
// Derive from DataAsset, register the class (Reflect::Class<T>(...).Base<DataAsset>()) and
// load it with Resources::Load<T>(path). Fields are read by name; missing ones keep defaults.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/JsonValue.h"
#include "engine/reflect/Type.h"

namespace engine {

class DataAsset : public Object {
public:
    DataAsset() : Object("") {}
    // A new instance of a registered data asset type, owned by the current World.
    static DataAsset* CreateInstance(const TypeInfo* type);
    template <typename T>
    static T* CreateInstance() {
        return dynamic_cast<T*>(CreateInstance(TypeOf<T>()));
    }
};

// Reading and writing data asset documents. Object references are {"asset": "path"}
// (loaded through the resource loader) or null.
// Builds a data asset from a document (JSON text or CBOR bytes); `source` names it in errors.
// Throws Error for a malformed document or an unknown type; a field that does not fit logs an
// error and keeps its default.
DataAsset* ReadDataAsset(const Json& document, const std::string& source);
Json WriteDataAssetDocument(const DataAsset& asset);
// Writes an asset to a file: CBOR when the extension is .cbor, JSON otherwise.
void SaveDataAsset(const DataAsset& asset, const std::filesystem::path& file);

}  // namespace engine
