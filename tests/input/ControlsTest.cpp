// The on-screen controls driven by real pointer events through the UI dispatcher, read back
// from the input registry the way game scripts read them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "engine/view/ApplicationFocus.h"
#include "input/Cursor.h"
#include "input/EventSystemCtrl.h"
#include "input/InputButton.h"
#include "input/InputCtrl.h"
#include "input/InputJoystick.h"
#include "input/InputJoystickFourDirect.h"
#include "input/InputTimer.h"
#include "input/InputTouchPad.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;

namespace {

// A game script (order 0) that writes down what it reads each frame: held, pressed, released.
struct Reader : Behaviour {
    std::string key;
    std::vector<std::string> frames;
    void Update() override {
        std::string s;
        s += InputCtrl::GetButton(key) ? 'h' : '-';
        s += InputCtrl::GetButtonDown(key) ? 'd' : '-';
        s += InputCtrl::GetButtonUp(key) ? 'u' : '-';
        frames.push_back(s);
    }
    std::string Joined() const {
        std::string out;
        for (auto& f : frames) out += (out.empty() ? "" : " ") + f;
        return out;
    }
};

// A game script that hides an object when told to, before the Reader of a later order reads.
struct Hider : Behaviour {
    GameObject* target = nullptr;
    bool hideNow = false;
    void Update() override {
        if (hideNow && target) target->SetActive(false);
        hideNow = false;
    }
};
struct LateReader : Reader {};

void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InputTimer::Instance();
        Step();
    }
    // A button of 100x100 centred at screen (x, y).
    InputButton* NewButton(const std::string& key, Vector2 at) {
        GameObject* go = ImageRect(key, canvas->gameObject(), at - Vector2(400, 300), {100, 100});
        auto* b = go->AddComponent<InputButton>();
        b->key = key;
        return b;
    }
    Reader* NewReader(const std::string& key) {
        auto* r = GameObject::Create("reader " + key)->AddComponent<Reader>();
        r->key = key;
        return r;
    }
    // A joystick whose base (200x200, so a radius of 100 units) is centred at screen (x, y).
    template <typename J = InputJoystick>
    J* NewJoystick(Vector2 at, Canvas* on = nullptr) {
        GameObject* parent = (on ? on : canvas)->gameObject();
        GameObject* area = ImageRect("stick area", parent, at - Vector2(400, 300), {300, 300});
        GameObject* bg = Rect("background", area, {0, 0}, {200, 200});
        GameObject* knob = Rect("handle", bg, {30, 30}, {50, 50});
        auto* j = area->template AddComponent<J>();
        j->background = bg->GetComponent<RectTransform>();
        j->handle = knob->GetComponent<RectTransform>();
        return j;
    }
    Vector2 Knob(JoystickStick* j) { return j->handle->anchoredPosition(); }
};

// ---------------------------------------------------------------- buttons

TEST_F(ControlsTest, ButtonHeldByAPointerPostsEachFrameAndReleasesOnce) {
    NewButton("Jump", {400, 300});
    Reader* r = NewReader("Jump");
    Step();
    Down(0, {400, 300});
    Step();
    Step(2);
    Up(0, {400, 300});
    Step(3);
    EXPECT_EQ(r->Joined(), "--- hd- h-- h-- --u --- ---");
}

// The dispatcher hands a frame's pointer events to the controls before they post, so a press
// and a release queued before frame F are GetButtonDown and GetButtonUp in frame F itself;
// the order comes from the types, not from which object was made first.
TEST_F(ControlsTest, APointerPressAndReleaseReachScriptsInTheFrameThatDispatchesThem) {
    struct Edges : Behaviour {
        int down = -1, up = -1;
        void Update() override {
            if (InputCtrl::GetButtonDown("Interact")) down = Time::FrameCount();
            if (InputCtrl::GetButtonUp("Interact")) up = Time::FrameCount();
        }
    };
    auto* edges = GameObject::Create("edges")->AddComponent<Edges>();
    NewButton("Interact", {400, 300});
    // A dispatcher made after the button and the reader still dispatches before both.
    Object::DestroyImmediate(events->gameObject());
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Step();
    Down(0, {400, 300});
    Step();
    EXPECT_EQ(edges->down, Time::FrameCount()) << "the press shows a frame late";
    Step(2);
    Up(0, {400, 300});
    Step();
    EXPECT_EQ(edges->up, Time::FrameCount()) << "the release shows a frame late";
}

TEST_F(ControlsTest, AFingerSlidingOffKeepsTheButtonUntilItLifts) {
    NewButton("Sprint", {400, 300});
    Reader* r = NewReader("Sprint");
    Down(3, {400, 300});
    Step();
    Move(3, {700, 100});
    Step(2);
    Up(3, {700, 100});  // far from the button: still its release
    Step(2);
    EXPECT_EQ(r->Joined(), "hd- h-- h-- --u ---");
}

// A held button is drawn lighter and more opaque, so a finger can see its touch register; it
// looks idle again once let go, also when it is hidden while held.
TEST_F(ControlsTest, AHeldButtonLooksPressedUntilItIsLetGo) {
    InputButton* b = NewButton("Jump", {400, 300});
    b->Target()->color = Color(1, 1, 1, 0.16f);
    auto drawnAlpha = [&] { return b->Target()->color.a * b->Target()->tint.a; };
    Step();
    const float idle = drawnAlpha();
    Down(1, {400, 300});
    Step();
    EXPECT_GT(drawnAlpha(), idle * 2) << "held";
    Move(1, {700, 100});
    Step();
    EXPECT_GT(drawnAlpha(), idle * 2) << "held while the finger slides off";
    Up(1, {700, 100});
    Step();
    EXPECT_FLOAT_EQ(drawnAlpha(), idle) << "let go";
    Down(1, {400, 300});
    Step();
    b->gameObject()->SetActive(false);
    EXPECT_EQ(b->Target()->tint, Color::White()) << "hidden while held";
}

TEST_F(ControlsTest, OnlyTheHoldingPointerReleasesAndASecondPointerTakesOver) {
    InputButton* b = NewButton("Interact", {400, 300});
    Reader* r = NewReader("Interact");
    Down(0, {400, 300});
    Step();
    Down(1, {410, 300});  // takes it over
    Step();
    EXPECT_EQ(b->PtrId(), 1);
    Up(0, {400, 300});  // not the holder: ignored
    Step();
    Up(1, {410, 300});
    Step(2);
    EXPECT_EQ(r->Joined(), "hd- h-- h-- --u ---");
}

// A tap quicker than a frame (a slow phone's frame is longer than a quick tap) is a press in
// one frame and a release in the next, and a second such tap is a second press.
TEST_F(ControlsTest, APressAndReleaseBetweenTwoUpdatesIsATapOfOneFrame) {
    NewButton("Jump", {400, 300});
    Reader* r = NewReader("Jump");
    Tap(0, {400, 300});  // down and up, then one frame
    Step(2);
    Tap(0, {400, 300});
    Step();
    EXPECT_EQ(r->Joined(), "hd- --u --- hd- --u");
}

TEST_F(ControlsTest, HidingAHeldButtonReleasesItAtOnceInThatFrame) {
    InputButton* b = NewButton("Interact", {400, 300});
    auto* hider = GameObject::Create("hider")->AddComponent<Hider>();
    hider->target = b->gameObject();
    World::SetExecutionOrder<LateReader>(10);
    auto* r = GameObject::Create("late reader")->AddComponent<LateReader>();
    r->key = "Interact";
    Down(0, {400, 300});
    Step(2);
    hider->hideNow = true;
    Step(2);
    EXPECT_EQ(r->Joined(), "hd- h-- --u ---");
    // Shown again under the same finger: it is not held until pressed anew.
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(r->frames.back(), "---");
}

TEST_F(ControlsTest, ANonInteractableButtonPostsNothing) {
    InputButton* b = NewButton("Pause", {400, 300});
    b->interactable = false;
    Down(0, {400, 300});
    Step(3);
    EXPECT_FALSE(InputCtrl::GetButton("Pause"));
    EXPECT_EQ(InputCtrl::EntryText("Pause"), "");
    EXPECT_EQ(b->Target(), b->GetComponent<Image>());
}

// ---------------------------------------------------------------- joysticks

struct StickCase {
    const char* name;
    float deadZone, handleRange;
    AxisOptions axis;
    float scaleFactor;
    Vector2 pointer;  // screen point; the base is centred at (400, 300)
    Vector2 input;    // expected stick position
    Vector2 knob;     // expected knob position
};

class StickMaths : public ControlsTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickMaths, DragSetsInputAndKnob) {
    const StickCase& c = GetParam();
    canvas->SetScaleFactor(c.scaleFactor);
    auto* j = NewJoystick({400, 300});
    // Placed in canvas units; with a scale factor the base still sits at the screen's centre.
    j->deadZone = c.deadZone;
    j->handleRange = c.handleRange;
    j->axisOptions = c.axis;
    Step();
    Down(0, {400, 300});
    Move(0, c.pointer);
    Step();
    ExpectNear(j->Input(), c.input);
    ExpectNear(Knob(j), c.knob);
    Step();
    ExpectNear(InputCtrl::GetAxis2D("Move"), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, StickMaths,
    ::testing::Values(StickCase{"AtTheEdgeLengthOne", 0, 1, AxisOptions::Both, 1, {500, 300}, {1, 0}, {100, 0}},
                      StickCase{"BeyondTheEdgeCutToOne", 0, 0.5f, AxisOptions::Both, 1, {400, 700}, {0, 1}, {0, 50}},
                      StickCase{"DiagonalBeyondTheEdge",
                                0,
                                1,
                                AxisOptions::Both,
                                1,
                                {600, 500},
                                {0.70710677f, 0.70710677f},
                                {70.710677f, 70.710677f}},
                      StickCase{"AtTheDeadZoneReadsZero", 0.2f, 1, AxisOptions::Both, 1, {420, 300}, {0, 0}, {0, 0}},
                      StickCase{
                          "PastTheDeadZoneUnchanged", 0.2f, 1, AxisOptions::Both, 1, {421, 300}, {0.21f, 0}, {21, 0}},
                      StickCase{"HorizontalOnly", 0, 1, AxisOptions::Horizontal, 1, {450, 380}, {0.5f, 0}, {50, 0}},
                      StickCase{"VerticalOnly", 0, 1, AxisOptions::Vertical, 1, {450, 380}, {0, 0.8f}, {0, 80}},
                      StickCase{"ScaleFactorTwo", 0, 1, AxisOptions::Both, 2, {500, 300}, {0.5f, 0}, {50, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, JoystickCentresOnReleaseAndPostsZeroNextFrame) {
    auto* j = NewJoystick({400, 300});
    Step();
    EXPECT_EQ(Knob(j), Vector2(0, 0));  // placed at the centre before the first frame
    Down(0, {450, 300});
    Step(2);
    ExpectNear(InputCtrl::GetAxis2D("Move"), {0.5f, 0});
    Up(0, {450, 300});
    Step();
    EXPECT_EQ(j->Input(), Vector2(0, 0));
    EXPECT_EQ(Knob(j), Vector2(0, 0));
    ExpectNear(InputCtrl::GetAxis2D("Move"), {0.5f, 0});  // the last frame's post
    Step();
    EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, 0));
}

TEST_F(ControlsTest, JoystickOnACameraCanvasMeasuresFromItsProjectedCentre) {
    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 2, -5});
    auto* cam = camGo->AddComponent<Camera>();
    Canvas* c = NewCanvas("camera canvas");
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    c->SetPlaneDistance(10);
    auto* j = NewJoystick({200, 200}, c);
    Step();
    Down(0, {200, 300});  // 100 pixels up from the base's centre: full up
    Step();
    ExpectNear(j->Input(), {0, 1}, 1e-3f);
}

struct SnapCase {
    const char* name;
    AxisOptions options;
    bool snapX, snapY;
    float degreesFromUp;
    Vector2 expected;  // Horizontal, Vertical readings
};

class Snapping : public ControlsTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snapping, ReadingsSnapByTheStickAngle) {
    const SnapCase& c = GetParam();
    auto* j = NewJoystick({400, 300});
    j->axisOptions = c.options;
    j->snapX = c.snapX;
    j->snapY = c.snapY;
    Step();
    float a = c.degreesFromUp * math::Deg2Rad;
    Down(0, {400 + 50 * std::sin(a), 300 + 50 * std::cos(a)});
    Step();
    ExpectNear(j->Direction(), c.expected, 1e-5f);
    // What is posted is the stick itself, never the snapped reading.
    Step();
    ExpectNear(InputCtrl::GetAxis2D("Move"), j->Input());
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, Snapping,
    ::testing::Values(
        SnapCase{"XAt20DegreesSnapsToZero", AxisOptions::Both, true, false, 20, {0, 0.5f * 0.93969262f}},
        SnapCase{"XAt30DegreesSnapsToOne", AxisOptions::Both, true, false, 30, {1, 0.5f * 0.8660254f}},
        SnapCase{"YAt80DegreesSnapsToZero", AxisOptions::Both, false, true, 80, {0.5f * 0.98480775f, 0}},
        SnapCase{"YAt60DegreesSnapsToOne", AxisOptions::Both, false, true, 60, {0.5f * 0.8660254f, 1}},
        SnapCase{"LeftAt30DegreesSnapsToMinusOne", AxisOptions::Both, true, false, -30, {-1, 0.5f * 0.8660254f}},
        SnapCase{"OneAxisSnapsToTheSign", AxisOptions::Horizontal, true, false, 10, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, JoystickSettingsAreStoredNonNegativeAndANoCanvasJoystickComplains) {
    auto* j = NewJoystick({400, 300});
    j->handleRange = -2;
    j->deadZone = -0.3f;
    Step();
    EXPECT_EQ(j->HandleRange(), 2);
    EXPECT_FLOAT_EQ(j->DeadZone(), 0.3f);
    j->SetDeadZone(-0.1f);
    EXPECT_FLOAT_EQ(j->DeadZone(), 0.1f);
    EXPECT_TRUE(tw.Errors().empty());
    GameObject::Create("loose")->AddComponent<InputJoystick>();
    Step();
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{"The Joystick is not placed inside a canvas"}));
}

TEST_F(ControlsTest, ScreenPointToAnchoredPositionWorksInTheControlsRectangle) {
    auto* j = NewJoystick({400, 300});
    Step();
    // The base's anchors are at the centre of the 300x300 area: (0.5 * 300) is taken off and the
    // area's pivot (0.5 * 300) added back, leaving the local point.
    ExpectNear(j->ScreenPointToAnchoredPosition({420, 310}), {20, 10});
}

TEST_F(ControlsTest, FourDirectionsReadTrueWithinTheirAngle) {
    auto* j = NewJoystick<InputJoystickFourDirect>({400, 300});
    ASSERT_TRUE(j->Inputs()[0]);
    EXPECT_EQ(j->Inputs()[0]->gameObject()->Name(), "Up");
    EXPECT_EQ(j->Inputs()[3]->Direct(), Vector2(1, 0));
    Step();
    auto read = [] {
        std::string s;
        for (const char* k : {"Up", "Down", "Left", "Right"}) s += InputCtrl::GetButton(k) ? '1' : '0';
        return s;
    };
    Down(0, {400, 450});  // fully up
    Step();
    EXPECT_EQ(read(), "1000");
    Move(0, {400 + 100 * std::sin(0.7f), 300 + 100 * std::cos(0.7f)});  // 40 degrees right of up
    Step();
    EXPECT_EQ(read(), "1000");
    Move(0, {400 + 100 * std::sin(0.9f), 300 + 100 * std::cos(0.9f)});  // 51.6 degrees: right
    Step();
    EXPECT_EQ(read(), "0001");
    Up(0, {400, 300});
    Step();
    EXPECT_EQ(read(), "0000");
    EXPECT_TRUE(InputCtrl::GetButtonUp("Right"));
    // Edited settings reach the direction inputs.
    j->upKey = "North";
    j->OnSettingsChanged();
    EXPECT_EQ(j->Inputs()[0]->InputKey(), "North");
    // Hidden with the joystick, the directions release.
    Down(0, {400, 450});
    Step();
    EXPECT_TRUE(InputCtrl::GetButton("North"));
    j->gameObject()->SetActive(false);
    EXPECT_FALSE(InputCtrl::GetButton("North"));
}

// ---------------------------------------------------------------- touch pad

TEST_F(ControlsTest, TouchPadPostsTheScaledDragDeltaAndGoesToZero) {
    GameObject* go = ImageRect("pad", canvas->gameObject(), {0, 0}, {400, 400});
    auto* pad = go->AddComponent<InputTouchPad>();
    pad->key = "Look";
    Step();
    EXPECT_EQ(go->GetComponent<Image>()->color, Color(1, 1, 1, 0));
    Down(0, {400, 300});
    Move(0, {410, 300});
    Move(0, {430, 305});  // the drags of one frame add up
    Step();
    Step();
    ExpectNear(InputCtrl::GetAxis2D("Look"), {3.0f, 0.5f});
    Move(0, {440, 305});  // a new frame starts a new sum
    Step();
    Step();
    ExpectNear(InputCtrl::GetAxis2D("Look"), {1.0f, 0.0f});
    Step();  // the finger rests
    EXPECT_EQ(InputCtrl::GetAxis2D("Look"), Vector2(0, 0));
}

// ---------------------------------------------------------------- several fingers

TEST_F(ControlsTest, TwoFingersOnAJoystickAndAButtonPostIndependently) {
    auto* stick = NewJoystick({200, 200});
    NewButton("Jump", {650, 200});
    Reader* r = NewReader("Jump");
    Step();
    Down(0, {200, 250});  // finger 0 pushes the stick half up
    Down(1, {650, 200});  // finger 1 holds Jump
    Step();
    Move(0, {250, 200});  // stick to the right while Jump stays held
    Step();
    ExpectNear(stick->Input(), {0.5f, 0});
    ExpectNear(InputCtrl::GetAxis2D("Move"), {0, 0.5f});
    Up(1, {650, 200});  // lifting the Jump finger leaves the stick alone
    Step();
    ExpectNear(stick->Input(), {0.5f, 0});
    Up(0, {250, 200});
    Step(2);
    EXPECT_EQ(stick->Input(), Vector2(0, 0));
    EXPECT_EQ(r->Joined(), "--- hd- h-- --u --- ---");
}

// ---------------------------------------------------------------- dispatcher guard

TEST_F(ControlsTest, EventSystemCtrlKeepsOnlyOneDispatcherActive) {
    GameObject* holder = GameObject::Create("ctrl holder");
    holder->SetActive(false);
    GameObject* child = GameObject::Create("second dispatcher");
    child->transform()->SetParent(holder->transform(), false);
    child->AddComponent<EventSystem>();
    auto* ctrl = holder->AddComponent<EventSystemCtrl>();
    holder->SetActive(true);  // two dispatchers now: the governed one goes
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(ctrl->es->gameObject(), child);
    Object::DestroyImmediate(events->gameObject());
    ctrl->SetEnabled(false);
    ctrl->SetEnabled(true);  // alone now: it stays
    // Inactive, it was not counted; the governed one is now the only one and comes back.
    EXPECT_TRUE(child->activeSelf());
}

// ---------------------------------------------------------------- focus and the cursor

// Switching away with the controls held: the platform reports no release for a finger held
// through the switch, so losing the focus lets go of every pointer. After it nothing moves and
// no button stays held, however the control was held.
TEST_F(ControlsTest, LosingTheFocusLetsGoOfEveryHeldControl) {
    struct Row {
        const char* name;
        int pointer;
        bool dispatched;  // the press reached the control before the focus went
    } rows[] = {{"a finger", 0, true}, {"the mouse as a finger", -1, true}, {"a press queued in that frame", 1, false}};
    auto* stick = NewJoystick({200, 200});
    NewButton("Jump", {650, 200});
    Reader* jump = NewReader("Jump");
    Step();
    for (const Row& r : rows) {
        Down(r.pointer, {200, 250});       // the stick pushed half up
        Down(r.pointer + 10, {650, 200});  // and Jump held by a second pointer
        if (r.dispatched) {
            Step(2);
            ASSERT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, 0.5f)) << r.name;
            ASSERT_TRUE(InputCtrl::GetButton("Jump")) << r.name;
        }
        ApplicationFocus::SetFocused(false);
        Step(2);
        EXPECT_EQ(stick->Input(), Vector2(0, 0)) << r.name;
        EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(0, 0)) << r.name;
        EXPECT_FALSE(InputCtrl::GetButton("Jump")) << r.name;
        EXPECT_EQ(events->PressedPointerCount(), 0) << r.name;
        ApplicationFocus::SetFocused(true);
        Step();
    }
    EXPECT_EQ(jump->frames.back(), "---");
}

// On a touch screen (or the mouse standing in for a finger) the scripts' cursor requests leave
// the pointer free: capturing it would freeze the one finger the mouse is.
TEST(CursorTest, TheWindowCapturesThePointerOnlyWithoutATouchScreen) {
    struct Row {
        bool touch;
        CursorLockMode mode;
        bool visible;
        Cursor::State expected;
    } rows[] = {{false, CursorLockMode::Locked, false, {true, false, false}},
                {false, CursorLockMode::Confined, true, {false, true, true}},
                {false, CursorLockMode::None, true, {false, false, true}},
                {true, CursorLockMode::Locked, false, {false, false, true}},
                {true, CursorLockMode::Confined, true, {false, false, true}}};
    for (const Row& r : rows) {
        Cursor::lockState = r.mode;
        Cursor::visible = r.visible;
        EXPECT_EQ(Cursor::WindowState(r.touch), r.expected)
            << "touch " << r.touch << ", mode " << static_cast<int>(r.mode);
    }
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}
