#pragma once
// TranslateMark: put on a scene object whose texts are to be translated. When the object is
// created it translates the object's own configured components (not its children's) and
// removes itself. It wakes before nearly every other component.
#include "engine/core/Behaviour.h"

namespace ZoZaraderezu {

class TranslateMark : public engine::Behaviour {
public:
    static constexpr int Order = -2147482647;
    void Awake() override { Tran(); }
    // Translates the object, then removes this component.
    void Tran();
};

}  // namespace ZoZaraderezu
