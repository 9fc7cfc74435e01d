// The input registry's rules: frame stamps, edges, previous-frame values, conversions,
// duplicate keys, pruning, the timer and start-up.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/core/ExecutionOrder.h"
#include "input/InputButton.h"
#include "input/InputCtrl.h"
#include "input/InputTimer.h"
#include "input/InputTouchPad.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {
// A fresh World whose input timer already runs, so that posts carry real frame numbers.
class InputTest : public murel::test::WorldTest {
protected:
    // The timer counts from 0, so this one step leaves the frame count at 1 before a test body
    // starts to post or read.
    void SetUp() override {
        InputTimer::Instance();
        Step();
    }
};
}  // namespace

namespace {

// Posts a scripted list of values in each frame, in the controls' slot of the frame.
struct ScriptedControl : InputBase {
    // The order belongs to the type and is set before the first instance can update, so scripted
    // posts fall in the same slot of the frame as those of real controls.
    ScriptedControl() { World::SetExecutionOrder<ScriptedControl>(engine::order::Controls); }
    std::string key = "Key";
    std::vector<std::vector<Value>> frames;
    size_t next = 0;
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    // One inner list is consumed per frame. An empty list makes a silent frame, and once the
    // script has run out the control posts nothing more, so a control without a script speaks only
    // through Post.
    void Update() override {
        if (next < frames.size())
            for (auto& v : frames[next]) PostValue(v);
        ++next;
    }
    // Posts from the test body, between two steps. The value is stamped with the count of the step
    // that has just ended, so a reader of last-frame values needs one more Step to see it.
    void Post(const Value& v) { PostValue(v); }

protected:
    void Release() override {}
};

// The object is created before the key is moved from, so both end up with the same text.
ScriptedControl* NewControl(std::string key = "Key") {
    auto* c = GameObject::Create(key)->AddComponent<ScriptedControl>();
    c->key = std::move(key);
    return c;
}

// "h" held, "d" pressed, "u" released, "-" none, per frame.
std::string Read(const std::string& key) {
    std::string s;
    // The three characters have fixed places, so a fresh press reads "hd-", a press that goes on
    // "h--" and a release "--u".
    s += InputCtrl::GetButton(key) ? 'h' : '-';
    s += InputCtrl::GetButtonDown(key) ? 'd' : '-';
    s += InputCtrl::GetButtonUp(key) ? 'u' : '-';
    return s;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The expected text needs one group for each entry in posts, silent frames included.
struct EdgeCase {
    const char* name;
    std::vector<std::vector<Value>> posts;  // per frame
    const char* expected;                   // per frame, space separated
};

class ButtonEdges : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

}  // namespace

// Buttons are read right after the step that posted them and already show that frame's value,
// unlike axes, which show it a frame later.
TEST_P(ButtonEdges, FollowFrameStamps) {
    const EdgeCase& c = GetParam();
    ScriptedControl* control = NewControl();
    control->frames = c.posts;
    std::string got;
    for (size_t i = 0; i < c.posts.size(); ++i) {
        Step();
        got += (i ? " " : "") + Read("Key");
    }
    EXPECT_EQ(got, c.expected);
}

// An edge needs a boolean from the frame directly before. After {true}, {} a true is a new press
// and a false is no release. A Vector2 followed by true reads "h--": held, but not pressed. The
// integer 1 is not held, and as it is not false it does not count as a release of the true before
// it.
INSTANTIATE_TEST_SUITE_P(
    Registry, ButtonEdges,
    ::testing::Values(EdgeCase{"HeldFourFramesThenReleased",
                               {{}, {true}, {true}, {true}, {true}, {false}, {}},
                               "--- hd- h-- h-- h-- --u ---"},
                      EdgeCase{"SilentFrameMakesANewPress", {{true}, {}, {true}}, "hd- --- hd-"},
                      EdgeCase{"FalseAfterAGapIsNoRelease", {{true}, {}, {false}}, "hd- --- ---"},
                      EdgeCase{"TwoPostsInOneFrameLastWins", {{false}, {true, false}, {true}}, "--- --- hd-"},
                      EdgeCase{"TrueThenFalseInOneFrameAfterHeld", {{true}, {true, false}}, "hd- --u"},
                      EdgeCase{
                          "NonBooleanBeforeIsNoPress", {{Value(Vector2(1, 0))}, {true}, {Value(1)}}, "--- h-- ---"},
                      EdgeCase{"StringTrueIsNotHeld", {{Value("True")}}, "---"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first post is stamped f, the next two f + 1. The second post of frame f + 1 replaces only
// the current value. If it also shifted the previous one, the text would show preData True with
// frame f + 1, and edge detection would compare two values of the same frame.
TEST_F(InputTest, TwoPostsInOneFrameKeepTheEarlierFramesValueAsPrevious) {
    ScriptedControl* c = NewControl();
    Step();
    int f = InputTimer::Instance()->FrameCount();
    c->Post(false);
    Step();
    c->Post(true);
    c->Post(false);
    EXPECT_EQ(InputCtrl::EntryText("Key"), "preData: False, preUpdateFrame: " + std::to_string(f) +
                                               ", data: False, updateFrame: " + std::to_string(f + 1));
    EXPECT_EQ(InputCtrl::EntryText("Unknown"), "");
}

TEST_F(InputTest, ValuesAreReadOneFrameAfterTheirPost) {
    ScriptedControl* c = NewControl("Move");
    // The vector posted in step 1 is seen in step 2, and the silent step 2 makes step 3 read zero
    // again. A value therefore lasts for one frame of reading and does not linger until the next
    // post.
    c->frames = {{}, {Value(Vector2(0.5f, 1))}, {}, {Value(Vector2(1, 0))}, {Value(Vector2(0, 1))}, {}};
    std::vector<Vector2> seen;
    for (int i = 0; i < 6; ++i) {
        Step();
        seen.push_back(InputCtrl::GetAxis2D("Move"));
    }
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 0}, {0, 0}, {0.5f, 1}, {0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(InputCtrl::GetAxis2D("Never"), Vector2(0, 0));
    EXPECT_FALSE(InputCtrl::GetButton("Never"));
}

TEST_F(InputTest, GetValueConvertsPrimitivesAndOtherTypesThroughJson) {
    ScriptedControl* c = NewControl("K");
    // GetValue reads what was posted in the frame before, so the step after the post makes the
    // value readable. Each call also replaces the value of the call before.
    auto postedLastFrame = [&](const Value& v) {
        c->Post(v);
        Step();
    };
    Step();
    postedLastFrame(true);
    EXPECT_EQ(InputCtrl::GetValue<float>("K"), 1.0f);
    EXPECT_EQ(InputCtrl::GetValue<int>("K"), 1);
    EXPECT_EQ(InputCtrl::GetValue<bool>("K"), true);
    // A bool has no fields: it reads as a zero vector, without complaint.
    EXPECT_EQ(InputCtrl::GetValue<Vector2>("K"), Vector2(0, 0));
    postedLastFrame(Value("2.5"));
    EXPECT_EQ(InputCtrl::GetValue<float>("K"), 2.5f);
    // Vector2 to Vector3 goes field by field, and z, which the source lacks, stays 0. Asking for a
    // Value returns the posted one unconverted.
    postedLastFrame(Value(Vector2(1, 2)));
    EXPECT_EQ(InputCtrl::GetValue<Vector3>("K"), Vector3(1, 2, 0));
    EXPECT_EQ(InputCtrl::GetValue<Value>("K"), Value(Vector2(1, 2)));
    EXPECT_TRUE(tw.Errors().empty());

    // All three reads give 0, but only two log. Text that is no number fails as a plain
    // conversion, a vector fails on the JSON path, and an empty Value is taken as zero without an
    // error.
    postedLastFrame(Value("abc"));
    EXPECT_EQ(InputCtrl::GetValue<float>("K"), 0.0f);
    postedLastFrame(Value(Vector2(1, 2)));
    EXPECT_EQ(InputCtrl::GetValue<float>("K"), 0.0f);
    postedLastFrame(Value());
    EXPECT_EQ(InputCtrl::GetValue<float>("K"), 0.0f);
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{"Convert Failure : {inputKey = K,type = System.Single} ",
                                                     "Json Convert Failure : {inputKey = K,type = System.Single} "}));
}

namespace {
struct PadState {
    float x = 0, y = 0, pressure = 0;
};
// The defaults are not zero, so a field that was left alone can be told from one that was
// overwritten with zero.
struct Aim {
    float x = 5, z = 7;
};
}  // namespace

// Fields are matched by their registered names: Vector2 takes x and y and ignores pressure, while
// Aim takes only x.
TEST_F(InputTest, GetValueReadsOtherTypesFieldByName) {
    Reflect::Struct<PadState>("PadState")
        .Field("x", &PadState::x)
        .Field("y", &PadState::y)
        .Field("pressure", &PadState::pressure);
    Reflect::Struct<Aim>("Aim").Field("x", &Aim::x).Field("z", &Aim::z);
    ScriptedControl* c = NewControl("K");
    c->Post(Value::Box(PadState{1.5f, -2, 0.5f}));
    Step();
    EXPECT_EQ(InputCtrl::GetValue<Vector2>("K"), Vector2(1.5f, -2));
    Aim aim = InputCtrl::GetValue<Aim>("K");
    EXPECT_EQ(aim.x, 1.5f);
    EXPECT_EQ(aim.z, 7);  // missing from the source: keeps its default
    // A struct cannot become a bool, which is logged, whereas a bool read as a Vector2 gives zero
    // silently.
    EXPECT_EQ(InputCtrl::GetValue<bool>("K"), false);
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{"Json Convert Failure : {inputKey = K,type = System.Boolean} "}));
}

// The keys change after both buttons have registered, so the duplicate is noticed by the lookup,
// which compares current keys, and not on registration.
TEST_F(InputTest, DuplicateKeysAreLoggedAndTheFirstRegisteredWins) {
    auto* first = GameObject::Create("a")->AddComponent<InputButton>();
    auto* second = GameObject::Create("b")->AddComponent<InputButton>();
    first->key = second->key = "Interact";
    InputBase* found = nullptr;
    ASSERT_TRUE(InputCtrl::TryFind("Interact", found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{"多个输入有相同的 Interact"}));
    // The first control with the key is a button, so a lookup for a touch pad fails. A failed
    // lookup also sets the caller's pointer to null, as the case-sensitive miss below shows with a
    // pointer that was set before.
    InputTouchPad* pad = nullptr;
    EXPECT_FALSE(InputCtrl::TryFind("Interact", pad));
    EXPECT_EQ(pad, nullptr);
    InputButton* button = nullptr;
    EXPECT_TRUE(InputCtrl::TryFind("Interact", button));
    EXPECT_FALSE(InputCtrl::TryFind("interact", found));  // keys are case-sensitive
    EXPECT_EQ(found, nullptr);
}

// Both buttons keep the default key "Button". Destroy takes effect by the end of the step and
// DestroyImmediate at once, and no duplicate is logged because the first button is gone before the
// lookup.
TEST_F(InputTest, DestroyedControlsAreNeverFound) {
    auto* first = GameObject::Create("a")->AddComponent<InputButton>();
    auto* second = GameObject::Create("b")->AddComponent<InputButton>();
    Object::Destroy(first->gameObject());
    Step();
    InputBase* found = nullptr;
    ASSERT_TRUE(InputCtrl::TryFind("Button", found));
    EXPECT_EQ(found, second);
    Object::DestroyImmediate(second->gameObject());
    EXPECT_FALSE(InputCtrl::TryFind("Button", found));
    EXPECT_TRUE(tw.Errors().empty());
}

// A component added to an inactive object is not registered until the object is first activated.
// Disabling it later does not take it off the list, so a successful lookup does not mean that the
// control is enabled.
TEST_F(InputTest, ControlsRegisterWhenFirstActiveAndStayRegisteredWhenDisabled) {
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    auto* button = go->AddComponent<InputButton>();
    InputBase* found = nullptr;
    EXPECT_FALSE(InputCtrl::TryFind("Button", found));
    go->SetActive(true);
    EXPECT_TRUE(InputCtrl::TryFind("Button", found));
    button->SetEnabled(false);
    EXPECT_TRUE(InputCtrl::TryFind("Button", found));
    EXPECT_NE(button->ToString().find(", InputKey: Button"), std::string::npos);
}

// This uses the plain world fixture because InputTest would already have made the timer, and the
// test needs to see Instance create it at frame 0.
TEST_F(WorldTest, TimerIsMadeOnDemandKeptAcrossLoadsAndUnique) {
    InputTimer* t = InputTimer::Instance();
    EXPECT_EQ(t->gameObject()->Name(), "InputTimer");
    EXPECT_EQ(t->gameObject()->scene(), world().DontDestroyOnLoadScene());
    EXPECT_EQ(t->FrameCount(), 0);
    Step(3);
    EXPECT_EQ(t->FrameCount(), 3);
    GameObject* extra = GameObject::Create("extra timer");
    extra->AddComponent<InputTimer>();
    // The raw pointer cannot tell whether its object still exists. The Ref turns false once the
    // surplus timer's object has been destroyed.
    Ref<GameObject> extraRef = extra;
    Step();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(InputTimer::Instance(), t);
    Object::DestroyImmediate(t->gameObject());
    InputTimer* again = InputTimer::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, t);
}

TEST_F(InputTest, InitBeforeTheFirstSceneEmptiesControlsAndValues) {
    // A control kept across loads: only Init can take it off the list.
    ScriptedControl* c = NewControl("K");
    GameObject::DontDestroyOnLoad(c->gameObject());
    Step();
    c->Post(true);
    // Without this check the empty text after Boot would prove nothing, since an unknown key gives
    // an empty text too.
    ASSERT_NE(InputCtrl::EntryText("K"), "");
    // Boot needs a first scene to load. This one builds nothing, so no new control can register
    // under the key.
    world().BuildList().push_back({"Empty", "", [](Scene&) {}});
    InputCtrl::RegisterStartup(world());
    world().Boot();
    EXPECT_EQ(InputCtrl::EntryText("K"), "");
    InputBase* found = nullptr;
    EXPECT_FALSE(InputCtrl::TryFind("K", found));
}
