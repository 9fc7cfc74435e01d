/*
 * Animates the menus' controls and panels and gives the controls their sounds. Pointer events only
 * set a flag, and Update then eases the scale towards the size that flag asks for. The click sound
 * hangs on the control's own event, so it also plays when the control is worked without a pointer.
 */
#include "menus/MenuWidgetVisuals.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "menus/MenuButtonsSoundsManager.h"

using namespace engine;

// Only X is read, and the target is the same on all axes, so an unevenly scaled control becomes
// even.
void HoverGrowth::Start() { startButtonSize = transform()->LocalScale().x; }

void HoverGrowth::Update() {
    float dt = Time::UnscaledDeltaTime();
    float target = startButtonSize + (isHoveringButton ? extraSizeOnHover : 0.0f);
    float rate = isHoveringButton ? sizeIncreaseSpeed * 1.5f : sizeIncreaseSpeed;
    // Covers a share of the remaining way, so growth slows near the end. At 60 frames a second the
    // defaults give 4.5 / 60 = 0.075 on hover, and the first step goes from 1 to about 1.011. The
    // clamp keeps a long frame from overshooting.
    float c = std::clamp(rate * dt, 0.0f, 1.0f);
    Vector3 s = transform()->LocalScale();
    transform()->SetLocalScale(s + (Vector3(target) - s) * c);
}

void HoverGrowth::OnPointerEnter(PointerEventData&) {
    isHoveringButton = true;
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void HoverGrowth::OnPointerExit(PointerEventData&) { isHoveringButton = false; }

void ButtonVisuals::OnAttached() { HookClickSound(); }

void ButtonVisuals::AfterLoad() { HookClickSound(); }

void ButtonVisuals::Awake() { HookClickSound(); }

void ButtonVisuals::HookClickSound() {
    // Called from three places, of which the first to find the control wins; a second listener
    // would double the click. When no control is found the flag stays false, so a later call tries
    // again.
    if (hooked_ || !gameObject()) return;
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener([] { menu_sounds::Click(); });
        hooked_ = true;
    }
    if (auto* toggle = GetComponent<Toggle>()) {
        toggle->onValueChanged.AddListener([](bool) { menu_sounds::Click(); });
        hooked_ = true;
    }
    // Rich lists (the options page's) are not hooked from here.
    if (auto* list = GetComponent<Dropdown>()) {
        list->onValueChanged.AddListener([](int) { menu_sounds::Click(); });
        hooked_ = true;
    }
}

void ButtonVisuals::OnPointerEnter(PointerEventData& e) {
    HoverGrowth::OnPointerEnter(e);
    menu_sounds::Hover();
}

void ButtonVisuals::PlayButtonClickSound() { menu_sounds::Click(); }
void ButtonVisuals::PlayToggleClickSound(bool) { menu_sounds::Click(); }
void ButtonVisuals::PlayDropdownClickSound(int) { menu_sounds::Click(); }

void AlphaManagerForMenusOnOff::OnEnable() {
    // Every enabling restarts the fade from here.
    if (canvasGroup) canvasGroup->alpha = alphaWhenEnabled;
}

void AlphaManagerForMenusOnOff::Update() {
    if (canvasGroup) canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + alphaIncreaseSpeed * Time::DeltaTime());
}
