#pragma once
// An operation for event lists: moves this object to another transform's world position.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class ChangePositionOfObjectFunctionHolder : public engine::Behaviour {
public:
    // A missing transform leaves the object where it is.
    void ChangePositionOfTransform(engine::Ref<engine::Transform> newPosTransform);
};
