/*
 * Turns a stick vector into a boolean by comparing it with a direction set beforehand; until
 * SetDirect is called the dot product is 0.
 */
#include "input/DirectInput.h"

#include "engine/core/GameObject.h"

void DirectInput::SetDirect(engine::Vector2 v) {
    float len = glm::length(v);
    direct_ = len > 0.00001f ? v / len : engine::Vector2(0.0f);
}

void DirectInput::UpdateValue(engine::Vector2 v) {
    if (!gameObject()->activeSelf()) return;
    PostValue(glm::dot(v, direct_) > Threshold);
}

void DirectInput::Release() { PostValue(false); }
