#include "input/InputTouchPad.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

InputTouchPad::InputTouchPad() { engine::UseDeclaredOrder<InputTouchPad>(); }

void InputTouchPad::Start() {
    canvas_ = GetComponentInParent<engine::Canvas>();
    if (auto* image = GetComponent<engine::Image>(); image && invisible) image->color = engine::Color(1, 1, 1, 0);
}

void InputTouchPad::OnDrag(engine::PointerEventData& e) {
    // A touch screen reports a finger more often than a slow frame draws: the frame's drags add
    // up, so the turn follows the finger whatever the frame rate.
    const int frame = engine::Time::FrameCount();
    if (frame != dragFrame_) {
        dragFrame_ = frame;
        frameDrag_ = engine::Vector2(0.0f);
    }
    // In the canvas's units, so a swipe across the screen turns as far on every screen size.
    const float scale = canvas_ ? std::max(canvas_->scaleFactor(), 1e-3f) : 1.0f;
    frameDrag_ += e.delta / scale * sensitivity;
    PostValue(frameDrag_);
}

void InputTouchPad::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }
