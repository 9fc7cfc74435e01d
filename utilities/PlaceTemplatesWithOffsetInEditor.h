#pragma once
// A layout tool: sets copies of an object template in a row, `offset` apart, starting at the
// tool's position plus startOffset. Setting instanciateTemplatesButton runs it once.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class PlaceTemplatesWithOffsetInEditor : public engine::Behaviour {
public:
    bool instanciateTemplatesButton = false;
    engine::Ref<engine::GameObject> objectTemplate;
    engine::Vector3 offset{0.0f, 2.0f, 0.0f};
    engine::Vector3 startOffset{0.0f};
    int ammountToSpawn = 5;
    engine::Ref<engine::Transform> objectsParent;  // may be absent: copies stay at the scene root

    void Update() override;
    void InstanceAllTheTemplates();
};
