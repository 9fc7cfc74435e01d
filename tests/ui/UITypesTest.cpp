#include <gtest/gtest.h>

#include "engine/data/EventList.h"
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
    for (Object* o : std::initializer_list<Object*>{label, world, mesh}) {
        const TypeInfo* t = TypeRegistry::TypeOfObject(o);
        ASSERT_NE(t, nullptr);
        const MemberInfo* text = t->FindMember("text");
        ASSERT_NE(text, nullptr) << t->FullName();
        text->SetValue(Instance::Of(o), Value("hello"));
        EXPECT_EQ(text->GetValue(Instance::Of(o)).AsString(), "hello");
    }
    EXPECT_EQ(world->text(), "hello");
    EXPECT_TRUE(TypeRegistry::TypeOfObject(world)->IsA(TypeRegistry::Find("engine.RichText")));
    EXPECT_EQ(TypeRegistry::Find("engine.EventSystem")->ExecutionOrder(), -1000);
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
    ASSERT_EQ(list, &d->m_Options.m_Options);
    const MemberInfo* text = TypeRegistry::Find("engine.OptionData")->FindField("m_Text");
    text->SetValue(Instance::Of((*list)[1]), Value("Haut"));
    EXPECT_EQ(d->options()[1].m_Text, "Haut");
}

TEST_F(UiTest, WidgetValuesSetByNameRaiseTheirEvents) {
    RegisterUITypes();
    auto* toggle = ImageRect("t", canvas->gameObject(), {0, 0}, {10, 10})->AddComponent<Toggle>();
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    TypeRegistry::TypeOfObject(toggle)->FindMember("isOn")->SetValue(Instance::Of(toggle), Value(false));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

namespace {
struct Counter : Behaviour {
    int clicks = 0;
    void Clicked() { ++clicks; }
};
}  // namespace

TEST_F(UiTest, SceneDataCallsRunBeforeListenersWhenAButtonIsClicked) {
    RegisterUITypes();
    Reflect::Class<Counter>("UiTestCounter").Base<Behaviour>().Method("Clicked", &Counter::Clicked);
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    auto* button = go->AddComponent<Button>();
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    EventList calls;
    PersistentCall call;
    call.target = counter;
    call.methodName = "Clicked";
    calls.calls.push_back(call);
    TypeRegistry::TypeOfObject(button)->FindMember("onClick")->SetValue(Instance::Of(button), Value::Box(calls));
    std::vector<int> seenByListener;
    button->onClick.AddListener([&] { seenByListener.push_back(counter->clicks); });
    Tap(0, {400, 300});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(seenByListener, std::vector<int>{1});
}
