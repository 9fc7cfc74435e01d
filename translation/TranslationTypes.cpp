#include "translation/TranslationTypes.h"

#include "engine/data/DataTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "translation/LanguageFileType.h"
#include "translation/TranslationAssets.h"

namespace ZoZaraderezu {

void RegisterTranslationTypes() {
    engine::RegisterDataTypes();
    engine::RegisterUITypes();
    using engine::Reflect::Enum;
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
}

}  // namespace ZoZaraderezu
