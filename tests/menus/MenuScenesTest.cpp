// The game's own main menu scene and the in-game overlay template, read from the assets folder:
// they load without complaint, their menus are wired, and pausing works in the Playground.
#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "input/DesktopControls.h"
#include "input/InputCtrl.h"
#include "input/InputTimer.h"
#include "menus/GameMixer.h"
#include "menus/MainMenuManager.h"
#include "menus/OptionsMenuManager.h"
#include "menus/PauseMenuManager.h"
#include "menus/TrophyAchivementsManager.h"
#include "menus/Brightness.h"
#include "menus/MenuIcons.h"
#include "menus/Language.h"
#include "translation/TranslatorManager.h"
#include "engine/ui/Text.h"
#include <set>
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/Screen.h"
#include "platform/PlatformTypes.h"
#include "translation/TranslationTypes.h"
#include "tests/menus/SaveFixture.h"
#include "world/WorldTypes.h"
#include "engine/view/ApplicationFocus.h"

using namespace menus_test;
using namespace engine;

namespace {
class MenuScenesTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        world().BuildList().clear();
        world().MutableSettings().assetsPath = murel::test::AssetsDir();
        InstallEngineData(world());
        RegisterGraphicsTypes();
        RegisterPhysicsTypes();
        // The main menu's start cut-scene is a story component.
        RegisterWorldTypes();
        AdEvent::RegisterPlatformTypes();
        ZoZaraderezu::RegisterTranslationTypes();
        // Meshes come from their compressed records.
        RegisterCompressionTypes();
        Fix::AssetCompressor::LoaderAPIWrapper::RegisterStartup(world());
        InstallGameMixer(world());
        InputTimer::Instance();
    }
    // Errors other than the missing save of a first start.
    std::vector<std::string> Problems() {
        std::vector<std::string> problems = Errors();
        std::erase(problems, NotFound);
        return problems;
    }
    static void ExpectWired(const OptionsMenuManager& m) {
        EXPECT_TRUE(m.masterSlider && m.musicSlider && m.SFXSlider && m.ambianceSlider && m.sensitivitySlider);
        EXPECT_TRUE(m.invertMouseXAxisToggle && m.invertMouseYAxisToggle && m.vsyncToggle && m.occlusionCullingToggle);
        EXPECT_TRUE(m.qualityDropdown && m.languageDropdown && m.masterMixer && m.tapToSprintAndCrouchToggle &&
                    m.captionsToggle);
    }
};
}  // namespace

TEST_F(MenuScenesTest, TheMainMenuOpensFirstAndPlayLeadsToTheNextScene) {
    BootGame();
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 0);
    EXPECT_TRUE(Problems().empty()) << Problems().front();
    EXPECT_TRUE(tw.Log().Messages(LogLevel::Warning).empty()) << tw.Log().Messages(LogLevel::Warning).front();
    ASSERT_NE(OptionsMenuManager::Instance(), nullptr);
    ExpectWired(*OptionsMenuManager::Instance());
    auto* shelf = world().FindObjectOfType<TrophyAchivementsManager>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->trophysToTunOn.size(), 5u);
    auto* menu = world().FindObjectOfType<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->allAudioSourcesToDampDownWithBackout.size(), 1u);
    EXPECT_EQ(menu->allAudioSourcesToDampDownWithBackout[0]->outputGroupName, "Music");

    // The first start asks for the brightness before the menu shows; Done keeps the chosen value
    // under its own key and opens the main page, and the next start goes straight to the menu.
    EXPECT_EQ(GameObject::Find("Play"), nullptr);
    GameObject* calibration = GameObject::Find("Brightness Page");
    ASSERT_NE(calibration, nullptr);
    GameObject::Find("Calibration Slider")->GetComponent<Slider>()->SetValue(0.75f);
    EXPECT_LT(Screen::displayGamma(), 1.0f) << "the slider shows its brightness at once";
    EXPECT_FALSE(PlayerPrefs::HasKey(brightness::PrefsKey)) << "only Done keeps it";
    GameObject::Find("Done")->GetComponent<Button>()->Press();
    Step();
    EXPECT_FALSE(calibration->activeSelf());
    ASSERT_NE(GameObject::Find("Play"), nullptr);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(brightness::PrefsKey), 0.75f);
    ASSERT_NE(OptionsMenuManager::Instance()->brightnessSlider.Get(), nullptr);
    EXPECT_FLOAT_EQ(OptionsMenuManager::Instance()->brightnessSlider->value(), 0.75f)
        << "the options page shows the brightness just chosen";
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), GameObject::Find("Play")) << "the keyboard focus";

    // Play glides the camera to the cabin's door while the screen darkens: full black after about
    // 1.3 s, the next scene a quarter of a second later; the menu's music fades meanwhile.
    Transform* camera = GameObject::Find("Main Camera")->transform();
    const Vector3 start = camera->Position();
    GameObject::Find("Play")->GetComponent<Button>()->Press();
    Step(60, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 0);
    EXPECT_GT(glm::distance(camera->Position(), start), 2.0f);
    EXPECT_LT(menu->allAudioSourcesToDampDownWithBackout[0]->volume, 0.5f);
    Step(40, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 1);
}

// The keyboard focus follows the page shown: opening the options puts it on their first control,
// and Back puts it on the main page again, so Enter and the arrows go on working without a click
// (the focus stayed on the button of the page just hidden, and Enter pressed nothing).
TEST_F(MenuScenesTest, TheKeyboardFocusMovesToThePageShown) {
    BootGame();
    Step();
    GameObject::Find("Done")->GetComponent<Button>()->Press();
    Step();
    auto focus = [] { return EventSystem::current()->currentSelectedGameObject(); };
    GameObject* options = GameObject::Find("Options");
    ASSERT_NE(options, nullptr);
    options->GetComponent<Button>()->Press();
    Step();
    ASSERT_FALSE(options->activeInHierarchy()) << "the options page did not replace the main page";
    ASSERT_NE(focus(), nullptr);
    EXPECT_EQ(focus(), GameObject::Find("Master Volume"));
    GameObject::Find("Back")->GetComponent<Button>()->Press();
    Step();
    ASSERT_TRUE(options->activeInHierarchy());
    EXPECT_EQ(focus(), GameObject::Find("Play"));

    // The same through the pause menu's options: their first control, then Resume again.
    CreateDesktopControls(world().DontDestroyOnLoadScene());
    world().LoadSceneNow(world().BuildIndexOf("Playground"));
    Step();
    PauseMenuManager::Instance()->ActivatePauseMenu();
    Step();
    GameObject* pauseOptions = GameObject::Find("Options");
    ASSERT_NE(pauseOptions, nullptr);
    pauseOptions->GetComponent<Button>()->Press();
    Step();
    ASSERT_FALSE(pauseOptions->activeInHierarchy());
    EXPECT_EQ(focus(), GameObject::Find("Master Volume"));
    GameObject::Find("Back")->GetComponent<Button>()->Press();
    Step();
    EXPECT_EQ(focus(), GameObject::Find("Resume"));
}

TEST_F(MenuScenesTest, ThePlaygroundPausesThroughTheOverlayTemplate) {
    BootGame();
    CreateDesktopControls(world().DontDestroyOnLoadScene());
    world().LoadSceneNow(world().BuildIndexOf("Playground"));
    tw.Log().Clear();
    Step();
    EXPECT_TRUE(Problems().empty()) << Problems().front();
    PauseMenuManager* pause = PauseMenuManager::Instance();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mainMenuSceneIndex, 0);
    ExpectWired(*OptionsMenuManager::Instance());
    InputBase* jump = nullptr;
    InputCtrl::TryFind("Jump", jump);
    EXPECT_EQ(jump->gameObject()->transform()->Parent()->gameObject()->Name(), "DesktopControls")
        << "without a touch screen only the desktop set posts";
    EXPECT_TRUE(Problems().empty()) << "no key posted twice: " << Problems().front();

    // The window losing focus pauses; getting it back leaves the game paused.
    engine::ApplicationFocus::SetFocused(false);
    EXPECT_TRUE(pause->isActive);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    engine::ApplicationFocus::SetFocused(true);
    EXPECT_TRUE(pause->isActive);
    world().SetKey(KeyCode::Escape, true);
    Step();
    world().SetKey(KeyCode::Escape, false);
    EXPECT_FALSE(pause->isActive) << "Pause resumes";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Step();
    world().SetKey(KeyCode::Escape, true);
    Step();
    world().SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(pause->isActive);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // With a pad: Resume has the focus, and South resumes without jumping; Start pauses, East
    // (the way back) resumes.
    auto tap = [&](KeyCode k) {
        world().SetKey(k, true);
        Step();
        world().SetKey(k, false);
        Step();
    };
    world().SetKey(KeyCode::PadSouth, true);
    Step();
    EXPECT_FALSE(pause->isActive) << "South pressed the focused Resume";
    Step();
    EXPECT_FALSE(InputCtrl::GetButton("Jump")) << "the press was the menu's";
    world().SetKey(KeyCode::PadSouth, false);
    Step();
    tap(KeyCode::PadStart);
    ASSERT_TRUE(pause->isActive);
    tap(KeyCode::PadEast);
    EXPECT_FALSE(pause->isActive) << "East is the pause menu's way back";
    tap(KeyCode::PadStart);
    ASSERT_TRUE(pause->isActive);
    GameObject::Find("Main Menu")->GetComponent<Button>()->Press();
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// The trophy shelf of the main menu: a slot shows a padlock until its milestone is saved, then
// the trophy with its own mark alone.
TEST_F(MenuScenesTest, AnEarnedTrophyShowsItsOwnMarkInsteadOfThePadlock) {
    BootGame();
    Step();
    auto* shelf = world().FindObjectOfType<TrophyAchivementsManager>();
    ASSERT_NE(shelf, nullptr);
    Holder().nukedEnding = Holder().scarecrow = true;
    shelf->recalculateTrophys = true;
    Step();
    // The shelf's page opens.
    shelf->trophysToTunOn[0]->transform()->Parent()->Parent()->gameObject()->SetActive(true);
    const bool earned[] = {true, false, false, true, false};
    std::set<std::string> marks;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Transform* trophy = shelf->trophysToTunOn[i]->transform();
        Transform* slot = trophy->Parent();
        GameObject* locked = slot->Find("Locked")->gameObject();
        EXPECT_EQ(trophy->gameObject()->activeSelf(), earned[i]);
        EXPECT_EQ(locked->activeSelf(), !earned[i]) << "the padlock shows only while the trophy is not earned";
        auto* mark = trophy->Find("Mark")->gameObject()->GetComponent<MenuIcon>();
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(MenuIcon::Shape(mark->icon).empty()) << mark->icon;
        marks.insert(mark->icon);
    }
    EXPECT_EQ(marks.size(), 5u) << "each trophy has a mark of its own";
}

// The language list of the main menu: choosing Chinese makes the menu again in Chinese with its
// options still open, and choosing English brings the texts as written back.
TEST_F(MenuScenesTest, ChoosingALanguageShowsTheMenuInItAtOnceWithTheOptionsOpen) {
    language::Apply(language::English);
    ZoZaraderezu::TranslatorManager::RegisterStartup(world());
    BootGame();
    Step();
    auto title = [] {
        GameObject* canvas = GameObject::Find("Menu Canvas");
        Transform* t = canvas ? canvas->transform()->Find("Options Page/Title") : nullptr;
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject()->GetComponent<Text>()->text()
                                                         : std::string("(the options page is closed)");
    };
    ASSERT_NE(OptionsMenuManager::Instance(), nullptr);
    for (auto [index, shown] : {std::pair{language::Chinese, "选项"}, std::pair{language::English, "OPTIONS"}}) {
        OptionsMenuManager::Instance()->languageDropdown->SetValue(index);
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(title(), shown);
        EXPECT_EQ(DataToSave::Instance()->playerChosenLanguage, index);
        EXPECT_EQ(OptionsMenuManager::Instance()->languageDropdown->value(), index);
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}
