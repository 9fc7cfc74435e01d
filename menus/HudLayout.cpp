#include "menus/HudLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/view/Screen.h"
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
