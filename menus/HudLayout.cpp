#include "menus/HudLayout.h"

#include <algorithm>

#include "engine/core/Gamepad.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/view/Screen.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchScreen.h"

using namespace engine;

void OnScreenControlsSwitch::Awake() {
    if (onScreenControls) onScreenControls->SetActive(TouchScreen::Present());
}

namespace {
// Was a game controller used this frame: a button pressed or a stick pushed well out?
bool PadUsedNow() {
    if (!Gamepad::Connected()) return false;
    for (int k = static_cast<int>(KeyCode::PadSouth); k <= static_cast<int>(KeyCode::PadRightTrigger); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    constexpr float Pushed = 0.5f;
    return glm::length(Gamepad::LeftStick()) > Pushed || glm::length(Gamepad::RightStick()) > Pushed;
}
}  // namespace

void OnScreenControlsSwitch::Update() {
    if (!onScreenControls || !TouchScreen::Present()) return;
    GameObject* controls = onScreenControls.Get();
    if (controls->activeSelf()) {
        // A pad taken up on a touch screen puts the on-screen controls away (hiding them lets go
        // of what they held), unless a finger is on them.
        EventSystem* events = EventSystem::current();
        if (PadUsedNow() && !(events && events->PressedPointerCount() > 0)) controls->SetActive(false);
    } else if (EventSystem* events = EventSystem::current(); events && events->PressedPointerCount() > 0) {
        // A finger on the screen brings them back.
        controls->SetActive(true);
    }
}

void ShowForTouchScreen::Awake() {
    const bool touch = TouchScreen::Present();
    if (touchScreen) touchScreen->SetActive(touch);
    if (keyboard) keyboard->SetActive(!touch);
}

void SafeAreaFitter::Awake() { Apply(); }
void SafeAreaFitter::Update() { Apply(); }

void SafeAreaFitter::Apply() {
    auto* rect = GetComponent<RectTransform>();
    auto* canvas = GetComponentInParent<Canvas>();
    if (!rect || !canvas || canvas->scaleFactor() <= 0.0f) return;
    const float scale = canvas->scaleFactor();
    const Rect safe = Screen::safeArea();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The insets in canvas units, each with the margin.
    const float left = safe.x / scale + margin.x, right = (w - safe.x - safe.width) / scale + margin.x;
    const float bottom = safe.y / scale + margin.y, top = (h - safe.y - safe.height) / scale + margin.y;
    const Vector2 pivot = rect->pivot();
    const Vector2 size{-(left + right), -(bottom + top)};
    // Stretched anchors put the reference point at the pivot's share of the parent's size.
    const Vector2 position{left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y};
    if (rect->anchorMin() == Vector2(0.0f) && rect->anchorMax() == Vector2(1.0f) && rect->sizeDelta() == size &&
        rect->anchoredPosition() == position)
        return;
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
}

float CanvasScaleWithScreen::ScaleFor(int width, int height) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    return std::min(width / referenceResolution.x, height / referenceResolution.y);
}

void CanvasScaleWithScreen::Awake() { Apply(); }
void CanvasScaleWithScreen::Update() { Apply(); }

void CanvasScaleWithScreen::Apply() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    float scale = ScaleFor(Screen::width(), Screen::height());
    if (scale != canvas->scaleFactor()) canvas->SetScaleFactor(scale);
}
