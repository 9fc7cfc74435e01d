/*
 * Makes the translator's enums and classes known to reflection, after the data and UI types they
 * build on. The marks on the language constants carry each file's load key, and the base classes
 * given here are what IsA tests on the processors go by.
 */
#include "translation/TranslationTypes.h"

#include "engine/data/DataTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "translation/LanguageFileType.h"
#include "translation/Processors.h"
#include "translation/TranslateMark.h"
#include "translation/TranslationAssets.h"

namespace ZoZaraderezu {

void RegisterTranslationTypes() {
    // Runs first because the classes below name engine::DataAsset as a base.
    engine::RegisterDataTypes();
    engine::RegisterUITypes();
    using engine::Reflect::Enum;
    // The marks tie each constant to its resource name; Assets alone also passes an extension,
    // ".asset".
    Enum<LanguageFileType>("ZoZaraderezu.LanguageFileType")
        .Constant("Key", LanguageFileType::Key, {LoadKeyAttribute("Translation_Key").ToMark()})
        .Constant("Assets", LanguageFileType::Assets, {LoadKeyAttribute("Translation_Assets", ".asset").ToMark()})
        .Constant("Chinese", LanguageFileType::Chinese, {LoadKeyAttribute("Translation_Chinese").ToMark()})
        .Constant("English", LanguageFileType::English, {LoadKeyAttribute("Translation_English").ToMark()});
    Enum<TranslatorType>("ZoZaraderezu.TranslatorType")
        .Constant("Runtime", TranslatorType::Runtime)
        .Constant("Loaded", TranslatorType::Loaded);
    engine::Reflect::Class<TranslationAssets>("ZoZaraderezu.TranslationAssets")
        .Base<engine::DataAsset>()
        .Field("items", &TranslationAssets::items);
    using engine::Reflect::Class;
    // The order is 1001 above the lowest 32-bit int, which places this component's Awake ahead of
    // those with higher orders.
    Class<TranslateMark>("ZoZaraderezu.TranslateMark").Base<engine::Behaviour>().ExecutionOrder(TranslateMark::Order);
    // The processors, in the order the manager makes them.
    Class<AssetTranslator>("ZoZaraderezu.AssetTranslator").Abstract();
    Class<Translator>("ZoZaraderezu.Translator").Abstract();
    Class<SceneObjectProcessor>("ZoZaraderezu.SceneObjectProcessor").Base<AssetTranslator>();
    Class<SceneProcessor>("ZoZaraderezu.SceneProcessor").Base<AssetTranslator>();
    Class<DataAssetProcessor>("ZoZaraderezu.DataAssetProcessor").Base<AssetTranslator>();
    // Derives from Translator, unlike the three above, so a search for AssetTranslator types does
    // not find it.
    Class<StaticRegionProcessor>("ZoZaraderezu.StaticRegionProcessor").Base<Translator>();
}

}  // namespace ZoZaraderezu
