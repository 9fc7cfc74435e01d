/*
 * Sorts the listed assets into one list per handled type and looks those lists up again. Of
 * searches the map that the last Mapper call stored.
 */
#include "translation/TranslationAssets.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "translation/TranslatorConfig.h"

namespace ZoZaraderezu {

const TranslationAssets::AssetMap& TranslationAssets::Mapper(std::span<const engine::TypeInfo* const> translatorTypes) {
    // Built aside and moved into `map` at the end, so a throw for a repeated type leaves the
    // earlier result in place.
    AssetMap next;
    for (const engine::TypeInfo* type : translatorTypes) {
        for (const auto& [known, list] : next)
            if (known == type)
                throw engine::ArgumentError(
                    fmt::format("An item with the same key has already been added. Key: {}", TypeText(type)));
        next.emplace_back(type, std::vector<engine::Ref<engine::Object>>{});
    }
    for (const engine::Ref<engine::Object>& item : items) {
        engine::Object* o = item.Get();
        if (!o) continue;
        const engine::TypeInfo* actual = engine::TypeRegistry::TypeOfObject(o);
        if (!actual) continue;
        for (auto& [type, list] : next) {
            if (type && actual->IsA(type)) {
                list.push_back(item);
                // The first match wins: with a base type ahead of its derived type, the base takes
                // the derived objects too.
                break;
            }
        }
    }
    map = std::move(next);
    return map;
}

const std::vector<engine::Ref<engine::Object>>* TranslationAssets::Of(const engine::TypeInfo* type) const {
    for (const auto& [known, list] : map)
        if (known == type) return &list;
    return nullptr;
}

}  // namespace ZoZaraderezu
