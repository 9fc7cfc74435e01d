// The pause menu, the main menu's black-out and the trophy shelf, on scenes built in code: the
// main menu ("MenuScene", build index 0) and a level with a settings holder, a pause menu and
// sounds.
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "input/Cursor.h"
#include "input/DesktopControls.h"
#include "input/InputTimer.h"
#include "menus/MainMenuManager.h"
#include "menus/PauseMenuManager.h"
#include "menus/TrophyAchivementsManager.h"
#include "tests/menus/SaveFixture.h"

using namespace menus_test;
using namespace engine;

namespace {

// Fixture for a two-entry build list, "MenuScene" at index 0 and "Level" at index 1, with both
// scenes made by callbacks instead of read from disk. A test may change the list first, then calls
// OpenLevel, and from there uses Pause() and Sound() to reach the objects that BuildLevel made.
class PauseMenuTest : public SaveTest {
protected:
    // The list is cleared first because the tests rely on positions: OpenLevel loads index 1, and
    // the pause menu is expected to find the main menu at index 0.
    void SetUp() override {
        SaveTest::SetUp();
        world().BuildList().clear();
        world().BuildList().push_back(
            {"MenuScene", "Assets/Scenes/MenuScene.scene", [](Scene& s) { GameObject::Create("Title", &s); }});
        world().BuildList().push_back({"Level", "Assets/Scenes/Level.scene", [this](Scene& s) { BuildLevel(s); }});
        InputTimer::Instance();
        // Sounds play (and pause) only on a device: the loopback one renders into memory.
        auto device = OpenOpenAlDevice(true);
        // The skip returns from SetUp at once, so the device and the clip below are never set up,
        // and GoogleTest does not run the test body.
        if (!device) GTEST_SKIP() << "this OpenAL has no loopback device, and these tests hear the pause";
        AudioSystem::Of(world()).UseDevice(std::move(device));
        // 48000 samples at 48000 Hz make one second of sound. The sources in BuildLevel loop it,
        // so a sound found silent was stopped by the menu and did not simply run out.
        clip = AudioClip::Create("Hum", std::vector<float>(48000, 0.1f), 1, 48000);
    }
    AudioClip* clip = nullptr;
    // Builds the level each time it is loaded, so a reload makes a new manager and new sounds. The
    // pause object stays inactive until its holder and two pages are assigned, so that the manager
    // finds them in place when it is switched on.
    void BuildLevel(Scene& scene) {
        AddHolder(scene);
        GameObject* go = GameObject::Create("Pause", &scene);
        go->SetActive(false);
        auto* pause = go->AddComponent<PauseMenuManager>();
        pause->pauseMenuHolder = GameObject::Create("Holder", &scene);
        pause->pauseMenuHolder->SetActive(false);
        pause->pauseMenuMain = GameObject::Create("Main Page", &scene);
        pause->optionsMenu = GameObject::Create("Options Page", &scene);
        go->SetActive(true);
        // Both sources are started, then Wind's object is switched off. That leaves one sound for
        // the pause to stop and one that is inactive while the menu opens.
        for (const char* name : {"Music", "Wind"}) {
            auto* source = GameObject::Create(name, &scene)->AddComponent<AudioSource>();
            source->loop = true;
            source->clip = clip;
            source->Play();
            if (std::string(name) == "Wind") source->gameObject()->SetActive(false);
        }
    }
    // Opens the level (with the desktop control set posting "Pause" from Escape).
    void OpenLevel() {
        // The game boots into index 0 first. The controls go into the scene that survives loading,
        // so they are still there after the level replaces the menu. The write counter is reset
        // last, so that the tests count only saves made after the level has opened.
        BootGame();
        CreateDesktopControls(world().DontDestroyOnLoadScene());
        world().LoadSceneNow(1);
        Step();
        saveWrites = 0;
    }
    // Holds the key for exactly one frame. The release is set without a further step, so the next
    // frame a test runs is the first to see the key up.
    void PressEscape() {
        world().SetKey(KeyCode::Escape, true);
        Step();
        world().SetKey(KeyCode::Escape, false);
    }
    // Asks for the instance on every call, so after a reload it gives the new level's manager. It
    // needs a loaded level, since the pointer is dereferenced unchecked.
    PauseMenuManager& Pause() { return *PauseMenuManager::Instance(); }
    AudioSource& Sound(const char* name) {
        // Passing true includes inactive objects, without which Wind could not be found while it
        // is switched off.
        for (auto* s : world().FindObjectsOfType<AudioSource>(true))
            if (s->gameObject()->Name() == name) return *s;
        // A wrong name fails the test with that name instead of handing back a null reference.
        throw std::runtime_error(name);
    }
};

}  // namespace

TEST_F(PauseMenuTest, PauseOpensAndClosesTheMenuAroundStoppedTimeAndSounds) {
    OpenLevel();
    ASSERT_TRUE(Sound("Music").isPlaying());
    EXPECT_EQ(Pause().mainMenuSceneIndex, 0);
    // The pages are left as if the options had been open, so the checks below prove that opening
    // the menu resets them and not that they merely started right.
    Pause().optionsMenu->SetActive(true);
    Pause().pauseMenuMain->SetActive(false);

    PressEscape();
    EXPECT_TRUE(Pause().isActive);
    EXPECT_TRUE(Pause().pauseMenuHolder->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Confined);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_TRUE(Pause().pauseMenuMain->activeSelf()) << "the main page comes back";
    EXPECT_FALSE(Pause().optionsMenu->activeSelf());
    EXPECT_FALSE(Sound("Music").isPlaying());
    EXPECT_EQ(saveWrites, 0) << "opening does not save";

    // A sound that was inactive when the menu opened was never paused; it plays once shown.
    Sound("Wind").gameObject()->SetActive(true);
    // A frame still runs at time scale 0, but game time does not advance in it.
    Step();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);

    PressEscape();  // the very next frame
    EXPECT_FALSE(Pause().isActive);
    EXPECT_FALSE(Pause().pauseMenuHolder->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
    EXPECT_EQ(saveWrites, 1) << "closing saves once";
    Step();
    EXPECT_TRUE(Sound("Music").isPlaying());
    EXPECT_TRUE(Sound("Wind").isPlaying());
}

// Covers both ways out of a paused level, reloading it and going to the main menu. Time scale is
// global, so if it stayed at 0 the next scene would start frozen.
TEST_F(PauseMenuTest, LeavingTheSceneWhilePausedRestoresTime) {
    OpenLevel();
    PressEscape();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Kept only to compare addresses. The reload replaces the object, so it must not be
    // dereferenced after the step below.
    PauseMenuManager* before = &Pause();
    Pause().ResetLevel();
    // Checked before the step, so it is ResetLevel itself that restores time and not the newly
    // loaded scene.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
    EXPECT_NE(PauseMenuManager::Instance(), before) << "a fresh level";
    EXPECT_FALSE(Pause().isActive);
    Step();
    EXPECT_GT(Time::DeltaTime(), 0.0f);

    PressEscape();
    Pause().BackToMainMenu();
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, WithoutTheMainMenuInTheBuildNoSceneIsLoaded) {
    // Only the path changes and the entry keeps the name "MenuScene", so the -1 below shows that
    // the lookup goes by path. The change comes before OpenLevel because the manager is created
    // there.
    world().BuildList()[0].path = "Assets/Scenes/Title.scene";
    OpenLevel();
    EXPECT_EQ(Pause().mainMenuSceneIndex, -1);
    tw.Log().Clear();
    Pause().BackToMainMenu();
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Scene with build index -1 couldn't be loaded: the build list has 2 scene(s)."});
}

namespace {

// Fixture for the main menu without saves or a sound device. Boot opens index 0, which runs Build
// and fills the pointers below. They belong to that scene, so they are of use only until "Intro"
// replaces it.
class MainMenuTest : public murel::test::WorldTest {
protected:
    MainMenuManager* menu = nullptr;
    CanvasGroup* black = nullptr;
    CanvasGroup* controls = nullptr;
    AudioSource* music = nullptr;

    void SetUp() override {
        world().BuildList().push_back({"MenuScene", "Assets/Scenes/MenuScene.scene", [this](Scene& s) { Build(s); }});
        world().BuildList().push_back(
            {"Intro", "Assets/Scenes/Intro.scene", [](Scene& s) { GameObject::Create("Intro", &s); }});
        world().Boot();
    }
    void Build(Scene& scene) {
        GameObject* go = GameObject::Create("Menu", &scene);
        menu = go->AddComponent<MainMenuManager>();
        black = GameObject::Create("Black Out", &scene)->AddComponent<CanvasGroup>();
        black->alpha = 0;
        controls = GameObject::Create("Controls", &scene)->AddComponent<CanvasGroup>();
        music = GameObject::Create("Music", &scene)->AddComponent<AudioSource>();
        // Half volume lets the sound reach silence before the screen is black, which shows that
        // the volume stops at 0.
        music->volume = 0.5f;
        menu->blackOutToNextSceneCanvasGroup = black;
        menu->allMenusCanvasGroup = controls;
        menu->allAudioSourcesToDampDownWithBackout = {music};
    }
};

}  // namespace

TEST_F(MainMenuTest, PlayFadesToBlackOnRealTimeThenLoadsTheNextScene) {
    Time::SetTimeScale(0);  // the fade does not depend on game time
    menu->PressPlayButton();
    // The controls are locked within the press itself, before any frame has run.
    EXPECT_FALSE(controls->interactable);
    Step(1, 0.1f);
    // The values fit a change of 3.5 per second: after 0.1 s alpha is 0.35 and the volume is 0.5 -
    // 0.35 = 0.15. The second step would take the volume to -0.2, so it is held at 0, while alpha
    // is about 0.7. The third passes 1 and the scene changes in that same step.
    EXPECT_NEAR(black->alpha, 0.35f, 1e-5);
    EXPECT_NEAR(music->volume, 0.15f, 1e-5);
    Step(1, 0.1f);
    EXPECT_EQ(music->volume, 0.0f) << "a damped sound stops at silence";
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "MenuScene");
    Step(1, 0.1f);  // 0.3 s: black
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Intro");
}

TEST_F(MainMenuTest, WithoutABlackOutPlayLoadsAtOnceAndTheLastSceneHasNoNext) {
    menu->blackOutToNextSceneCanvasGroup = nullptr;
    menu->PressPlayButton();
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Intro");

    // Play from the last scene of the list.
    tw.Log().Clear();
    // The new manager is made in "Intro", the last scene at index 1, so its next index is 2, one
    // past the end. It has no black-out either, so the load is asked for without a fade.
    auto* m = GameObject::Create("Menu")->AddComponent<MainMenuManager>();
    m->PressPlayButton();
    Step(3);
    EXPECT_EQ(tw.Errors(),
              std::vector<std::string>{"Scene with build index 2 couldn't be loaded: the build list has 2 scene(s)."})
        << "asked once, not every frame";
}

TEST_F(MainMenuTest, FocusReturnsToTheFirstButton) {
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* play = GameObject::Create("Play");
    menu->firstSelectedButtonOnStart = play;
    Step();
    EXPECT_EQ(es->currentSelectedGameObject(), play);
    // With nothing selected, the keyboard would have no button to act on, so the menu selects its
    // first button again on the next frame.
    es->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(es->currentSelectedGameObject(), play);
}

// Uses the pause fixture because the milestones live in the settings holder that its level adds.
// Trophies are matched to milestones by position in the list, so the order of the names below
// matters: index 3 is the scarecrow.
TEST_F(PauseMenuTest, TheShelfShowsTheTrophyOfEveryRecordedMilestone) {
    OpenLevel();
    auto* shelf = GameObject::Create("Shelf")->AddComponent<TrophyAchivementsManager>();
    for (const char* name : {"Nuked", "First Try", "Rizevi", "Scarecrow", "Escape"}) {
        GameObject* trophy = GameObject::Create(name);
        // Each trophy starts hidden, so one that is shown was switched on by the shelf.
        trophy->SetActive(false);
        shelf->trophysToTunOn.push_back(trophy);
    }
    auto shown = [&] {
        std::vector<bool> out;
        for (auto& t : shelf->trophysToTunOn) out.push_back(t->activeSelf());
        return out;
    };
    Holder().HasFinishedTheGame();
    Holder().AchivedScarecrow();
    Step();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, false})) << "finishing the game has no trophy";

    Holder().nukedEnding = Holder().firstTry = Holder().killRizevi = Holder().scapeEnding = true;
    // The scarecrow milestone is taken back while its trophy is showing. It must still be shown
    // after the recalculation, which proves that the shelf only switches trophies on.
    Holder().scarecrow = false;
    Step();
    EXPECT_EQ(shown()[0], false) << "computed before the first frame, then only on request";
    shelf->recalculateTrophys = true;
    Step();
    // The shelf clears the request itself, so each further recalculation needs the flag set again.
    EXPECT_FALSE(shelf->recalculateTrophys);
    EXPECT_EQ(shown(), std::vector<bool>(5, true)) << "and never hidden again";
}
