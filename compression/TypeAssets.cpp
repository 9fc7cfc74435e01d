/*
 * Keeps a table from signed type codes to the types registered at run time and loads assets
 * through it. ReGenerate fills mapper from the stored module and type names and must run before
 * ByUnique, which only reads it. FieldEntry::LoadAsset asks the shared instance for the type, then
 * passes that type and the path to the resource loader.
 */
#include "compression/TypeAssets.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/data/Resources.h"

namespace Fix::AssetCompressor {

std::int32_t TypeAssets::Encode(const std::string& asmName, const std::string& type) {
    return engine::TypeCode(asmName, type);
}

const engine::TypeInfo* TypeAssets::ByUnique(std::int32_t assetType) const {
    auto it = mapper.find(assetType);
    if (it == mapper.end())
        throw engine::ArgumentError(fmt::format("The given key '{}' was not present in the dictionary.", assetType));
    return it->second;
}

void TypeAssets::ReGenerate() {
    mapper.clear();
    // Module names are unique in the registry, so a module is found by its name alone.
    std::vector<std::string> loaded = engine::TypeRegistry::Modules();
    for (const Asm& a : asms) {
        if (std::find(loaded.begin(), loaded.end(), a.asmName) == loaded.end()) continue;
        for (const std::string& name : a.typeNames) {
            const engine::TypeInfo* t = engine::TypeRegistry::Find(a.asmName, name);
            if (!t) continue;
            std::int32_t code = Encode(a.asmName, name);
            // emplace never overwrites, so the first type keeps its code. Listing one type twice
            // in asms fails here too, since both entries encode alike.
            if (!mapper.emplace(code, t).second)
                throw engine::ArgumentError("An item with the same key has already been added. Key: " +
                                            std::to_string(code));
        }
    }
}

engine::Object* FieldEntry::LoadAsset() const {
    const engine::TypeInfo* type = TypeAssets::Instance()->ByUnique(assetType);
    return engine::Resources::Load(resourcePath, type);
}

}  // namespace Fix::AssetCompressor
