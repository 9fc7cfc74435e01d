#pragma once
// TranslationAssets: the translation asset list, a data asset at the resource path
// "Translation_Assets" naming the object templates and data assets translated at start-up.
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/DataAsset.h"
#include "engine/reflect/Type.h"

namespace ZoZaraderezu {

class TranslationAssets : public engine::DataAsset {
public:
    // One list of objects per handled type, in the order of the types.
    using AssetMap = std::vector<std::pair<const engine::TypeInfo*, std::vector<engine::Ref<engine::Object>>>>;

    // Set in the editor: object templates and data assets.
    std::vector<engine::Ref<engine::Object>> items;
    // Rebuilt by Mapper.
    AssetMap map;

    // Sorts `items` by the types the asset translators handle (in that order): each object
    // goes to the first type it is an instance of; others (and missing ones) are left out.
    // Stores the result in `map` and returns it. Throws engine::ArgumentError when a type is
    // named twice.
    const AssetMap& Mapper(std::span<const engine::TypeInfo* const> translatorTypes);

    // The list of `type` in `map`, or null.
    const std::vector<engine::Ref<engine::Object>>* Of(const engine::TypeInfo* type) const;
};

}  // namespace ZoZaraderezu
