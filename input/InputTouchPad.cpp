/*
 * Posts straight from drag events, with no update step between: a move of (30, 10) pixels at
 * sensitivity 0.1 posts (3, 1).
 */
#include "input/InputTouchPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

InputTouchPad::InputTouchPad() { engine::UseDeclaredOrder<InputTouchPad>(); }

void InputTouchPad::Start() {
    if (auto* image = GetComponent<engine::Image>(); image && invisible) image->color = engine::Color(1, 1, 1, 0);
}

void InputTouchPad::OnDrag(engine::PointerEventData& e) { PostValue(e.delta * sensitivity); }

void InputTouchPad::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }
