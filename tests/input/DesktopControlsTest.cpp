// The desktop control set posts the same keys as the on-screen controls.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "input/DesktopControls.h"
#include "input/InputCtrl.h"
#include "tests/support/TestWorld.h"

#include "input/InputTimer.h"

using namespace engine;

namespace {
class DesktopTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        InputTimer::Instance();
        Step();
    }
};
}  // namespace

TEST_F(DesktopTest, KeyboardButtonsPostHeldPressedAndReleasedLikeOnScreenButtons) {
    CreateDesktopControls();
    struct Case {
        const char* inputKey;
        KeyCode key;
    };
    const Case cases[] = {{"Jump", KeyCode::Space},  {"Sprint", KeyCode::LeftShift}, {"Crouch", KeyCode::LeftControl},
                          {"Crouch", KeyCode::C},    {"Interact", KeyCode::E},       {"Interact", KeyCode::Mouse0},
                          {"Pause", KeyCode::Escape}};
    for (const Case& c : cases) {
        world().SetKey(c.key, true);
        Step();
        EXPECT_TRUE(InputCtrl::GetButtonDown(c.inputKey)) << c.inputKey;
        Step();
        EXPECT_TRUE(InputCtrl::GetButton(c.inputKey)) << c.inputKey;
        EXPECT_FALSE(InputCtrl::GetButtonDown(c.inputKey)) << c.inputKey;
        world().SetKey(c.key, false);
        Step();
        EXPECT_TRUE(InputCtrl::GetButtonUp(c.inputKey)) << c.inputKey;
        Step();
        EXPECT_FALSE(InputCtrl::GetButtonUp(c.inputKey)) << c.inputKey;
    }
    InputBase* found = nullptr;
    EXPECT_TRUE(InputCtrl::TryFind("Interact", found));
    EXPECT_TRUE(tw.Errors().empty());
}

// A key pressed and released between two frames, as a quick tap on a slow frame, still presses
// the button for one frame: the pause menu opened only about one tap in three on a software
// renderer before.
TEST_F(DesktopTest, ATapBetweenTwoFramesPressesTheButtonForOneFrame) {
    CreateDesktopControls();
    for (auto [inputKey, key] : {std::pair{"Pause", KeyCode::Escape}, std::pair{"Interact", KeyCode::Mouse0}}) {
        world().SetKey(key, true);
        world().SetKey(key, false);
        Step();
        EXPECT_TRUE(InputCtrl::GetButtonDown(inputKey)) << inputKey;
        EXPECT_TRUE(InputCtrl::GetButton(inputKey)) << inputKey;
        Step();
        EXPECT_TRUE(InputCtrl::GetButtonUp(inputKey)) << inputKey;
        EXPECT_FALSE(InputCtrl::GetButton(inputKey)) << inputKey;
        Step();
        EXPECT_FALSE(InputCtrl::GetButtonUp(inputKey)) << inputKey;
    }
}

TEST_F(DesktopTest, KeysMoveAndTheMouseLooksOneFrameLater) {
    CreateDesktopControls();
    world().SetKey(KeyCode::W, true);
    world().SetKey(KeyCode::RightArrow, true);
    world().AddMouseDelta({30, -10});
    Step();
    EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, 0));
    Step();
    Vector2 move = InputCtrl::GetAxis2D("Move");
    EXPECT_NEAR(move.x, 0.70710677f, 1e-5);
    EXPECT_NEAR(move.y, 0.70710677f, 1e-5);
    Vector2 look = InputCtrl::GetAxis2D("Look");
    EXPECT_NEAR(look.x, 3.0f, 1e-5);
    EXPECT_NEAR(look.y, -1.0f, 1e-5);
    Step();
    EXPECT_EQ(InputCtrl::GetAxis2D("Look"), Vector2(0, 0));
}

TEST_F(DesktopTest, HidingOneDesktopControlLeavesTheOthers) {
    GameObject* root = CreateDesktopControls();
    InputBase* interact = nullptr;
    ASSERT_TRUE(InputCtrl::TryFind("Interact", interact));
    interact->gameObject()->SetActive(false);
    world().SetKey(KeyCode::E, true);
    world().SetKey(KeyCode::Space, true);
    Step();
    EXPECT_FALSE(InputCtrl::GetButton("Interact"));
    EXPECT_TRUE(InputCtrl::GetButton("Jump"));
    EXPECT_TRUE(root->activeSelf());
}
