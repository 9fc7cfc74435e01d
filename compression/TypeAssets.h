#pragma once
// The asset types that reference records name by code: each module's type names are stored, and
// after every read the map from type code (TypeAssets::Encode) to type is rebuilt from the types
// that exist in this build. Missing modules and types are skipped.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compression/RCSO.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

class TypeAssets : public RCSO<TypeAssets>, public engine::SerializationListener {
public:
    struct Asm {
        std::string asmName;
        std::vector<std::string> typeNames;
    };

    std::vector<Asm> asms;
    std::map<std::int32_t, const engine::TypeInfo*> mapper;

    // 32-bit FNV-1a of asmName + "|" + type over UTF-16 code units, read as a signed int.
    static std::int32_t Encode(const std::string& asmName, const std::string& type);
    // The type of a code; throws ArgumentError when the code is unknown.
    const engine::TypeInfo* ByUnique(std::int32_t assetType) const;
    // Rebuilds mapper; throws ArgumentError on a duplicate code (mapper keeps what it gathered).
    void ReGenerate();

    void AfterLoad() override { ReGenerate(); }
};

// One asset reference to fill: the field's property path, the asset's type code and its path.
struct FieldEntry {
    std::string field;
    std::int32_t assetType = 0;
    std::string resourcePath;

    // The asset through the resource loader (restored when it is compressed); throws when the type
    // code is unknown.
    engine::Object* LoadAsset() const;
};

}  // namespace Fix::AssetCompressor
