#pragma once
// Interactive widgets: the Selectable base, buttons, switches (Toggle) and sliders.
// A widget reacts only while it is interactable and every canvas group over it allows
// interaction. Changing a value from code raises the change event exactly as a pointer does
// (the *WithoutNotify setters exist for showing a value silently).
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

void RegisterUITypes();

class RectTransform;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    // The graphic that shows the widget's state; the one on the same object when not set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Interactable, and allowed by every canvas group over it.
    bool IsInteractable() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    SelectionState currentSelectionState() const;
    // Makes this the selected object of the current dispatcher.
    void Select();

    // Keyboard driving (the dispatcher calls these for the selected widget): Enter acts as a
    // click; left and right step a value (true when the widget took the step, so that the focus
    // stays on it).
    virtual void Submit() {}
    virtual bool StepValue(int direction) { return false; }

    // Every enabled widget, for keyboard navigation.
    static std::vector<Selectable*> AllEnabled();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the state on the target graphic: darker while pressed, faded while not
    // interactable, framed while it has the focus.
    void LateUpdate() override;

private:
    friend void RegisterUITypes();
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    // The page's way back (its Back button, the pause menu's Resume): the menus' back key
    // (Backspace, a pad's East button) presses it while it can be reached.
    bool cancel = false;
    // Clicks the button from code (keyboard submit, tests): runs onClick when active and interactable.
    void Press();
    void Submit() override { Press(); }
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The check mark: enabled exactly while the switch is on.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void Submit() override;

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;

private:
    friend void RegisterUITypes();
    void Set(bool value, bool notify);
    void ShowState();
    bool isOn_ = true;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // The fill and the handle follow the value through their anchors.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value (raising the event when it changes).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; raises onValueChanged when it changes.
    // Not a number leaves the value as it is.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Where the value lies in the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Awake() override;
    // A tenth of the range per step (one when whole numbers).
    bool StepValue(int direction) override;

private:
    friend void RegisterUITypes();
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
