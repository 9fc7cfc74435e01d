#pragma once
// How the menus move: buttons and sliders grow towards their start size plus a margin while
// the pointer is over them (one and a half times faster than they shrink back), on real time so
// that they also move in the pause menu; panels fade up when they appear, on game time.
#include "engine/core/Behaviour.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

// Shared by the button and slider visuals.
class HoverGrowth : public engine::UIBehaviour,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler {
public:
    float extraSizeOnHover = 0.15f;
    // Share of the way to the target size covered per second (clamped to the whole way).
    float sizeIncreaseSpeed = 3.0f;
    bool isHoveringButton = false;
    // Replaced before the first frame by the object's local scale on X.
    float startButtonSize = 1.0f;

    void Start() override;
    void Update() override;
    // Entering selects the control (so focus follows the pointer); leaving keeps the selection.
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};

// On a button, switch or basic drop-down list: growth plus the shared hover and click sounds.
class ButtonVisuals : public HoverGrowth, public engine::SerializationListener {
public:
    void PlayButtonClickSound();
    void PlayToggleClickSound(bool value);
    void PlayDropdownClickSound(int index);

    // Hooks the click sound into the control's own event once: as soon as the control is there
    // (attached after it, or when the scene is read), so that a panel shown for the first time
    // in play allocates nothing for it; at the latest on waking.
    void AfterLoad() override;
    void Awake() override;
    void OnPointerEnter(engine::PointerEventData& e) override;

protected:
    void OnAttached() override;

private:
    void HookClickSound();
    bool hooked_ = false;
};

// On a slider: growth only.
class SliderVisuals : public HoverGrowth {};

// On a menu panel: when it appears its group starts at `alphaWhenEnabled` and gains
// `alphaIncreaseSpeed` of opacity per second of game time.
class AlphaManagerForMenusOnOff : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float alphaWhenEnabled = 0.0f;
    float alphaIncreaseSpeed = 1.0f;

    void OnEnable() override;
    void Update() override;
};
