#pragma once
// The desktop's aim: a small dot at the middle of the screen that grows and warms while the view
// rests on something the player can use (the hands' target), with the thing's name under it in
// the language shown. On a touch screen it hides itself: there the "Interact" button shows the
// same thing.
//
// The name is looked up and set only when the target (or the language) changes, so a frame that
// keeps aiming at the same thing, or at nothing, does no text work at all.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "player/InteractableObject.h"

class AimDot : public engine::Behaviour {
public:
    engine::Ref<engine::Image> dot;
    // The target's name under the dot, and a dark copy of it set a little lower behind it so the
    // name reads on a lit wall as on the night sky; either may be absent.
    engine::Ref<engine::RichText> nameLabel;
    engine::Ref<engine::RichText> nameShadow;
    float size = 8.0f;         // canvas units
    float targetSize = 20.0f;  // while something usable is aimed at
    engine::Color idleColor{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Color targetColor{1.0f, 0.8f, 0.45f, 0.95f};

    // True while the dot shows a usable target.
    bool OnTarget() const;
    // The name shown under the dot now (empty when none is).
    const std::string& ShownName() const { return showing_ ? name_ : none_; }

    void Awake() override;
    void LateUpdate() override;

private:
    void ShowName(InteractableObject* target);

    engine::Ref<InteractableObject> shown_;
    int shownLanguage_ = -1;
    bool showing_ = false;
    std::string name_;
    static inline const std::string none_;
};
