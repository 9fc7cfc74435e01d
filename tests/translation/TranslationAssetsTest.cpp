/*
 * Checks how a translation asset list is loaded from a resource folder and how its items are
 * sorted into one group for each requested type. The first test writes real files and loads the
 * list through Resources, while the second builds lists in memory to reach overlapping and
 * repeated types. Both register the translation types first, call Mapper with the wanted types and
 * then read the groups through Of.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/support/TestWorld.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorUtils.h"

using namespace ZoZaraderezu;
using engine::TypeOf;
namespace fs = std::filesystem;

namespace {

// A null list and an empty list both give an empty vector, so a test that must tell them apart
// compares the pointer itself.
std::vector<std::string> Names(const std::vector<engine::Ref<engine::Object>>* list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& o : *list) out.push_back(o ? o->Name() : "null");
    return out;
}

// The asset translators' types, as the start-up hands them over: templates, then data assets.
const std::vector<const engine::TypeInfo*>& TranslatorTypes() {
    static const std::vector<const engine::TypeInfo*> types = {TypeOf<engine::GameObject>(),
                                                               TypeOf<engine::DataAsset>()};
    return types;
}

TEST(TranslationAssetsTest, LoadsTheListAndSortsItByType) {
    std::string dir = murel::test::TempDir("translation-assets");
    fs::create_directories(fs::path(dir) / "Resources");
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(fs::path(dir) / "Resources" / name, std::ios::binary) << content;
    };
    write("Menu.prefab", R"({"objects": [{"name": "Menu"}]})");
    write("Notes.txt", "not translated by the list");
    // This item is itself a TranslationAssets, so it reaches the DataAsset group only through its
    // base type.
    write("Nested.asset", R"({"type": "ZoZaraderezu.TranslationAssets", "fields": {"items": []}})");
    write("Pause.prefab", R"({"objects": [{"name": "Pause"}]})");
    write("Translation_Assets.asset", R"({"type": "ZoZaraderezu.TranslationAssets", "fields": {"items": [
        {"asset": "Menu"}, {"asset": "Notes"}, {"asset": "Nested"}, null, {"asset": "Pause"}]}})");

    engine::WorldSettings settings;
    settings.assetsPath = dir;
    {
        // The inner block ends the world before the folder it reads from is removed.
        murel::test::TestWorld tw(settings);
        RegisterTranslationTypes();
        auto* assets =
            engine::Resources::Load<TranslationAssets>(TranslatorUtils::GetLanguageFilePath(LanguageFileType::Assets));
        ASSERT_NE(assets, nullptr);
        // The null entry counts: five items are loaded, but only three of them end up in a group.
        // The text file and the null match neither type.
        EXPECT_EQ(assets->items.size(), 5u);

        const auto& map = assets->Mapper(TranslatorTypes());
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map[0].first, TypeOf<engine::GameObject>());
        EXPECT_EQ(Names(assets->Of(TypeOf<engine::GameObject>())), (std::vector<std::string>{"Menu", "Pause"}));
        EXPECT_EQ(Names(assets->Of(TypeOf<engine::DataAsset>())), (std::vector<std::string>{"Nested"}));
        // A type that was not asked for gives null, not an empty list.
        EXPECT_EQ(assets->Of(TypeOf<engine::TextAsset>()), nullptr);
        // Mapper returns a reference to the member, so a later call changes what this reference
        // shows.
        EXPECT_EQ(&assets->map, &map);

        // Rebuilt on every call: a list handled by nobody sorts nothing.
        EXPECT_TRUE(assets->Mapper({}).empty());
        EXPECT_TRUE(tw.Errors().empty());
    }
    fs::remove_all(dir);
}

TEST(TranslationAssetsTest, FirstMatchingTypeWinsAndTypesAreUnique) {
    murel::test::TestWorld tw;
    RegisterTranslationTypes();
    auto* assets = engine::DataAsset::CreateInstance<TranslationAssets>();
    auto* inner = engine::DataAsset::CreateInstance<TranslationAssets>();
    inner->SetName("inner");
    assets->items = {engine::Ref<engine::Object>(inner)};

    // An instance of both types goes to the first of them.
    const engine::TypeInfo* both[] = {TypeOf<TranslationAssets>(), TypeOf<engine::DataAsset>()};
    assets->Mapper(both);
    EXPECT_EQ(Names(assets->Of(TypeOf<TranslationAssets>())), (std::vector<std::string>{"inner"}));
    // The size check at the end still finds two entries, so DataAsset keeps its group here, though
    // an empty one.
    EXPECT_TRUE(Names(assets->Of(TypeOf<engine::DataAsset>())).empty());

    const engine::TypeInfo* twice[] = {TypeOf<engine::DataAsset>(), TypeOf<engine::DataAsset>()};
    EXPECT_THROW(assets->Mapper(twice), engine::ArgumentError);
    // A failed rebuild leaves the previous map.
    EXPECT_EQ(assets->map.size(), 2u);
}

}  // namespace
