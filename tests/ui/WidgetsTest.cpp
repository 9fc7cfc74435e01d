/*
 * Drives buttons, toggles, sliders and dropdowns through both code and pointer events, and
 * compares the resulting state with the events raised. Pointer calls queue input that a frame step
 * dispatches, so a press, move and release can be sent together and take effect in one Step; Tap
 * includes its own. At canvas scale 1 the canvas centre is pixel (400, 300), from which the tapped
 * positions follow. Listeners record values in order, which shows missing and surplus
 * notifications alike. The last test exercises the event type alone, without a canvas.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;

TEST_F(UiTest, ButtonClicksOnlyWhileInteractable) {
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(0, {400, 300});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap(0, {400, 300});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas, above the button, whose own flag is still true. Its setting
    // must disable the button as well, and restoring it must be enough to make clicks work again.
    group->interactable = false;
    Tap(0, {400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    group->interactable = true;
    Tap(0, {400, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ToggleRaisesItsEventForClicksAndForCodeButNotWithoutNotify) {
    GameObject* go = ImageRect("t", canvas->gameObject(), {0, 0}, {100, 100});
    GameObject* mark = ImageRect("mark", go, {0, 0}, {10, 10});
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark->GetComponent<Image>();
    // Puts the toggle into a known off state before the listener is attached, so the tap below is
    // a change to on.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    Tap(0, {400, 300});
    toggle->SetIsOn(true);  // unchanged: no event
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    // True comes from the tap and false from SetIsOn(false). The silent change at the end adds no
    // entry, yet the mark's image must follow it.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->GetComponent<Image>()->enabled());
}

TEST_F(UiTest, SliderClampsRoundsAndFollowsThePointer) {
    GameObject* go = ImageRect("s", canvas->gameObject(), {0, 0}, {200, 20});
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetMinValue(-1);
    slider->SetMaxValue(3);
    slider->SetValue(5);
    EXPECT_EQ(slider->value(), 3);
    slider->SetWholeNumbers(true);
    slider->SetValue(1.4f);
    EXPECT_EQ(slider->value(), 1);
    // The slider spans x 300..500: a press at 3/4 of it is value 2, a drag to the left end -1.
    slider->SetWholeNumbers(false);
    // -1 + 3/4 * 4 = 2. The move to x 100 lies 200 pixels left of the slider and is held at the
    // minimum.
    Down(0, {450, 300});
    Move(0, {100, 300});
    Up(0, {100, 300});
    Step();
    EXPECT_EQ(seen, (std::vector<float>{3, 1, 2, -1}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(seen.size(), 4u);
    // The current 0 exceeds the new maximum, so this range change does raise an event, unlike the
    // silent set before it.
    slider->SetMaxValue(-0.5f);  // the value is pulled into the new range
    EXPECT_EQ(slider->value(), -0.5f);
    EXPECT_EQ(seen.back(), -0.5f);
}

// A listener that shows the value it receives in the slider again (as the options screen does)
// ends after one round whatever the value; not a number changes nothing.
TEST_F(UiTest, SliderWithAnEchoingListenerSettlesOnAnyValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        float shown;
        int events;
    };
    // The range is 0.05 to the default maximum of 1. Infinities end at the nearer limit with one
    // event, while not a number leaves 0.5 in place with none.
    const Case cases[] = {{nan, 0.5f, 0}, {inf, 1.0f, 1}, {-inf, 0.05f, 1}, {0.7f, 0.7f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* slider = Rect("s", canvas->gameObject(), {0, 0}, {200, 20})->AddComponent<Slider>();
        slider->SetMinValue(0.05f);
        slider->SetValue(0.5f);
        int events = 0;
        slider->onValueChanged.AddListener([&](float v) {
            // The cap stops a listener that never settles after 100 rounds, so the test fails on
            // the event count and does not recurse until the stack overflows.
            if (++events < 100) slider->SetValue(v);
        });
        slider->SetValue(c.value);
        EXPECT_EQ(slider->value(), c.shown);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(UiTest, SliderMovesItsFillAndHandle) {
    GameObject* go = Rect("s", canvas->gameObject(), {0, 0}, {200, 20});
    GameObject* fill = Rect("fill", go, {0, 0}, {0, 0});
    GameObject* area = Rect("area", go, {0, 0}, {200, 20});
    GameObject* handle = Rect("handle", area, {0, 0}, {10, 10});
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetValue(0.25f);
    // With the default range starting at 0, value 0.25 is also the normalized position. The fill
    // stretches to it, and the handle is anchored at it within its area.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(handle->GetComponent<RectTransform>()->anchorMin().x, 0.25f);
}

// Runs the same body once for each dropdown class. Members of the fixture need \"this->\" in the
// tests, because the base class depends on the template parameter.
template <typename D>
class DropdownTest : public UiTest {};
using DropdownKinds = ::testing::Types<Dropdown, RichDropdown>;
TYPED_TEST_SUITE(DropdownTest, DropdownKinds);

TYPED_TEST(DropdownTest, SelectsByCodeAndThroughItsOptionList) {
    GameObject* go = this->ImageRect("d", this->canvas->gameObject(), {0, 100}, {160, 30});
    GameObject* caption = this->Rect("caption", go, {0, 0}, {160, 30});
    auto* d = go->AddComponent<TypeParam>();
    using CaptionType = std::remove_pointer_t<decltype(d->captionText.Get())>;
    // The caption component must match the pointer type the dropdown declares: Text for one kind,
    // RichTextUI for the other.
    auto* captionText = caption->AddComponent<std::conditional_t<std::is_same_v<CaptionType, Text>, Text, RichTextUI>>();
    d->captionText = captionText;
    d->AddOptions({"Low", "Medium", "High"});
    // The translator's path: m_Options.m_Options.[].m_Text
    EXPECT_EQ(d->m_Options.m_Options[1].m_Text, "Medium");
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->SetValue(7);  // clamped to the last option
    d->SetValue(2);  // unchanged after clamping: no event
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(captionText->text(), "High");

    // Click it open (the widget spans y 385..415), pick the first item below it.
    this->Tap(0, {400, 400});
    ASSERT_TRUE(d->IsExpanded());
    ASSERT_EQ(d->ListObject()->transform()->ChildCount(), 3);
    // 15 units below the widget's lower edge at 385, which falls inside the first item.
    this->Tap(0, {400, 385 - 15});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(captionText->text(), "Low");
    // Opened again and closed by a click beside the list.
    this->Tap(0, {400, 400});
    ASSERT_TRUE(d->IsExpanded());
    this->Tap(0, {10, 10});
    EXPECT_FALSE(d->IsExpanded());
    // 2 is the clamped SetValue(7) and 0 the picked item. Closing the list from outside adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(captionText->text(), "Medium");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(UIEventTest, ListenersMayRemoveThemselvesAndFailuresAreLogged) {
    murel::test::TestWorld tw;
    UIEvent<int> ev;
    std::vector<int> calls;
    int self = 0;
    // The lambda captures self by reference because the id exists only once AddListener has
    // returned. It removes itself during its first call, while the event is still going through
    // its listeners.
    self = ev.AddListener([&](int v) {
        calls.push_back(v);
        ev.RemoveListener(self);
    });
    ev.AddListener([](int) { throw std::runtime_error("listener failed"); });
    ev.AddListener([&](int v) { calls.push_back(v * 10); });
    ev.Invoke(1);
    ev.Invoke(2);
    // The first Invoke gives 1 and 10, the second just 20. The throwing listener in the middle
    // stops neither the later listener nor the caller, and it stays registered, which makes the
    // final count 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(ev.ListenerCount(), 2);
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Exception, "listener failed"));
}
