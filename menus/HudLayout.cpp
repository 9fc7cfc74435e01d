/*
 * Chooses between touch and desktop objects once, on Awake, and fits canvases and rectangles to
 * the screen on Awake and again in every Update. CanvasScaleWithScreen writes the canvas scale
 * that SafeAreaFitter divides pixels by, and both compare before writing, so a frame in which
 * nothing changed sets nothing.
 */
#include "menus/HudLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/math/Rect.h"
#include "engine/view/Screen.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchScreen.h"

using namespace engine;

void OnScreenControlsSwitch::Awake() {
    if (onScreenControls) onScreenControls->SetActive(TouchScreen::Present());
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
    // The scale divides the pixel insets below, so zero is turned away here.
    if (!rect || !canvas || canvas->scaleFactor() <= 0.0f) return;
    const float scale = canvas->scaleFactor();
    const Rect safe = Screen::safeArea();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The insets in canvas units, each with the margin.
    const float left = safe.x / scale + margin.x, right = (w - safe.x - safe.width) / scale + margin.x;
    const float bottom = safe.y / scale + margin.y, top = (h - safe.y - safe.height) / scale + margin.y;
    const Vector2 pivot = rect->pivot();
    // With stretched anchors this is the difference from the parent's size: insets of 100 left and
    // 60 right give a width of -160 and, with pivot.x at 0.5, a position of 20.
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
    // The smaller ratio lets both axes fit: 2400 x 1080 against 1280 x 720 gives min(1.875, 1.5) =
    // 1.5, a canvas of 1600 x 720 units.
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
