// The options menu driven through its real widgets, on a scene with a settings holder, a mixer,
// a main camera and (optionally) the player's look settings.
#include <cmath>
#include <limits>

#include "engine/data/SceneFile.h"
#include "engine/reflect/Type.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/QualitySettings.h"
#include "menus/GameMixer.h"
#include "menus/Language.h"
#include "menus/OptionsMenuManager.h"
#include "player/PlayerStatsManager.h"
#include "translation/TranslatorManager.h"
#include "tests/menus/SaveFixture.h"

using namespace menus_test;
using namespace engine;

namespace {

// Each scene load runs AddHolder through the build list, so the menu and its widgets are built
// anew each time. Tests drive them with SetValue or SetIsOn and then look at the holder, the
// mixer, the engine settings, the player and the save.
class OptionsMenuTest : public SaveTest {
protected:
    // Read while a scene is being built, so a test has to set it before Open or before loading
    // another scene; the same goes for sceneLanguage.
    bool withPlayer = true;
    int sceneLanguage = 1;  // the language list's selection as the scene gives it

    // The object's name is also the key by which tests fetch the widget again with
    // GameObject::Find, so renaming one here means renaming it there.
    template <typename T>
    static T* Widget(Scene& scene, const char* name) {
        GameObject* go = GameObject::Create(name, &scene);
        RectTransform::Of(go);
        return go->AddComponent<T>();
    }

    // The base class adds the settings holder first. Both scenes of the build list use this
    // builder, so loading index 1 gives a complete second menu and stands for reopening the
    // screen.
    void AddHolder(Scene& scene) override {
        SaveTest::AddHolder(scene);
        GameObject::Create("EventSystem", &scene)->AddComponent<EventSystem>();
        GameObject* cam = GameObject::Create("Camera", &scene);
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        if (withPlayer) GameObject::Create("Player", &scene)->AddComponent<PlayerStatsManager>();

        // The menu's object starts inactive so that its references are set before it wakes.
        GameObject* go = GameObject::Create("Options", &scene);
        go->SetActive(false);
        auto* m = go->AddComponent<OptionsMenuManager>();
        m->masterMixer = mixer.get();
        m->musicSlider = Widget<Slider>(scene, "Music");
        m->SFXSlider = Widget<Slider>(scene, "SFX");
        m->ambianceSlider = Widget<Slider>(scene, "Ambiance");
        m->masterSlider = Widget<Slider>(scene, "Master");
        m->sensitivitySlider = Widget<Slider>(scene, "Sensitivity");
        // The upper end of the range that the saved-sensitivity test relies on: a saved 9 is
        // expected to come out as 5.
        m->sensitivitySlider->SetMaxValue(5);
        m->invertMouseXAxisToggle = Widget<Toggle>(scene, "InvertX");
        m->invertMouseYAxisToggle = Widget<Toggle>(scene, "InvertY");
        m->vsyncToggle = Widget<Toggle>(scene, "VSync");
        m->occlusionCullingToggle = Widget<Toggle>(scene, "Occlusion");
        // All four start off without telling any listener, so a switch found on after opening got
        // that state from the stored settings.
        for (auto* t : {m->invertMouseXAxisToggle.Get(), m->invertMouseYAxisToggle.Get(), m->vsyncToggle.Get(),
                        m->occlusionCullingToggle.Get()})
            t->SetIsOnWithoutNotify(false);
        m->qualityDropdown = Widget<Dropdown>(scene, "Quality");
        // One entry more than the engine has levels, to reach the index that must be ignored.
        std::vector<std::string> levels = QualitySettings::names();
        // `levels` is a local copy, so the engine's own names stay as they are. The added entry's
        // index equals names().size(), one past the last valid level.
        levels.push_back("Beyond");
        m->qualityDropdown->AddOptions(levels);
        m->languageDropdown = Widget<Dropdown>(scene, "Language");
        m->languageDropdown->AddOptions({"English", "Español", "Français", "Deutsch"});
        // Set without notifying, so the scene's selection does not count as a choice by the
        // player.
        m->languageDropdown->SetValueWithoutNotify(sceneLanguage);
        m->firstSelectedButtonOnStart = m->musicSlider->gameObject();
        m->allOptionsBrackgrounds = {GameObject::Create("PageA", &scene), GameObject::Create("PageB", &scene)};
        go->SetActive(true);
    }

    OptionsMenuManager& Menu() { return *OptionsMenuManager::Instance(); }
    // Reads the record back through SaveSystem, so it shows what was written and not what the
    // holder has in memory. If nothing loads, the test is marked as failed and the default record
    // is returned, so callers need not handle an empty result. Messages logged before the call are
    // gone afterwards.
    PlayerData Stored() {
        tw.Log().Clear();
        auto record = SaveSystem::LoadPlayer();
        EXPECT_TRUE(record.has_value());
        return record ? *record : SaveSystem::Deserialize(RecordBytes()).value();
    }
    // Boots, runs the first frame and forgets the saves that setting up the screen made.
    void Open() {
        BootGame();
        Step();
        saveWrites = 0;
    }
};

}  // namespace

// Moving a slider must store decibels in the holder, set the same number on the mixer and write
// the save once. The level is 20*log10(value), and only the master slider's value is first
// multiplied by masterVolumeMultiplier.
TEST_F(OptionsMenuTest, VolumeSlidersStoreDecibelsSetTheMixerAndSaveOnce) {
    Open();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* slider;
        float multiplier;
        float value;
        const char* parameter;
        // A pointer to member, so that one loop can read a different field of the holder for each
        // slider.
        float DataToSave::*member;
        float decibels;
    };
    // Music at 0.5 gives 20*log10(0.5) = -6.0206 although the multiplier is 1.25, so it is not
    // applied there. Master at 1.0 gives 20*log10(1.25) = 1.9382, and 0.25 with multiplier 2 gives
    // 20*log10(0.5) again. A slider at 0 gives the logarithm of zero, minus infinity.
    const Case cases[] = {
        {"Music", 1.25f, 0.5f, "MusicVolume", &DataToSave::musicVolume, -6.0206f},
        {"SFX", 1.25f, 0.1f, "SFXVolume", &DataToSave::sfxVolume, -20.0f},
        {"Ambiance", 1.25f, 0.0f, "AmbianceVolume", &DataToSave::ambianceVolume, -inf},
        // The screen opened at 0.8 (0 dB): move away first so that 0.8 is a change.
        {"Master", 1.25f, 1.0f, "MasterVolume", &DataToSave::masterVolume, 1.9382f},
        {"Master", 1.25f, 0.8f, "MasterVolume", &DataToSave::masterVolume, 0.0f},
        {"Master", 2.0f, 0.25f, "MasterVolume", &DataToSave::masterVolume, -6.0206f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slider << " at " << c.value << " x" << c.multiplier);
        // Has to be set before the slider moves, because the decibels are worked out when the
        // value changes.
        Menu().masterVolumeMultiplier = c.multiplier;
        auto* slider = GameObject::Find(c.slider)->GetComponent<Slider>();
        // Reset for each case, so the count covers this one SetValue.
        saveWrites = 0;
        slider->SetValue(c.value);
        EXPECT_EQ(saveWrites, 1) << "one save, from ChangedVolume";
        float stored = Holder().*(c.member);
        float applied = Param(c.parameter);
        // The difference of two equal infinities is not a number, so a tolerance cannot judge this
        // case and the values are compared exactly.
        if (std::isinf(c.decibels)) {
            EXPECT_EQ(stored, c.decibels);
            EXPECT_EQ(applied, c.decibels);
        } else {
            EXPECT_NEAR(stored, c.decibels, 1e-3);
            EXPECT_NEAR(applied, c.decibels, 1e-3);
        }
    }
}

// The way back is 10^(dB/20), divided by the multiplier for the master slider: 0 dB gives 1/1.25 =
// 0.8, -6.0206 dB gives 0.5 and minus infinity gives 0. The SFX slider is not touched, so its
// default of 0 dB shows as 1.
TEST_F(OptionsMenuTest, ReopeningTheScreenShowsTheSavedVolumesThroughTheInverseMapping) {
    Open();
    GameObject::Find("Master")->GetComponent<Slider>()->SetValue(0.8f);
    GameObject::Find("Music")->GetComponent<Slider>()->SetValue(0.5f);
    GameObject::Find("Ambiance")->GetComponent<Slider>()->SetValue(0.0f);
    PlayerData saved = Stored();
    EXPECT_NEAR(saved.masterVolume, 0.0f, 1e-5);
    EXPECT_NEAR(saved.musicVolume, -6.0206f, 1e-3);
    EXPECT_EQ(saved.ambianceVolume, -std::numeric_limits<float>::infinity()) << "minus infinity is saved as such";

    // Kept only to compare addresses; the object it points to is gone after the load.
    OptionsMenuManager* before = &Menu();
    world().LoadSceneNow(1);
    Step();
    ASSERT_NE(&Menu(), before) << "the instance is looked up again once the old one is gone";
    EXPECT_NEAR(Menu().masterSlider->value(), 0.8f, 1e-5);
    EXPECT_NEAR(Menu().musicSlider->value(), 0.5f, 1e-5);
    EXPECT_EQ(Menu().ambianceSlider->value(), 0.0f);
    EXPECT_NEAR(Menu().SFXSlider->value(), 1.0f, 1e-6) << "0 dB shows a full slider";
}

// The planted values differ from the defaults, so finding them in the engine, the widgets or the
// player proves that they came from the file. The inverted Y axis and the volumes are not planted
// and must show their defaults.
TEST_F(OptionsMenuTest, TheHolderPushesTheSaveIntoEngineControlsAndPlayer) {
    PlantSave(RecordBytes({{"vsync", Value(false)},
                           {"occlusionCulling", Value(false)},
                           {"qualityIndex", Value(4)},
                           {"sensitivity", Value(1.5f)},
                           {"invertMouseXAxis", Value(true)},
                           {"playerChosenLanguage", Value(3)}}));
    Open();
    OptionsMenuManager& m = Menu();
    // The saved switch becomes a count: false gives 0, and true gives 1.
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_FALSE(Camera::main()->useOcclusionCulling);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_FALSE(m.vsyncToggle->isOn());
    EXPECT_FALSE(m.occlusionCullingToggle->isOn());
    EXPECT_EQ(m.qualityDropdown->value(), 4);
    EXPECT_FLOAT_EQ(m.sensitivitySlider->value(), 1.5f);
    EXPECT_TRUE(m.invertMouseXAxisToggle->isOn());
    EXPECT_FALSE(m.invertMouseYAxisToggle->isOn());
    // A stored choice is shown as it is, even index 3, which names no language. The default -1
    // would show the language in use instead.
    EXPECT_EQ(m.languageDropdown->value(), 3);
    EXPECT_FLOAT_EQ(PlayerStatsManager::Instance()->sensitivity, 1.5f);
    EXPECT_TRUE(PlayerStatsManager::Instance()->invertMouseXAxis);
    EXPECT_NEAR(m.masterSlider->value(), 0.8f, 1e-5);
    EXPECT_TRUE(Exceptions().empty());
}

// A saved sensitivity reaches the slider, the holder and the player only as a number within the
// slider's range (0..5 here); anything else used to make the menu and the slider call each other
// without end.
TEST_F(OptionsMenuTest, ASavedSensitivityIsShownWithinTheSlidersRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float saved;
        float applied;
    };
    // A value that is not finite falls back to the default 0.2, while a finite one is clamped: 9
    // becomes 5, -1 becomes 0, and 1.5 passes unchanged.
    const Case cases[] = {{nan, 0.2f}, {inf, 0.2f}, {-inf, 0.2f}, {9.0f, 5.0f}, {-1.0f, 0.0f}, {1.5f, 1.5f}};
    // One boot serves all cases. Each case plants its record first and then loads the scene, since
    // the saved value is picked up during the load.
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        PlantSave(RecordBytes({{"sensitivity", Value(c.saved)}}));
        world().LoadSceneNow(1);
        Step();
        EXPECT_FLOAT_EQ(Menu().sensitivitySlider->value(), c.applied);
        EXPECT_FLOAT_EQ(Holder().sensitivity, c.applied);
        EXPECT_FLOAT_EQ(PlayerStatsManager::Instance()->sensitivity, c.applied);
        EXPECT_FLOAT_EQ(Stored().sensitivity, c.applied) << "what is saved back is the applied value";
    }
}

// Two states are told apart here: -1 in the holder means that the player has not chosen, and any
// other number is a choice that is kept across scene loads.
TEST_F(OptionsMenuTest, AChosenLanguageIsStoredAndShownAndAnUnchosenOneShowsTheLanguageInUse) {
    // The current language belongs to the process and not to the scene, so the test fixes it
    // before opening and puts English back at the end for the tests that follow.
    language::Apply(language::English);
    sceneLanguage = 2;
    Open();
    EXPECT_EQ(Menu().languageDropdown->value(), language::English) << "the list shows the language in use";
    EXPECT_EQ(Holder().playerChosenLanguage, -1) << "showing it does not choose it";
    // Open has set the counter to zero, so this shows that filling in the list caused no save
    // after the first frame.
    EXPECT_EQ(saveWrites, 0);

    // Remembered to show that a change in the language list leaves the other dropdown's setting
    // alone.
    int quality = QualitySettings::GetQualityLevel();
    // SetValue notifies, so this takes the same path as a player's choice: the holder stores it,
    // the save is written once, and both the language and the translator switch.
    Menu().languageDropdown->SetValue(language::Chinese);
    EXPECT_EQ(saveWrites, 1);
    EXPECT_EQ(Stored().playerChosenLanguage, language::Chinese);
    EXPECT_EQ(language::Current(), language::Chinese);
    EXPECT_EQ(ZoZaraderezu::TranslatorManager::Language(), ZoZaraderezu::LanguageFileType::Chinese);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), quality);

    world().LoadSceneNow(1);
    Step();
    EXPECT_EQ(Menu().languageDropdown->value(), language::Chinese);
    // An entry that names no language is stored as before and changes nothing shown.
    Menu().languageDropdown->SetValue(3);
    EXPECT_EQ(Stored().playerChosenLanguage, 3);
    EXPECT_EQ(language::Current(), language::Chinese);
    language::Apply(language::English);
}

// Until the player chooses, the locale decides: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty; "zh..." is Chinese, anything else English. The browser build's LANG is the
// browser's first language in this form ("zh_CN.UTF-8"; "C.UTF-8" when it names none).
TEST(LanguageTest, TheFirstLocaleVariableSetChoosesTheLanguage) {
    // nullptr stands for a variable that is not set and "" for one that is set but empty; both
    // pass the decision to the next variable. In the row with an English LC_ALL and two Chinese
    // values after it, the first one decides and the result is English.
    struct Row {
        const char *lcAll, *lcMessages, *lang;
        int expected;
    } rows[] = {
        {nullptr, nullptr, nullptr, language::English},
        {nullptr, nullptr, "C.UTF-8", language::English},
        {nullptr, nullptr, "zh_CN.UTF-8", language::Chinese},
        {nullptr, nullptr, "zh_TW.UTF-8", language::Chinese},
        {nullptr, nullptr, "en_GB.UTF-8", language::English},
        {"", "", "zh_CN.UTF-8", language::Chinese},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", language::Chinese},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", language::English},
        {"zh_CN.UTF-8", "en_US.UTF-8", nullptr, language::Chinese},
    };
    // A null pointer must not be streamed as text, so the message prints "-" for a variable that
    // is not set.
    for (const Row& r : rows)
        EXPECT_EQ(language::FromLocale(r.lcAll, r.lcMessages, r.lang), r.expected)
            << (r.lcAll ? r.lcAll : "-") << " " << (r.lcMessages ? r.lcMessages : "-") << " "
            << (r.lang ? r.lang : "-");
}

// Valid indexes run from 0 to levels - 1. The index equal to levels must change neither the engine
// nor the holder and must not cause a save.
TEST_F(OptionsMenuTest, AQualityIndexAtTheNumberOfLevelsIsIgnored) {
    Open();
    const int levels = static_cast<int>(QualitySettings::names().size());
    OptionsMenuManager& m = Menu();
    // Moves to the last valid level first, so that the later checks have a known value to find
    // unchanged.
    m.qualityDropdown->SetValue(levels - 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), levels - 1);
    EXPECT_EQ(Stored().qualityIndex, levels - 1);

    saveWrites = 0;
    // As the holder calls it (a save from elsewhere), and as the list's extra entry does.
    const MethodInfo* set = TypeRegistry::Find("OptionsMenuManager")->FindMethod("SetQualityLevel", 1);
    // Looked up by name and argument count, so renaming SetQualityLevel or changing its parameters
    // fails here and not at compile time.
    ASSERT_NE(set, nullptr);
    set->Invoke(engine::Instance::Of(&m), Value(levels));
    EXPECT_EQ(m.qualityDropdown->value(), levels - 1) << "the list keeps its value";
    // Same index, but now coming from the widget, which can reach it because of the extra entry.
    m.qualityDropdown->SetValue(levels);
    EXPECT_EQ(saveWrites, 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), levels - 1);
    EXPECT_EQ(Holder().qualityIndex, levels - 1);
}

// Each control must reach both the save and the object that uses it: the engine for vertical sync,
// the main camera for occlusion culling, the player for the look settings.
TEST_F(OptionsMenuTest, SwitchesAndSensitivityStoreSaveAndReachThePlayer) {
    Open();
    OptionsMenuManager& m = Menu();
    // Vertical sync is on by default, so starting with false makes each of the three steps a real
    // change. The loop ends with it off, which is what the saved record is checked for below.
    for (bool on : {false, true, false}) {
        saveWrites = 0;
        m.vsyncToggle->SetIsOn(on);
        EXPECT_EQ(QualitySettings::vSyncCount(), on ? 1 : 0);
        // At least one save is required and not an exact number, unlike the volume sliders.
        EXPECT_GE(saveWrites, 1) << "switching vertical sync saves";
    }
    m.occlusionCullingToggle->SetIsOn(true);
    EXPECT_TRUE(Camera::main()->useOcclusionCulling);
    m.invertMouseYAxisToggle->SetIsOn(true);
    m.sensitivitySlider->SetValue(3.0f);
    PlayerData saved = Stored();
    EXPECT_FALSE(saved.vsync);
    EXPECT_TRUE(saved.occlusionCulling);
    EXPECT_TRUE(saved.invertMouseYAxis);
    EXPECT_FLOAT_EQ(saved.sensitivity, 3.0f);
    EXPECT_TRUE(PlayerStatsManager::Instance()->invertMouseYAxis);
    EXPECT_FLOAT_EQ(PlayerStatsManager::Instance()->sensitivity, 3.0f);
}

// The holder and the save must take the look settings even when no PlayerStatsManager exists to
// receive them.
TEST_F(OptionsMenuTest, WithoutAPlayerLookSettingsAreOnlyStored) {
    withPlayer = false;
    Open();
    Menu().invertMouseXAxisToggle->SetIsOn(true);
    Menu().sensitivitySlider->SetValue(2.0f);
    EXPECT_EQ(PlayerStatsManager::Instance(), nullptr);
    EXPECT_TRUE(Stored().invertMouseXAxis);
    EXPECT_FLOAT_EQ(Holder().sensitivity, 2.0f);
    EXPECT_TRUE(Exceptions().empty());
}

// The menu's first control is the Music slider's object. When the selection is lost, a single
// frame must be enough to bring it back, so that keyboard or gamepad focus is not stuck on
// nothing.
TEST_F(OptionsMenuTest, FocusReturnsToTheFirstControlAndBackgroundsTurnOff) {
    Open();
    EventSystem* events = EventSystem::current();
    EXPECT_EQ(events->currentSelectedGameObject(), GameObject::Find("Music"));
    events->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(events->currentSelectedGameObject(), GameObject::Find("Music"));

    Menu().TurnOffAllOptionsBackgrounds();
    for (auto& page : Menu().allOptionsBrackgrounds) EXPECT_FALSE(page->activeSelf()) << page->Name();
}

// No save is planted, so the file must come from the defaults. The comparison covers every byte,
// so a volume that came back from its slider even slightly off 0 dB would fail it.
TEST_F(OptionsMenuTest, AFirstStartSavesTheDefaultsThroughTheScreen) {
    Open();
    EXPECT_EQ(SavedBytes(), RecordBytes()) << "the pushes and the shown values save the defaults unchanged";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Menu().qualityDropdown->value(), 2);
    EXPECT_TRUE(Menu().vsyncToggle->isOn());
    EXPECT_TRUE(Menu().occlusionCullingToggle->isOn());
    EXPECT_FLOAT_EQ(Menu().sensitivitySlider->value(), 0.2f);
}

// The game's code-made mixer reaches holders and menus that the scene left without one.
class GameMixerTest : public OptionsMenuTest {
protected:
    // The base class has already built and woken everything with the fixture's mixer, so the
    // references are cleared afterwards. Looking at root objects is enough because the holder and
    // the menu are created without a parent.
    void AddHolder(Scene& scene) override {
        OptionsMenuTest::AddHolder(scene);
        for (GameObject* root : scene.RootGameObjects()) {
            if (auto* h = root->GetComponent<DataToSave>()) h->masterMixer = nullptr;
            if (auto* m = root->GetComponent<OptionsMenuManager>()) m->masterMixer = nullptr;
        }
    }
};

TEST_F(GameMixerTest, TheGameMixerIsHandedToHoldersAndMenusWithoutOne) {
    PlantSave(RecordBytes({{"musicVolume", Value(-12.0f)}}));
    // Installed before Open, so that it is already there when the first scene's objects need a
    // mixer.
    AudioMixer* game = InstallGameMixer(world());
    Open();
    ASSERT_EQ(Holder().masterMixer.Get(), game);
    ASSERT_EQ(Menu().masterMixer.Get(), game);
    float music = 0;
    ASSERT_TRUE(game->GetFloat("MusicVolume", music));
    EXPECT_NEAR(music, -12.0f, 1e-4) << "the holder's volumes reach it before the first frame";
    // -12 dB is a linear gain of 10^(-12/20), about 0.251.
    EXPECT_NEAR(game->FindGroup("Music")->Gain(), DecibelsToLinear(-12.0f), 1e-5) << "the group follows its parameter";
    // 0.4 times the multiplier 1.25 is 0.5, hence -6.0206 dB on the game's mixer.
    GameObject::Find("Master")->GetComponent<Slider>()->SetValue(0.4f);
    float master = 0;
    ASSERT_TRUE(game->GetFloat("MasterVolume", master));
    EXPECT_NEAR(master, -6.0206f, 1e-3);
    EXPECT_TRUE(tw.Log().Messages(LogLevel::Warning).empty()) << "no holder without a mixer";
}

// The game's options scene, read from the assets folder by the real scene reader.
class OptionsSceneTest : public SaveTest {};

TEST_F(OptionsSceneTest, TheOptionsSceneWiresEveryControlAndTheGameMixer) {
    // Drops the two scenes the fixture builds in code, so that the scene found by name below is
    // the one from the assets.
    world().BuildList().clear();
    world().MutableSettings().assetsPath = murel::test::AssetsDir();
    InstallEngineData(world());
    AudioMixer* game = InstallGameMixer(world());
    BootGame();
    // -1 means not found, which the assertion below catches before the index is used.
    int index = -1;
    for (std::size_t i = 0; i < world().BuildList().size(); ++i)
        if (world().BuildList()[i].name == "Options") index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "the build list names the options scene";
    // Messages from the boot are dropped, so the checks below judge the loading of this scene
    // alone.
    tw.Log().Clear();
    world().LoadSceneNow(index);
    Step();
    std::vector<std::string> problems = Errors();
    // No save was planted, so the message that the file is missing is expected; any other error
    // still counts.
    std::erase(problems, NotFound);
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(tw.Log().Messages(LogLevel::Warning).empty());

    OptionsMenuManager* m = OptionsMenuManager::Instance();
    ASSERT_NE(m, nullptr);
    // These are assertions and not expectations because the pointers are followed right after.
    ASSERT_TRUE(m->masterSlider && m->musicSlider && m->SFXSlider && m->ambianceSlider && m->sensitivitySlider);
    ASSERT_TRUE(m->invertMouseXAxisToggle && m->invertMouseYAxisToggle && m->vsyncToggle && m->occlusionCullingToggle);
    ASSERT_TRUE(m->qualityDropdown && m->languageDropdown && m->firstSelectedButtonOnStart);
    EXPECT_EQ(m->masterMixer.Get(), game);
    EXPECT_EQ(DataToSave::Instance()->masterMixer.Get(), game);
    EXPECT_NEAR(m->masterSlider->value(), 0.8f, 1e-5);
    // The real list offers exactly the engine's levels, without the extra entry that the fixture
    // adds.
    EXPECT_EQ(m->qualityDropdown->options().size(), QualitySettings::names().size());
    EXPECT_EQ(m->qualityDropdown->value(), 2);

    m->musicSlider->SetValue(0.5f);
    m->languageDropdown->SetValue(1);
    float music = 0;
    ASSERT_TRUE(game->GetFloat("MusicVolume", music));
    EXPECT_NEAR(music, -6.0206f, 1e-3);
    auto saved = SaveSystem::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->playerChosenLanguage, 1);
}
