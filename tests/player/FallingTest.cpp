// Falling to the death height: the death screen once, the body's death state, the switches, and
// the fades of the background, the message and the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/view/CameraRig.h"
#include "input/Cursor.h"
#include "player/Player.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Fixture with a body that starts at y 10, clear of the death height, and the objects its falling
// manager acts on. Each starts in the state opposite to the one a death should leave it in (screen
// and ghost off, HUD on, wind playing), so a check passes only if the manager really made the
// change.
class FallingTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        RegisterPlayerTypes();
        auto* controller = AnimatorController::Create("body");
        AnimatorLayer base;
        base.name = "Base";
        base.defaultState = "PlayerIdle";
        // Both states must be in the layer before it goes into the controller, which receives a
        // copy. With PlayerIdle as the default, PlayerDeathAnim can only show up if something asks
        // for it.
        for (const char* s : {"PlayerIdle", "PlayerDeathAnim"}) base.states.push_back({s, {}, 1.0f, {}});
        controller->layers = {base};
        screen = GameObject::Create("Death Screen");
        screen->SetActive(false);
        // The screen has to exist by now because Group parents to it. The background starts opaque
        // and fades down, while the message and the buttons start at 0 and fade up.
        background = Group("Background", 1.0f);
        text = Group("You Died", 0.0f);
        buttons = Group("Buttons", 0.0f);
        GameObject* view = GameObject::Create("View");
        noise = view->AddComponent<CameraNoise>();
        wind = view->AddComponent<AudioSource>();
        hud = GameObject::Create("HUD");
        ghost = GameObject::Create("Ghost");
        ghost->SetActive(false);
        body = GameObject::Create("Body");
        body->transform()->SetPosition({0, 10, 0});
        animator = body->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        falling = body->AddComponent<PlayerFallingManager>();
        falling->canvasWithDeathScreen = screen;
        falling->deathscreenBackgroundCanvasGroup = background;
        falling->youDiedTextCanvasGroup = text;
        falling->toMenuButtonCanvasGroup = buttons;
        falling->camNoise = noise;
        falling->fallingWindSource = wind;
        falling->animator = animator;
        falling->turnOnWhenDead = ghost;
        falling->turnOffWhenDead = {hud};
        wind->Play();
        // One frame above the height, so each test begins with a manager that is already running
        // and has not fired.
        Step();
    }
    CanvasGroup* Group(const char* name, float alpha) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(screen->transform(), false);
        auto* g = go->AddComponent<CanvasGroup>();
        g->alpha = alpha;
        return g;
    }
    GameObject *screen, *hud, *ghost, *body;
    CanvasGroup *background, *text, *buttons;
    CameraNoise* noise;
    AudioSource* wind;
    Animator* animator;
    PlayerFallingManager* falling;
};

}  // namespace

TEST_F(FallingTest, ReachingTheHeightShowsTheDeathScreenOnce) {
    // Just above the height of 4, to pin the boundary from both sides.
    body->transform()->SetPosition({0, 4.01f, 0});
    Step();
    EXPECT_FALSE(screen->activeSelf());
    body->transform()->SetPosition({0, 4.0f, 0});  // the height itself counts
    Step();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(falling->deathScreenAlreadyShown);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_EQ(noise->frequencyGain, 0.0f);
    // Looks at the current state of layer 0 after a single frame, so a blend still on its way to
    // the death state would fail.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "PlayerDeathAnim");
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(wind->isPlaying());
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Confined);
    EXPECT_TRUE(Cursor::visible);
    // Falling further shows nothing again.
    screen->SetActive(false);
    // The screen was just hidden by hand, so a second showing during these ten frames would switch
    // it back on and be caught.
    body->transform()->SetPosition({0, -20, 0});
    Step(10);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(FallingTest, AfterThePauseTheBackgroundFadesToHalfAndTheMessageThenTheButtonsAppear) {
    body->transform()->SetPosition({0, 0, 0});
    Step();
    // With the step before it this makes 200 frames of 0.02 s, exactly the 4 s pause.
    Step(199);  // 4 s pause: nothing fades yet
    EXPECT_FLOAT_EQ(background->alpha, 1.0f);
    EXPECT_FLOAT_EQ(text->alpha, 0.0f);
    Step(50);  // 1 s of fading
    // The background loses 0.25 per second (1 to 0.75) and the message gains 0.5. Each tolerance
    // allows about two frames of fading, 0.005 and 0.01 a frame.
    EXPECT_NEAR(background->alpha, 0.75f, 0.011f);
    EXPECT_NEAR(text->alpha, 0.5f, 0.021f);
    EXPECT_FLOAT_EQ(buttons->alpha, 0.0f);
    Step(51);  // 2 s: the background is at its target, the message fully shown
    EXPECT_NEAR(background->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(text->alpha, 1.0f, 1e-5f);
    // The buttons wait for the message to be full, so at most their first sliver may show here.
    EXPECT_LT(buttons->alpha, 0.02f);
    Step(210);
    EXPECT_NEAR(background->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(buttons->alpha, 1.0f, 1e-5f);
}

namespace {
// Stands in for the pause menu's manager, which the menus (built on the player) provide.
struct RecordingExit : LevelExit {
    std::vector<std::string> calls;
    void ResetLevel() override { calls.push_back("ResetLevel"); }
    void BackToMainMenu() override { calls.push_back("BackToMainMenu"); }
};
// Global because the finder lambda captures nothing and so cannot hold the test's local exit.
RecordingExit* recordingExit = nullptr;
}  // namespace

// The buttons leave through the level exit in force; without one they stay and say why.
TEST_F(FallingTest, TheButtonsLeaveThroughThePauseMenuOrSayThereIsNone) {
    LevelExit::SetFinder(nullptr);
    falling->RetryChaseSceneButtonPressed();
    falling->ToMainMenuButtonPressed();
    // One error for each of the two buttons.
    EXPECT_EQ(tw.Errors(),
              (std::vector<std::string>(2, "The death screen found no pause menu to leave the level through.")));

    RecordingExit exit;
    recordingExit = &exit;
    LevelExit::SetFinder([]() -> LevelExit* { return recordingExit; });
    falling->RetryChaseSceneButtonPressed();
    falling->ToMainMenuButtonPressed();
    // The finder is cleared before the local exit goes out of scope, or later code could reach a
    // dead object through it.
    LevelExit::SetFinder(nullptr);
    recordingExit = nullptr;
    EXPECT_EQ(exit.calls, (std::vector<std::string>{"ResetLevel", "BackToMainMenu"}));
    // Still the two errors from before: presses that find an exit log nothing.
    EXPECT_EQ(tw.Errors().size(), 2u);
}
