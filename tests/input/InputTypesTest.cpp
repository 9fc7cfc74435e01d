#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "input/InputButton.h"
#include "input/InputJoystick.h"
#include "input/InputTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

TEST_F(WorldTest, ControlsAreRegisteredWithTheirOrdersAndEditorFields) {
    RegisterInputTypes();
    struct Order {
        const char* type;
        int order;
    };
    for (Order o : {Order{"InputTimer", -10000000}, Order{"InputButton", -1000000}, Order{"InputJoystick", -1000000},
                    Order{"InputJoystickFourDirect", -1000000}, Order{"InputTouchPad", -1000000}}) {
        const TypeInfo* t = TypeRegistry::Find(o.type);
        ASSERT_NE(t, nullptr) << o.type;
        EXPECT_EQ(t->ExecutionOrder(), o.order) << o.type;
    }
    auto* button = GameObject::Create("b")->AddComponent<InputButton>();
    const TypeInfo* bt = TypeRegistry::TypeOfObject(button);
    bt->FindField("key")->SetValue(Instance::Of(button), Value("Jump"));
    bt->FindField("interactable")->SetValue(Instance::Of(button), Value(false));
    EXPECT_EQ(button->InputKey(), "Jump");
    EXPECT_FALSE(button->interactable);

    auto* stick = GameObject::Create("j")->AddComponent<InputJoystick>();
    const TypeInfo* jt = TypeRegistry::TypeOfObject(stick);
    jt->FindField("deadZone")->SetValue(Instance::Of(stick), Value(0.25f));
    jt->FindField("axisOptions")->SetValue(Instance::Of(stick), Value("Vertical"));
    EXPECT_EQ(stick->deadZone, 0.25f);
    EXPECT_EQ(stick->axisOptions, AxisOptions::Vertical);
    EXPECT_EQ(jt->FindMember("InputKey")->GetValue(Instance::Of(stick)).AsString(), "Move");
}
