// Game controllers through SDL, played with virtual pads SDL sees as plugged in: buttons and
// sticks become the World's pad keys and sticks, several pads add up, and a pad unplugged while
// held lets go of what it held.
#include <gtest/gtest.h>

#include "engine/core/Gamepad.h"
#include "engine/render/Gamepads.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using render::PadAxis;
using render::PadButton;

namespace {

class GamepadsTest : public murel::test::WorldTest {
protected:
    void SetUp() override { pads = render::OpenGamepads(); }
    // SDL's events reach the World, and the World's next frame applies them.
    void Poll() {
        pads->Poll(world());
        Step();
    }
    bool Held(KeyCode k) { return world().GetKey(k); }
    GamepadState& State() { return Gamepad::State(world()); }
    std::unique_ptr<render::Gamepads> pads;
};

}  // namespace

TEST_F(GamepadsTest, ButtonsSticksAndTriggersBecomePadKeysAndSticks) {
    const int before = pads->Count();
    auto pad = pads->AttachVirtual("test pad");
    Poll();
    ASSERT_EQ(pads->Count(), before + 1);
    EXPECT_EQ(State().connected, before + 1);
    struct Case {
        PadButton button;
        KeyCode key;
    };
    const Case cases[] = {{PadButton::South, KeyCode::PadSouth},
                          {PadButton::East, KeyCode::PadEast},
                          {PadButton::West, KeyCode::PadWest},
                          {PadButton::Start, KeyCode::PadStart},
                          {PadButton::LeftStick, KeyCode::PadLeftStick},
                          {PadButton::Up, KeyCode::PadUp},
                          {PadButton::RightShoulder, KeyCode::PadRightShoulder}};
    for (const Case& c : cases) {
        pad->SetButton(c.button, true);
        Poll();
        EXPECT_TRUE(world().GetKeyDown(c.key)) << KeyCodeName(c.key);
        pad->SetButton(c.button, false);
        Poll();
        EXPECT_TRUE(world().GetKeyUp(c.key)) << KeyCodeName(c.key);
    }
    // Sticks with y up; a trigger is a button past half its travel and until below a third.
    pad->SetAxis(PadAxis::LeftY, 0.7f);
    pad->SetAxis(PadAxis::RightX, -0.25f);
    pad->SetAxis(PadAxis::RightTrigger, 0.6f);
    Poll();
    EXPECT_NEAR(State().leftStick.y, 0.7f, 1e-4f);
    EXPECT_NEAR(State().rightStick.x, -0.25f, 1e-4f);
    EXPECT_TRUE(Held(KeyCode::PadRightTrigger));
    EXPECT_TRUE(Held(KeyCode::PadStickUp)) << "the left stick pushed up steps the menus";
    pad->SetAxis(PadAxis::RightTrigger, 0.4f);
    pad->SetAxis(PadAxis::LeftY, 0.45f);
    Poll();
    EXPECT_TRUE(Held(KeyCode::PadRightTrigger));
    EXPECT_TRUE(Held(KeyCode::PadStickUp));
    pad->SetAxis(PadAxis::RightTrigger, 0.2f);
    pad->SetAxis(PadAxis::LeftY, 0.3f);
    Poll();
    EXPECT_FALSE(Held(KeyCode::PadRightTrigger));
    EXPECT_FALSE(Held(KeyCode::PadStickUp));
    // A tap between two frames still presses for a frame.
    pad->SetButton(PadButton::North, true);
    pads->Poll(world());
    pad->SetButton(PadButton::North, false);
    Poll();
    EXPECT_TRUE(world().GetKeyDown(KeyCode::PadNorth));
}

TEST_F(GamepadsTest, TwoPadsAddUpAndAPadUnpluggedLetsGoOfWhatItHeld) {
    const int before = pads->Count();
    auto first = pads->AttachVirtual("first pad");
    auto second = pads->AttachVirtual("second pad");
    Poll();
    ASSERT_EQ(pads->Count(), before + 2);
    first->SetButton(PadButton::South, true);
    first->SetAxis(PadAxis::LeftX, 0.3f);
    second->SetButton(PadButton::South, true);
    second->SetButton(PadButton::East, true);
    second->SetAxis(PadAxis::LeftX, -0.9f);
    second->SetAxis(PadAxis::RightTrigger, 1.0f);
    Poll();
    EXPECT_NEAR(State().leftStick.x, -0.9f, 1e-4f) << "the stick pushed furthest";
    // Unplugged while held: its buttons let go unless the other pad holds them too.
    second.reset();
    Poll();
    EXPECT_EQ(pads->Count(), before + 1);
    EXPECT_TRUE(Held(KeyCode::PadSouth));
    EXPECT_FALSE(Held(KeyCode::PadEast));
    EXPECT_FALSE(Held(KeyCode::PadRightTrigger));
    EXPECT_NEAR(State().leftStick.x, 0.3f, 1e-4f);
    first.reset();
    Poll();
    EXPECT_EQ(pads->Count(), before);
    EXPECT_FALSE(Held(KeyCode::PadSouth));
    EXPECT_EQ(State().leftStick, Vector2(0.0f));
    // Plugged in again while the game runs: it plays at once.
    auto again = pads->AttachVirtual("plugged in again");
    again->SetButton(PadButton::West, true);
    Poll();
    Poll();
    EXPECT_TRUE(Held(KeyCode::PadWest));
}
