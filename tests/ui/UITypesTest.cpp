/*
 * Checks that UI components can be driven through their type descriptions alone: members read and
 * written by name or path, methods invoked by name, and whole widget trees built from scene text.
 * Each test calls RegisterUITypes first, because the lookups that follow go through the registry.
 * The last two tests pass JSON to SceneReader::ReadText and inspect the live objects it returns,
 * so loading and the widgets' own behaviour are tested together.
 */
#include <gtest/gtest.h>

#include "engine/data/SceneFile.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/Type.h"
#include "engine/ui/UITypes.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;

TEST_F(UiTest, LabelAndRichTextsExposeTheirTextByName) {
    RegisterUITypes();
    GameObject* go = Rect("labels", canvas->gameObject(), {0, 0}, {10, 10});
    auto* label = go->AddComponent<Text>();
    auto* world = GameObject::Create("in world")->AddComponent<RichTextWorld>();
    auto* mesh = GameObject::Create("mesh")->AddComponent<TextMesh>();
    // The element type is spelled out because three different pointer types would not deduce a
    // common one.
    for (Object* o : std::initializer_list<Object*>{label, world, mesh}) {
        // The pointer is a plain Object*, so the member is found only if the registry answers with
        // the runtime type.
        const TypeInfo* t = TypeRegistry::TypeOfObject(o);
        ASSERT_NE(t, nullptr);
        const MemberInfo* text = t->FindMember("text");
        ASSERT_NE(text, nullptr) << t->FullName();
        text->SetValue(Instance::Of(o), Value("hello"));
        EXPECT_EQ(text->GetValue(Instance::Of(o)).AsString(), "hello");
    }
    // Reading through the component's own accessor shows that the write reached the object, not
    // just a value held by the reflection layer.
    EXPECT_EQ(world->text(), "hello");
    EXPECT_TRUE(TypeRegistry::TypeOfObject(world)->IsA(TypeRegistry::Find("engine.RichText")));
    // Pointer events are dispatched after the input frame counter and before the controls post.
    EXPECT_EQ(TypeRegistry::Find("engine.EventSystem")->ExecutionOrder(), -5000000);
    // Checked at compile time, so constants in the wrong order stop the build instead of failing a
    // run.
    static_assert(order::InputFrame < EventSystem::Order && EventSystem::Order < order::Controls);
}

TEST_F(UiTest, DropdownOptionTextsAreReachedByTheirMemberPath) {
    RegisterUITypes();
    auto* d = ImageRect("d", canvas->gameObject(), {0, 0}, {10, 10})->AddComponent<RichDropdown>();
    d->AddOptions({"Low", "High"});
    const TypeInfo* t = TypeRegistry::TypeOfObject(d);
    // m_Options . m_Options . [] . m_Text
    Value optionList = t->FindField("m_Options")->GetValue(Instance::Of(d));
    ASSERT_NE(optionList.Type(), nullptr);
    EXPECT_FALSE(optionList.Type()->IsValueType());  // a reference: writes reach the widget
    const MemberInfo* options = optionList.Type()->FindField("m_Options");
    auto* list = static_cast<std::vector<OptionData>*>(options->Address(Instance::Of(optionList)));
    // The same address proves that the path leads to the widget's own list; writing to a copy
    // would leave the dropdown unchanged.
    ASSERT_EQ(list, &d->m_Options.m_Options);
    const MemberInfo* text = TypeRegistry::Find("engine.OptionData")->FindField("m_Text");
    // Reflection is left for one step here: the vector is indexed directly, then m_Text is written
    // through its description. Index 1 is "High".
    text->SetValue(Instance::Of((*list)[1]), Value("Haut"));
    EXPECT_EQ(d->options()[1].m_Text, "Haut");
}

namespace {
struct Counter : Behaviour {
    int clicks = 0;
    void Clicked() { ++clicks; }
};
}  // namespace

// A menu read from scene data: canvas, a button placed by its anchors with a label, and the
// button's click bound to a script's method.
TEST_F(UiTest, AMenuFromSceneDataIsPlacedAndItsButtonCallsItsScript) {
    RegisterUITypes();
    // The scene text names the script by its registered name, UiTestCounter, and the button names
    // the method by string, so both must be registered before the text is read.
    Reflect::Class<Counter>("UiTestCounter").Base<Behaviour>().Method("Clicked", &Counter::Clicked);
    // The button's call refers to the id "counter", which appears only later in the text, in the
    // second root. The reference therefore has to resolve whatever the order of the objects.
    const char* scene = R"({"objects": [
      {"name": "Menu", "components": [{"type": "engine.RectTransform"},
                                      {"type": "engine.Canvas", "fields": {"scaleFactor": 2, "sortingOrder": 5}}],
       "children": [
        {"name": "Play", "components": [
          {"type": "engine.Image", "fields": {"color": [1, 0, 0, 1]}},
          {"type": "engine.RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                     "sizeDelta": [100, 50], "anchoredPosition": [-10, 10]}},
          {"type": "engine.Button", "fields": {"onClick": {"calls": [{"target": {"ref": "counter"}, "method": "Clicked"}]}}}],
         "children": [
          {"name": "Label", "components": [
            {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "engine.Text", "fields": {"text": "Play", "raycastTarget": false}}]}]}]},
      {"name": "Script", "components": [{"id": "counter", "type": "UiTestCounter"}]}]})";
    auto roots = SceneReader::ReadText(scene, *world().ActiveScene(), "menu");
    ASSERT_EQ(roots.size(), 2u);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
    GameObject* play = roots[0]->transform()->GetChild(0)->gameObject();
    // Play lists its Image ahead of its RectTransform; that order must not leave the object with
    // two of them.
    EXPECT_EQ(play->GetComponents<RectTransform>().size(), 1u);
    // 400x300 canvas units on the 800x600 screen: the button spans x 290..390, y 10..60.
    Vector3 c[4];
    // Corners come in screen pixels, twice the canvas units. Anchor and pivot are both the bottom
    // right corner, so the right edge is (400 - 10) x 2 = 780, the left edge 780 - 200 = 580 and
    // the bottom 10 x 2 = 20.
    play->GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 580, 1e-3);
    EXPECT_NEAR(c[0].y, 20, 1e-3);
    EXPECT_NEAR(c[2].x, 780, 1e-3);
    auto* counter = roots[1]->GetComponent<Counter>();
    // The start value tells failures apart: -1 means the listener never ran, 0 that it ran before
    // the script's method.
    int seenByListener = -1;
    play->GetComponent<Button>()->onClick.AddListener([&] { seenByListener = counter->clicks; });
    // In pixels the button spans x 580..780 and y 20..120, so this tap is inside. The label is
    // stretched over the whole button, but has raycastTarget off.
    Tap(0, {700, 70});
    Tap(0, {790, 70});  // beside it
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(seenByListener, 1);  // scene calls run before listeners
    EXPECT_EQ(play->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text(), "Play");
}

TEST_F(UiTest, WidgetValuesFromSceneDataAreRawAndMethodsByNameNotify) {
    RegisterUITypes();
    const char* scene =
        R"({"objects": [{"name": "Options", "components": [{"type": "engine.RectTransform"}, {"type": "engine.Canvas"}],
      "children": [
        {"name": "Volume", "components": [{"type": "engine.Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12.4}}]},
        {"name": "Vsync", "components": [{"type": "engine.Toggle", "fields": {"isOn": false}}]},
        {"name": "Quality", "components": [{"type": "engine.RichDropdown",
          "fields": {"value": 1, "m_Options": {"m_Options": [{"m_Text": "Low"}, {"m_Text": "High"}]}}}]}]}]})";
    auto roots = SceneReader::ReadText(scene, *world().ActiveScene(), "options");
    ASSERT_EQ(roots.size(), 1u);
    Transform* t = roots[0]->transform();
    auto* slider = t->GetChild(0)->gameObject()->GetComponent<Slider>();
    auto* toggle = t->GetChild(1)->gameObject()->GetComponent<Toggle>();
    auto* list = t->GetChild(2)->gameObject()->GetComponent<RichDropdown>();
    // Rounding 12.4 to a whole number gives 12, still above maxValue, so the 10 comes from the
    // clamp.
    EXPECT_EQ(slider->value(), 10);  // brought into range on creation
    EXPECT_FALSE(toggle->isOn());
    ASSERT_EQ(list->options().size(), 2u);
    // The text gives value before the options, so the 1 must survive being read while the list may
    // still be empty.
    EXPECT_EQ(list->value(), 1);
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    // The toggle was loaded as off, so this is a real change and raises the event once. The
    // listener was added after loading and counts nothing from it.
    TypeRegistry::TypeOfObject(toggle)->FindMethod("SetIsOn", 1)->Invoke(Instance::Of(toggle), Value(true));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}
