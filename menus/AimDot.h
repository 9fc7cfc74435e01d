#pragma once
// The desktop's aim: a small dot at the middle of the screen that grows and warms while the view
// rests on something the player can use (the hands' target). On a touch screen it hides itself:
// there the "Interact" button shows the same thing.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

class AimDot : public engine::Behaviour {
public:
    engine::Ref<engine::Image> dot;
    float size = 8.0f;         // canvas units
    float targetSize = 20.0f;  // while something usable is aimed at
    engine::Color idleColor{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Color targetColor{1.0f, 0.8f, 0.45f, 0.95f};

    // True while the dot shows a usable target.
    bool OnTarget() const;

    void Awake() override;
    void LateUpdate() override;
};
