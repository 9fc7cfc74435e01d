#pragma once
// Layout helpers of the in-game overlay and the menus.
//
// OnScreenControlsSwitch sits on an object above the on-screen controls, whose root starts
// inactive in the scene data, and shows them on creation only on a touch screen. Elsewhere they
// never wake, so they never register with the input registry and post nothing, and the desktop
// control set is the only one posting the keys (a scene read without this component keeps them
// asleep too). It wakes just before the controls' own execution order. The "Interact" button
// itself stays active under the root: it must wake once to register, so that the interactions
// can find it and hide it while nothing is targeted.
//
// CanvasScaleWithScreen sets its canvas's scale so that a layout made for
// `referenceResolution` canvas units always fits the screen: the canvas covers at least that
// many units on both axes, and wider or taller screens get the extra room at their edges,
// where corner-anchored controls follow them.
#include "engine/core/Behaviour.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class OnScreenControlsSwitch : public engine::Behaviour {
public:
    static constexpr int Order = engine::order::ControlsSwitch;
    engine::Ref<engine::GameObject> onScreenControls;
    void Awake() override;
};

// Shows the object meant for the screen the game runs on and hides the other, on creation: a
// hint that names a key ("Hold Space to skip") has a touch-screen twin ("Hold the screen to
// skip"). Either reference may be empty.
class ShowForTouchScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touchScreen;
    engine::Ref<engine::GameObject> keyboard;
    void Awake() override;
};

// SafeAreaFitter stretches its rectangle over the screen's safe area (engine::Screen::safeArea)
// less `margin` canvas units on each side, and follows it as the screen, its insets or the
// canvas's scale change. Its parent covers the whole canvas. The on-screen controls sit under
// one, so none lies under a notch, a rounded corner or a system bar.
class SafeAreaFitter : public engine::Behaviour {
public:
    engine::Vector2 margin{60.0f, 24.0f};

    void Awake() override;
    void Update() override;

private:
    void Apply();
};

class CanvasScaleWithScreen : public engine::Behaviour {
public:
    engine::Vector2 referenceResolution{1280.0f, 720.0f};

    // The scale factor for a screen of `width` x `height` pixels.
    float ScaleFor(int width, int height) const;

    void Awake() override;
    void Update() override;

private:
    void Apply();
};
