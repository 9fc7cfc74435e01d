/*
 * Turns pointer events, keyboard steps and direct calls into widget state, value changes and
 * visible feedback. The pointer handlers only record flags; currentSelectionState combines them
 * with interactability and the dispatcher's selection, and LateUpdate paints the result on the
 * target graphic. Toggle and Slider funnel their value changes through a Set that ignores an
 * unchanged value and updates the visuals before it notifies listeners. A Slider drag becomes a
 * share of the track, then a value, and returns to the screen as anchors of the fill and handle.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: a widget that stops being interactable while held shows
// Disabled, and a selected one under the pointer shows Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when the widget is not interactable; the state stays Disabled, and turns to Pressed
    // only if interaction is allowed while the button is still held.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

namespace {
// Weak references: a World torn down takes its widgets without disabling them.
std::vector<Ref<Selectable>>& EnabledSelectables() {
    // With room for every control of a menu: a panel shown in play allocates nothing here.
    static std::vector<Ref<Selectable>> list = [] {
        std::vector<Ref<Selectable>> l;
        l.reserve(128);
        return l;
    }();
    return list;
}
}  // namespace

std::vector<Selectable*> Selectable::AllEnabled() {
    auto& list = EnabledSelectables();
    // Dead references go first, so the returned list holds no null pointers. It is a copy, which
    // lets a caller enable or disable widgets while walking it.
    std::erase_if(list, [](const Ref<Selectable>& s) { return !s; });
    std::vector<Selectable*> out;
    out.reserve(list.size());
    for (auto& s : list) out.push_back(s.Get());
    return out;
}

void Selectable::Awake() {
    // A graphic that was already assigned wins; with none on the object either, LateUpdate has
    // nothing to paint.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& list = EnabledSelectables();
    // Keeps each widget in the list once, even if it is enabled again without a disable between.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Selectable>& s) { return s.Get() == this; }))
        list.emplace_back(this);
}

void Selectable::OnDisable() {
    // Events go only to enabled components, so the release or exit may never arrive; without this
    // reset the widget could come back looking pressed or hovered.
    pointerDown_ = false;
    pointerInside_ = false;
    std::erase_if(EnabledSelectables(), [&](const Ref<Selectable>& s) { return !s || s.Get() == this; });
    // The graphic can stay visible after its widget is disabled, so the state's tint and frame are
    // taken off it.
    if (Graphic* g = targetGraphic.Get()) {
        g->tint = Color::White();
        g->outline = 0.0f;
    }
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const SelectionState state = currentSelectionState();
    // The tint is rewritten on each run, so a tint set elsewhere on this graphic does not last.
    // Selected falls to the default: only the frame marks it.
    switch (state) {
        case SelectionState::Pressed: g->tint = {0.7f, 0.7f, 0.7f, 1.0f}; break;
        case SelectionState::Disabled: g->tint = {0.8f, 0.8f, 0.8f, 0.5f}; break;
        case SelectionState::Highlighted: g->tint = {1.15f, 1.15f, 1.15f, 1.0f}; break;
        default: g->tint = Color::White(); break;
    }
    // The focus frame, in the menus' accent colour.
    const bool focused =
        state == SelectionState::Selected || (state == SelectionState::Pressed && EventSystem::current() &&
                                              EventSystem::current()->currentSelectedGameObject() == gameObject());
    // Pressed hides Selected in the state, so the selection is asked for again there; otherwise
    // the frame would vanish while a selected widget is held.
    g->outline = focused ? 4.0f : 0.0f;
    g->outlineColor = {1.0f, 0.78f, 0.42f, 1.0f};
}

// ---------------------------------------------------------------- Button

void Button::Press() {
    // Press can be called without a pointer, so it makes its own checks.
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Awake() {
    Selectable::Awake();
    // Brings the mark in line with the initial value without raising the change event.
    ShowState();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    // Stops a listener that writes the received value back from raising the event again.
    if (isOn_ == value) return;
    isOn_ = value;
    ShowState();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Submit() {
    if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- Slider

void Slider::Awake() {
    Selectable::Awake();
    // NaN stands for a value not yet set, and the slider then starts at its lower bound. This
    // comes before the clamp, which needs a real number.
    if (std::isnan(value_)) value_ = std::min(minValue_, maxValue_);
    value_ = ClampValue(value_);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The bounds may be given in reverse: with a minimum of 10 and a maximum of 0, a value of 12
    // clamps to 10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // Not a number is no value at all: the slider keeps its own (NaN never equals the current
    // value, so taking it would raise the change event for ever between the slider and a listener
    // that shows the value it receives).
    if (std::isnan(v)) return;
    v = ClampValue(v);
    // Compared after clamping, so pushing a 0 to 10 slider from 10 to 12 raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Needed even when Set returns early: at value 5, moving the minimum from 0 to -10 leaves the
    // value alone but shifts its share from 0.5 to 0.75. The other two range setters do the same.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // A range without width has no share to compute, so the slider shows as empty.
    if (minValue_ == maxValue_) return 0.0f;
    return math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * math::Clamp01(n)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (fillRect) {
        Vector2 lo(0, 0), hi(1, 1);
        // The fill stretches from the starting edge to the value: at a share of 0.3 it covers 0 to
        // 0.3, or 0.7 to 1 when reversed.
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        Vector2 lo(0, 0), hi(1, 1);
        // Both anchors meet on the sliding axis, so the handle keeps its own length there while it
        // stretches with the track across it.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the handle (or the fill) moves in; the slider itself when it has neither.
    RectTransform* area = nullptr;
    // Measured against the parent because the handle itself moves with the value.
    if (handleRect && handleRect->transform()->Parent())
        area = handleRect->transform()->Parent()->gameObject()->GetComponent<RectTransform>();
    if (!area && fillRect && fillRect->transform()->Parent())
        area = fillRect->transform()->Parent()->gameObject()->GetComponent<RectTransform>();
    if (!area) area = rectTransform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return;
    Rect r = area->rect();
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0.0f) return;
    // On a track 200 wide with a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25
    // when reversed. Points beyond the ends clamp to 0 or 1.
    float n = math::Clamp01((local[axis] - r.min()[axis]) / extent);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

// The parameter hides the member of the same name, hence `this->`. True means the slider accepted
// the step, even if it was already at its end.
bool Slider::StepValue(int direction) {
    if (!IsActive() || !IsInteractable() || direction == 0) return false;
    const bool reversed = this->direction == Direction::RightToLeft || this->direction == Direction::TopToBottom;
    // A tenth of the range: 0 to 50 steps by 5. Whole-number sliders step by 1, since a smaller
    // step could round back to the same value.
    const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
    SetValue(value_ + step * static_cast<float>(reversed ? -direction : direction));
    return true;
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    // The base selects the widget and marks it pressed before the value jumps to the pressed
    // point.
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on every drag event, because interaction can be switched off while the pointer is
    // held.
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(e);
}

}  // namespace engine
