/*
 * Checks that the input components can be created, configured and driven through their registered
 * type data as well as from C++. The first test looks types up by name, sets fields through
 * reflection and reads the results back from the objects. The second builds a canvas from scene
 * text, puts two fingers on it and reads the outcome through InputCtrl. Both register the input
 * types first, since lookups by name and the scene reader depend on it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/SceneFile.h"
#include "engine/reflect/Type.h"
#include "input/InputCtrl.h"
#include "input/InputTimer.h"
#include "input/InputButton.h"
#include "input/InputJoystick.h"
#include "input/InputTypes.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;
using murel::test::WorldTest;

TEST_F(WorldTest, ControlsAreRegisteredWithTheirOrdersAndEditorFields) {
    RegisterInputTypes();
    struct Order {
        const char* type;
        int order;
    };
    // The timer's order lies below that of the controls, which share a single value.
    for (Order o : {Order{"InputTimer", -10000000}, Order{"InputButton", -1000000}, Order{"InputJoystick", -1000000},
                    Order{"InputJoystickFourDirect", -1000000}, Order{"InputTouchPad", -1000000}}) {
        const TypeInfo* t = TypeRegistry::Find(o.type);
        ASSERT_NE(t, nullptr) << o.type;
        EXPECT_EQ(t->ExecutionOrder(), o.order) << o.type;
    }
    auto* button = GameObject::Create("b")->AddComponent<InputButton>();
    const TypeInfo* bt = TypeRegistry::TypeOfObject(button);
    // Values are written through the field data and read back from the C++ members, so a field
    // registered under the right name but bound to the wrong member would fail here.
    bt->FindField("key")->SetValue(Instance::Of(button), Value("Jump"));
    bt->FindField("interactable")->SetValue(Instance::Of(button), Value(false));
    EXPECT_EQ(button->InputKey(), "Jump");
    EXPECT_FALSE(button->interactable);

    auto* stick = GameObject::Create("j")->AddComponent<InputJoystick>();
    const TypeInfo* jt = TypeRegistry::TypeOfObject(stick);
    jt->FindField("deadZone")->SetValue(Instance::Of(stick), Value(0.25f));
    // An enum field accepts the name of its value as text and stores the matching enumerator.
    jt->FindField("axisOptions")->SetValue(Instance::Of(stick), Value("Vertical"));
    EXPECT_EQ(stick->deadZone, 0.25f);
    EXPECT_EQ(stick->axisOptions, AxisOptions::Vertical);
    // InputKey is a computed member and not a field, hence FindMember. A new joystick answers
    // "Move".
    EXPECT_EQ(jt->FindMember("InputKey")->GetValue(Instance::Of(stick)).AsString(), "Move");

    // Scene data names the four-direction joystick's settings hook by its own name.
    const TypeInfo* four = TypeRegistry::Find("InputJoystickFourDirect");
    EXPECT_NE(four->FindMethod("OnSettingsChanged", 0), nullptr);
    EXPECT_EQ(four->FindMethod("OnValidate", 0), nullptr);
}

// On-screen controls read from scene data, driven by fingers, read through the registry.
TEST_F(UiTest, ControlsFromSceneDataPostTheirKeys) {
    RegisterInputTypes();
    InputTimer::Instance();
    // The joystick refers to "bg" and "knob" before the children with these ids appear in the
    // text, so the reader has to resolve references to later objects.
    const char* scene =
        R"({"objects": [{"name": "Controls", "components": [{"type": "engine.RectTransform"}, {"type": "engine.Canvas"}],
      "children": [
        {"name": "Jump", "components": [
          {"type": "engine.RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 100], "anchoredPosition": [-100, 100]}},
          {"type": "engine.Image"}, {"type": "InputButton", "fields": {"key": "Jump"}}]},
        {"name": "Stick", "components": [
          {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 300], "anchoredPosition": [200, 200]}},
          {"type": "engine.Image"},
          {"type": "InputJoystick", "fields": {"deadZone": 0.1, "background": {"ref": "bg"}, "handle": {"ref": "knob"}}}],
         "children": [{"id": "bg", "name": "Background", "components": [{"type": "engine.RectTransform", "fields": {"sizeDelta": [200, 200]}}],
                       "children": [{"id": "knob", "name": "Knob", "components": [{"type": "engine.RectTransform", "fields": {"sizeDelta": [60, 60]}}]}]}]}]}]})";
    auto roots = SceneReader::ReadText(scene, *world().ActiveScene(), "controls");
    ASSERT_EQ(roots.size(), 1u);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
    Step();
    // The button is anchored to the right edge with an offset of -100, so x = 700 on a canvas 800
    // wide.
    Down(0, {700, 100});  // the Jump button's centre
    Down(1, {200, 280});  // the stick's centre pushed 80 pixels up
    // The second step is for the axis, which is read one frame after its post. The background is
    // 200 wide, so 80 pixels of its radius of 100 give 0.8. The dead zone of 0.1 only cuts off
    // small pushes and does not rescale: stretching would give about 0.78.
    Step(2);
    EXPECT_TRUE(InputCtrl::GetButton("Jump"));
    Vector2 move = InputCtrl::GetAxis2D("Move");
    EXPECT_NEAR(move.x, 0, 1e-5);
    EXPECT_NEAR(move.y, 0.8f, 1e-5);
}
