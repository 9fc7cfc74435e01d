/*
 * Routes a control's life-cycle calls and its posts into InputCtrl; being disabled and then
 * destroyed runs Release twice, so a Release must bear repetition.
 */
#include "input/InputBase.h"

#include "engine/core/TypeName.h"
#include "input/InputCtrl.h"

std::string InputBase::ToString() const {
    return Name() + " (" + engine::TypeNameOf(typeid(*this)) + "), InputKey: " + InputKey();
}

void InputBase::Awake() {
    InputCtrl::Register(this);
    OnAwake();
}

void InputBase::OnDisable() { Release(); }
void InputBase::OnDestroy() { Release(); }

void InputBase::PostValue(const engine::Value& value) { InputCtrl::Post(this, value); }
