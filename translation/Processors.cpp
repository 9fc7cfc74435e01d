/*
 * Runs translation when the start-up notifications arrive. Constructing a processor subscribes it
 * and destroying it unsubscribes it. Two processors go through the asset list they are handed,
 * taking the entries for their own type; the third takes no list and writes what PackAttribute
 * yields.
 */
#include "translation/Processors.h"

#include "engine/core/GameObject.h"
#include "engine/data/DataAsset.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

SceneObjectProcessor::SceneObjectProcessor() {
    // The handler captures this, so the id is kept for the destructor to remove it; otherwise a
    // later Raise would call into a destroyed object.
    subscription_ = TranslatorManager::OnAssetsLoaded().Add([this](TranslationAssets& a) { DoTranslate(a); });
}
SceneObjectProcessor::~SceneObjectProcessor() { TranslatorManager::OnAssetsLoaded().Remove(subscription_); }

void SceneObjectProcessor::DoTranslate(TranslationAssets& assets) {
    const auto* list = assets.Of(Type());
    if (!list) return;
    // The cast gives null for an empty reference or another kind of object; both are skipped.
    for (const auto& ref : *list)
        if (auto* go = dynamic_cast<engine::GameObject*>(ref.Get())) TranslatorUtils::TranslateRoot(go);
}

DataAssetProcessor::DataAssetProcessor() {
    subscription_ = TranslatorManager::OnAssetsLoaded().Add([this](TranslationAssets& a) { DoTranslate(a); });
}
DataAssetProcessor::~DataAssetProcessor() { TranslatorManager::OnAssetsLoaded().Remove(subscription_); }

void DataAssetProcessor::DoTranslate(TranslationAssets& assets) {
    const auto* list = assets.Of(Type());
    if (!list) return;
    auto pairs = TranslatorManager::Config().FilterWith<engine::DataAsset>();
    for (const auto& ref : *list) {
        engine::Object* asset = ref.Get();
        if (!asset) continue;
        const engine::TypeInfo* actual = engine::TypeRegistry::TypeOfObject(asset);
        // Every matching pair applies, not just the first: an asset whose type derives from two
        // configured types is walked once for each path.
        for (const auto& [type, path] : pairs)
            if (actual && actual->IsA(type)) TranslatorUtils::WriteAll(TranslatorUtils::PackObject(asset, path));
    }
}

StaticRegionProcessor::StaticRegionProcessor() {
    subscription_ = TranslatorManager::OnTranslatorLoaded().Add([this] { DoTranslate(); });
}
StaticRegionProcessor::~StaticRegionProcessor() { TranslatorManager::OnTranslatorLoaded().Remove(subscription_); }

void StaticRegionProcessor::DoTranslate() { TranslatorUtils::WriteAll(TranslatorUtils::PackAttribute()); }

}  // namespace ZoZaraderezu
