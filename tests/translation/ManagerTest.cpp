// Start-up of the translator and translation of scene objects, templates and texts for code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/translation/TranslationFixture.h"
#include "translation/TranslateMark.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace {

using namespace ZoZaraderezu;
namespace fs = std::filesystem;

// Records the order of the start-up notifications while it lives.
struct InitEvents {
    std::vector<std::string> seen;
    // Subscription ids in the order of the Add calls; the destructor relies on it, as index 0 is
    // start, 1 loaded and 2 end.
    std::vector<int> ids;
    InitEvents() {
        // The callbacks hold `this`, so the object has to stay where it was built and must not be
        // copied.
        ids.push_back(TranslatorManager::OnTranslatorInitStart().Add([this] { seen.push_back("start"); }));
        ids.push_back(TranslatorManager::OnTranslatorLoaded().Add([this] { seen.push_back("loaded"); }));
        ids.push_back(TranslatorManager::OnTranslatorInitEnd().Add([this] { seen.push_back("end"); }));
        assetsId = TranslatorManager::OnAssetsLoaded().Add([this](TranslationAssets&) { seen.push_back("assets"); });
    }
    ~InitEvents() {
        // The events belong to TranslatorManager and outlive this object. A callback left behind
        // would write into a dead recorder at the next Init.
        TranslatorManager::OnTranslatorInitStart().Remove(ids[0]);
        TranslatorManager::OnTranslatorLoaded().Remove(ids[1]);
        TranslatorManager::OnTranslatorInitEnd().Remove(ids[2]);
        TranslatorManager::OnAssetsLoaded().Remove(assetsId);
    }
    int assetsId = 0;
};

// Builds an object with a Text component already filled in. It needs a live world, which the
// caller provides.
engine::GameObject* Labelled(const std::string& name, const std::string& text) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Text>()->SetText(text);
    return go;
}

TEST(TranslatorStartupTest, WithoutAssetListStaticMembersAreTranslatedAndNoAssetsAreRaised) {
    // The folder is new and empty, so there is no asset list for Init to find.
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::TempDir("translator-empty")));
    translationtest::RegisterFixtureTypes();
    const engine::TypeInfo* statics = engine::TypeRegistry::Find("Tests.Statics");
    // The path goes through the static member "banner" to its "text", so the test covers a value
    // that is reached through another object.
    TranslatorUtils::PackType(statics, "banner.text").Next()->SetValue(engine::Value(std::string("旗帜")));
    TranslatorManager::TranDictionary()["旗帜"] = "Banner";
    InitEvents events;
    TranslatorManager::Init();
    // No "assets" between "loaded" and "end": that event is raised only when there is a list to
    // hand over.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"start", "loaded", "end"}));
    EXPECT_EQ(TranslatorManager::Assets(), nullptr);
    std::string banner;
    ASSERT_TRUE(TranslatorUtils::PackType(statics, "banner.text").Next()->TryGet(banner));
    EXPECT_EQ(banner, "Banner");
    // One processor of each class, in order; a second start-up replaces them.
    ASSERT_EQ(TranslatorManager::AssetTranslators().size(), 3u);
    EXPECT_EQ(TranslatorManager::AssetTranslators()[0]->Type(), engine::TypeOf<engine::GameObject>());
    EXPECT_EQ(TranslatorManager::AssetTranslators()[2]->Type(), engine::TypeOf<engine::DataAsset>());
    ASSERT_EQ(TranslatorManager::Translators().size(), 1u);
    TranslatorManager::Init();
    // If the first start-up's processors had stayed subscribed, the count would be 5: two for each
    // start-up and one for the recorder.
    EXPECT_EQ(TranslatorManager::OnAssetsLoaded().Count(), 3u);  // two processors and the recorder
    // The dictionary is shared by the whole process, so the entry is taken out again for the tests
    // that follow.
    TranslatorManager::TranDictionary().erase("旗帜");
}

// Whatever fails, the end is raised and the first failure reaches the caller as an error.
TEST(TranslatorStartupTest, AFailingSubscriberIsAnErrorForTheCallerAndTheEndIsStillRaised) {
    // Says which of the two subscribers throws and which message the caller must then see. With
    // both failing it is the start's, the earlier one.
    struct Case {
        bool startFails, endFails;
        const char* error;
    };
    const Case cases[] = {{false, true, "end failed"}, {true, false, "start failed"}, {true, true, "start failed"}};
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::TempDir("translator-failing")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Built anew for each case, so `seen` holds the events of one start-up only.
        InitEvents events;
        // Captures the loop's `c` by reference, which is why both subscribers are removed within
        // the same round.
        int start = TranslatorManager::OnTranslatorInitStart().Add([&] {
            if (c.startFails) throw engine::Error("start failed");
        });
        int end = TranslatorManager::OnTranslatorInitEnd().Add([&] {
            if (c.endFails) throw engine::Error("end failed");
        });
        // Stays empty if Init does not throw, which then fails the comparison with the expected
        // message.
        std::string error;
        try {
            TranslatorManager::Init();
        } catch (const engine::Error& e) {
            error = e.what();
        }
        // Removed before the checks, so a throwing subscriber does not reach the Init of the next
        // round.
        TranslatorManager::OnTranslatorInitStart().Remove(start);
        TranslatorManager::OnTranslatorInitEnd().Remove(end);
        EXPECT_EQ(error, c.error);
        // Holds for a failing start too: the failure does not keep the end from being raised.
        EXPECT_EQ(events.seen.back(), "end");
        // The caller can receive only one error, so with two failures the other one goes to the
        // log. A single failure is thrown and not logged as well.
        EXPECT_EQ(tw.Log().Messages(engine::LogLevel::Exception).size(), c.startFails && c.endFails ? 1u : 0u);
        // Keeps the count above per case, as the world and its log serve all three.
        tw.Log().Clear();
    }
}

TEST(TranslatorStartupTest, AssetListTemplatesAreTranslatedInEveryDescendantAndTheirCopies) {
    fs::path assets = murel::test::TempDir("translator-assets");
    // The spaces around the first text and the inactive child are the two points checked below:
    // the lookup ignores surrounding blanks, and objects that are switched off are translated as
    // well.
    murel::test::WriteFile(assets / "Resources" / "Menus" / "Pause.prefab", R"({"objects": [{"name": "Pause",
        "components": [{"type": "Text", "fields": {"text": " 暂停 "}}],
        "children": [{"name": "Hidden", "active": false,
                      "components": [{"type": "Text", "fields": {"text": "继续"}}]}]}]})");
    // The content equals a dictionary key, and the list below names this file before the prefab,
    // so an entry that is not translated must not stop the ones after it.
    murel::test::WriteFile(assets / "Resources" / "Words.txt", "继续");
    murel::test::WriteFile(
        assets / "Resources" / "Translation_Assets.asset",
        R"({"type": "ZoZaraderezu.TranslationAssets", "fields": {"items": [{"asset": "Words"}, {"asset": "Menus/Pause"}]}})");
    murel::test::TestWorld tw(murel::test::AssetsAt(assets));
    engine::InstallEngineData(tw.world());
    // Has to come before Init, which loads the list by the type name written in the asset file.
    RegisterTranslationTypes();
    TranslatorManager::TranDictionary()["暂停"] = "Pause";
    TranslatorManager::TranDictionary()["继续"] = "Resume";
    InitEvents events;
    TranslatorManager::Init();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"start", "loaded", "assets", "end"}));
    ASSERT_NE(TranslatorManager::Assets(), nullptr);
    // Loading after the start-up gives the template with its changed texts, so the translation was
    // made on the loaded resource itself and not on a copy.
    auto* pause = engine::Resources::Load<engine::GameObject>("Menus/Pause");
    ASSERT_NE(pause, nullptr);
    // `true` takes in inactive objects; without it the text of "Hidden" would be missing and the
    // size would be 1.
    auto texts = pause->GetComponentsInChildren<engine::Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    // The key was found without the blanks, and they were put back around the translation.
    EXPECT_EQ(texts[0]->text(), " Pause ");
    EXPECT_EQ(texts[1]->text(), "Resume");
    auto* copy = engine::Instantiate(pause);
    // The copy was made after the translation and nothing translates it again; it simply takes
    // over the template's text.
    EXPECT_EQ(copy->GetComponentsInChildren<engine::Text>(true)[1]->text(), "Resume");
    // The text asset in the list is neither a template nor a data asset: left alone.
    EXPECT_EQ(TranslatorManager::Assets()->Of(engine::TypeOf<engine::GameObject>())->size(), 1u);
    TranslatorManager::TranDictionary().erase("暂停");
    TranslatorManager::TranDictionary().erase("继续");
}

// Supplies a world and two dictionary entries. Other keys used in the tests, such as "三" or "四",
// are left out on purpose to show what happens without a translation.
class TranslateMarkTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        RegisterTranslationTypes();
        auto& t = TranslatorManager::TranDictionary();
        t["一"] = "one";
        t["二"] = "two";
    }
    void TearDown() override {
        // Undoes SetUp, since the dictionary outlives the test and its world.
        TranslatorManager::TranDictionary().erase("一");
        TranslatorManager::TranDictionary().erase("二");
    }
};

TEST_F(TranslateMarkTest, MarkTranslatesItsOwnObjectOnlyAndGoesAway) {
    auto* marked = Labelled("Marked", "一");
    auto* child = Labelled("Child", "一");
    child->transform()->SetParent(marked->transform(), false);
    auto* plain = Labelled("Plain", "一");
    // The mark works while it is being added: the texts are checked before any step of the world.
    // So the text has to be set before the mark is added.
    marked->AddComponent<TranslateMark>();
    EXPECT_EQ(marked->GetComponent<engine::Text>()->text(), "one");
    // The child has the same translatable text, which shows that the mark does not go down the
    // hierarchy.
    EXPECT_EQ(child->GetComponent<engine::Text>()->text(), "一");
    EXPECT_EQ(plain->GetComponent<engine::Text>()->text(), "一");
    // The mark is checked to be gone only after a step, not right after it was added.
    Step();
    EXPECT_EQ(marked->GetComponent<TranslateMark>(), nullptr);

    auto* dd = engine::GameObject::Create("List")->AddComponent<engine::RichDropdown>();
    // Filled before the mark is added, for the same reason as the texts above. The third option
    // has no entry and keeps its text.
    dd->options() = {engine::OptionData("一"), engine::OptionData("二"), engine::OptionData("三")};
    dd->gameObject()->AddComponent<TranslateMark>();
    EXPECT_EQ(dd->options()[0].m_Text, "one");
    EXPECT_EQ(dd->options()[1].m_Text, "two");
    EXPECT_EQ(dd->options()[2].m_Text, "三");
}

TEST_F(TranslateMarkTest, TextsForCodeReportMissingTranslations) {
    std::vector<std::string> failed;
    // The callback writes into the local `failed`, so it has to be removed before the test ends.
    int id = TranslatorManager::AddOnTranslateFailure([&](const std::string& s) { failed.push_back(s); });
    EXPECT_EQ(TranslatorUtils::Translate(" 二"), " two");
    // Blank text comes back as it is and is not reported as missing, as the final list shows.
    EXPECT_EQ(TranslatorUtils::Translate("  "), "  ");
    EXPECT_EQ(TranslatorUtils::Translate("四"), "四");
    TranslatorManager::RemoveOnTranslateFailure(id);
    // Missing as well, but asked after the callback was removed, so it must not turn up in the
    // list.
    EXPECT_EQ(TranslatorUtils::Translate("五"), "五");
    EXPECT_EQ(failed, std::vector<std::string>{"四"});
}

// The game's main menu, started with the configured (Chinese) file in the table.
TEST(MenuSceneTranslationTest, TheMainMenuShowsTheTableLanguage) {
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::AssetsDir()));
    engine::World& world = tw.world();
    engine::InstallEngineData(world);
    RegisterCompressionTypes();
    Fix::AssetCompressor::LoaderAPIWrapper::RegisterStartup(world);
    // Drops what earlier tests may have left, so that the expected texts can come only from this
    // start-up.
    TranslatorManager::TranDictionary().clear();
    // Both start-up registrations have to be made before Boot, which is what runs them.
    TranslatorManager::RegisterStartup(world);
    world.Boot();
    engine::GameObject* play = engine::GameObject::Find("Play");
    ASSERT_NE(play, nullptr);
    engine::GameObject* label = play->transform()->GetChild(0)->gameObject();
    // What the table says, whatever the translator wrote: the labels show it, not the key.
    ASSERT_NE(TranslatorManager::GetString("Play"), "Play");
    // The line above guards this one: if the table had no entry and gave back the key, an
    // untranslated label would pass here.
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), TranslatorManager::GetString("Play"));
    EXPECT_EQ(engine::GameObject::Find("Title")->GetComponent<engine::Text>()->text(),
              TranslatorManager::GetString("MUREL"));
    // Gives the marks the step they need to go away before they are searched for.
    tw.Step();
    EXPECT_EQ(label->GetComponent<TranslateMark>(), nullptr);
    // Panels the menu loads switched off (options, trophies) had their texts done at the load too:
    // no mark is left anywhere, so showing a panel later walks nothing.
    int sleeping = 0;
    // Walks every object of the scene by way of its Transform; `true` includes the inactive ones,
    // which are the point of this check.
    for (engine::GameObject* root : world.ActiveScene()->RootGameObjects())
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true)) {
            EXPECT_EQ(t->gameObject()->GetComponent<TranslateMark>(), nullptr) << t->gameObject()->Name();
            if (!t->gameObject()->activeInHierarchy()) ++sleeping;
        }
    // Without a single inactive object the loop would prove nothing about hidden panels, so that
    // counts as a failure.
    EXPECT_GT(sleeping, 0) << "the menu has no object switched off at load to check";
}

}  // namespace
