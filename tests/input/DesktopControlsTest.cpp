// The desktop control set posts the same keys as the on-screen controls.
#include <gtest/gtest.h>

#include "engine/core/Gamepad.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "input/DesktopControls.h"
#include "input/InputCtrl.h"
#include "input/PadMapping.h"
#include "tests/support/TestWorld.h"

#include "input/InputTimer.h"

using namespace engine;

namespace {
class DesktopTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        // The timer exists and has run one frame before a test creates its controls.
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
    const Case cases[] = {{"Jump", KeyCode::Space},
                          {"Sprint", KeyCode::LeftShift},
                          {"Crouch", KeyCode::LeftControl},
                          {"Crouch", KeyCode::C},
                          {"Interact", KeyCode::E},
                          {"Interact", KeyCode::Mouse0},
                          {"Pause", KeyCode::Escape},
                          // A game controller's buttons hold the same keys.
                          {"Jump", KeyCode::PadSouth},
                          {"Sprint", KeyCode::PadLeftStick},
                          {"Sprint", KeyCode::PadLeftShoulder},
                          {"Crouch", KeyCode::PadEast},
                          {"Crouch", KeyCode::PadRightStick},
                          {"Interact", KeyCode::PadWest},
                          {"Interact", KeyCode::PadRightTrigger},
                          {"Pause", KeyCode::PadStart}};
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
        // Both changes land before the step, so the key is already up when the frame runs, and
        // reading only its current state would miss the tap.
        world().SetKey(key, true);
        world().SetKey(key, false);
        Step();
        EXPECT_TRUE(InputCtrl::GetButtonDown(inputKey)) << inputKey;
        EXPECT_TRUE(InputCtrl::GetButton(inputKey)) << inputKey;
        Step();
        // The release is put off to the frame after the press, so scripts see both edges in order.
        EXPECT_TRUE(InputCtrl::GetButtonUp(inputKey)) << inputKey;
        EXPECT_FALSE(InputCtrl::GetButton(inputKey)) << inputKey;
        Step();
        EXPECT_FALSE(InputCtrl::GetButtonUp(inputKey)) << inputKey;
    }
}

TEST_F(DesktopTest, KeysMoveAndTheMouseLooksOneFrameLater) {
    CreateDesktopControls();
    world().SetKey(KeyCode::W, true);
    // A letter key and an arrow key combine. Up and right together would give (1, 1), which is cut
    // to length one, about 0.707 on each axis.
    world().SetKey(KeyCode::RightArrow, true);
    world().AddMouseDelta({30, -10});
    Step();
    // Axes show a frame after the input, whereas buttons show in the same frame.
    EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, 0));
    Step();
    Vector2 move = InputCtrl::GetAxis2D("Move");
    EXPECT_NEAR(move.x, 0.70710677f, 1e-5);
    EXPECT_NEAR(move.y, 0.70710677f, 1e-5);
    Vector2 look = InputCtrl::GetAxis2D("Look");
    // The mouse delta is scaled by 0.1 with its signs kept: (30, -10) reads as (3, -1).
    EXPECT_NEAR(look.x, 3.0f, 1e-5);
    EXPECT_NEAR(look.y, -1.0f, 1e-5);
    Step();
    // A delta counts for one frame only, so a mouse at rest reads zero.
    EXPECT_EQ(InputCtrl::GetAxis2D("Look"), Vector2(0, 0));
}

TEST_F(DesktopTest, HidingOneDesktopControlLeavesTheOthers) {
    GameObject* root = CreateDesktopControls();
    InputBase* interact = nullptr;
    // Fatal if nothing is found, since the pointer is used on the next line.
    ASSERT_TRUE(InputCtrl::TryFind("Interact", interact));
    // Deactivates only the object that holds Interact. Jump still answers and the root stays
    // active, so the controls can be hidden one by one.
    interact->gameObject()->SetActive(false);
    world().SetKey(KeyCode::E, true);
    world().SetKey(KeyCode::Space, true);
    Step();
    EXPECT_FALSE(InputCtrl::GetButton("Interact"));
    EXPECT_TRUE(InputCtrl::GetButton("Jump"));
    EXPECT_TRUE(root->activeSelf());
}

// The left stick moves past its dead zone, stretched so its edge is full speed; a held walking
// key wins over the stick.
TEST_F(DesktopTest, TheLeftStickMovesPastItsDeadZone) {
    CreateDesktopControls();
    struct Case {
        Vector2 stick, move;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.19f, 0.0f}, {0.0f, 0.0f}},
        {{0.1f, -0.15f}, {0.0f, 0.0f}},
        {{0.0f, 0.6f}, {0.0f, 0.5f}},
        {{-1.0f, 0.0f}, {-1.0f, 0.0f}},
        {{0.8f, 0.6f}, {0.8f, 0.6f}},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        Gamepad::State(world()).leftStick = c.stick;
        Step(2);  // posted after the frame's updates, read in the next
        const Vector2 move = InputCtrl::GetAxis2D("Move");
        EXPECT_NEAR(move.x, c.move.x, 1e-5f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(move.y, c.move.y, 1e-5f) << c.stick.x << ", " << c.stick.y;
    }
    world().SetKey(KeyCode::S, true);
    Step(2);
    EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, -1));
}

// The pause menu takes South and East (confirm, back): a press begun while time stands still
// is not heard by the game, even after the menu has set time going again in the same frame,
// until it is let go. Start still pauses and resumes.
TEST_F(DesktopTest, PadPressesBegunInThePauseMenuStayTheMenus) {
    CreateDesktopControls();
    Time::SetTimeScale(0.0f);
    Step();
    world().SetKey(KeyCode::PadSouth, true);
    world().SetKey(KeyCode::PadEast, true);
    // The menu reads the press first and resumes: the controls see time going in that frame.
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_FALSE(InputCtrl::GetButton("Jump"));
    EXPECT_FALSE(InputCtrl::GetButton("Crouch"));
    Step();
    EXPECT_FALSE(InputCtrl::GetButton("Jump")) << "still the press that confirmed Resume";
    world().SetKey(KeyCode::PadSouth, false);
    Step();
    world().SetKey(KeyCode::PadSouth, true);
    Step();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Jump")) << "a new press jumps";
    EXPECT_FALSE(InputCtrl::GetButton("Crouch"));

    // A press in the frame the pause menu opens counts as the menu's too.
    world().SetKey(KeyCode::PadSouth, false);
    world().SetKey(KeyCode::PadEast, false);
    Step();
    Time::SetTimeScale(0.0f);
    world().SetKey(KeyCode::PadStart, true);
    world().SetKey(KeyCode::PadWest, true);
    Step();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Pause")) << "Start is heard while paused";
    EXPECT_FALSE(InputCtrl::GetButton("Interact"));
    Time::SetTimeScale(1.0f);
}

// The scripted player finds the stick for a turn by inverting the look mapping; the menus read
// the left stick as four sides with a gap between pushing and letting go.
TEST(PadMapping, StickForLookInvertsLookAndTheStickSideHasAGap) {
    const float dt = 1.0f / 60.0f;
    for (Vector2 look : {Vector2(0.01f, 0.0f), Vector2(3.0f, -2.0f), Vector2(-12.5f, 0.0f), Vector2(0.0f, 0.4f)}) {
        const Vector2 back = pad_mapping::Look(pad_mapping::StickForLook(look, dt), dt);
        EXPECT_NEAR(back.x, look.x, 1e-4f);
        EXPECT_NEAR(back.y, look.y, 1e-4f);
    }
    const Vector2 edge = pad_mapping::StickForLook({100.0f, 0.0f}, dt);
    EXPECT_NEAR(edge.x, 1.0f, 1e-6f) << "more than a frame's turn is the stick's edge";

    struct Side {
        Vector2 stick;
        int held, side;
    };
    const Side sides[] = {
        {{0.0f, 0.59f}, 0, 0}, {{0.0f, 0.6f}, 0, 1},   {{0.0f, 0.45f}, 1, 1}, {{0.0f, 0.39f}, 1, 0},
        {{0.0f, -0.7f}, 0, 2}, {{-0.7f, 0.65f}, 0, 3}, {{0.9f, 0.3f}, 1, 4},  {{0.5f, 0.9f}, 4, 4},
    };
    for (const Side& c : sides)
        EXPECT_EQ(engine::StickSide(c.stick, c.held), c.side) << c.stick.x << ", " << c.stick.y << " held " << c.held;
}
