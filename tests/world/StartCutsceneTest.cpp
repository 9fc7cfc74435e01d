/*
 * Plays the menu's start sequence from the button to the next scene. StartCutscene locks the
 * cursor and blocks clicks at once; the camera's glide and the darkening then run per frame, and
 * at full black the controller sets calledStartGame and changes scene shortly after.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "input/Cursor.h"
#include "tests/world/WorldFixture.h"
#include "world/StartGameFromMenuController.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class StartCutsceneTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        build["Menu"] = [this](Scene& scene) {
            GameObject* cam = GameObject::Create("Menu Camera", &scene);
            // The recipe runs inside BootScenes, which is what fills `start` for the tests.
            start = cam->AddComponent<StartGameFromMenuController>();
            GameObject* end = GameObject::Create("Door", &scene);
            end->transform()->SetPosition(Vector3(0, 0, 10));
            start->endCameraPos = end->transform();
            GameObject* black = GameObject::Create("Darken", &scene);
            start->darkenCanvasGroup = black->AddComponent<CanvasGroup>();
            start->darkenCanvasGroup->alpha = 0.0f;
            start->darkenCanvasGroup->blocksRaycasts = false;
        };
        BootScenes({"Menu", "Intro"});
    }
    StartGameFromMenuController* start = nullptr;
};

TEST_F(StartCutsceneTest, GlideAndDarkeningReachFullBlackThenTheMenuMovesOn) {
    Step(10);
    EXPECT_EQ(start->transform()->Position(), Vector3(0.0f));  // nothing before the button
    // Begin from a free, visible cursor, so that the checks after the call prove a change.
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    start->StartCutscene();
    EXPECT_TRUE(start->darkenCanvasGroup->blocksRaycasts);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);

    Step();
    const float firstStep = start->transform()->Position().z;
    Step();
    EXPECT_GT(start->transform()->Position().z - firstStep, firstStep);  // the glide speeds up
    // 1.25 (1 - e^(-1.25 t)) reaches 1 at t = ln 5 / 1.25, about 1.29 s.
    Wait(1.2f);
    // Two single steps and 60 frames make 1.24 s, short of full black. It arrives by 1.28 s, a
    // little before the curve's 1.29 s, because the darkening advances in whole frames.
    EXPECT_FALSE(start->calledStartGame);
    EXPECT_LT(start->darkenCanvasGroup->alpha, 1.0f);
    Wait(0.04f);  // 64 frames of 0.02 s
    EXPECT_TRUE(start->calledStartGame);
    EXPECT_FLOAT_EQ(start->darkenCanvasGroup->alpha, 1.0f);
    // The scene changes between 0.2 s and 0.3 s after full black.
    Wait(0.2f);
    EXPECT_EQ(ActiveSceneName(), "Menu");
    Wait(0.1f);
    EXPECT_EQ(ActiveSceneName(), "Intro");
}

}  // namespace
