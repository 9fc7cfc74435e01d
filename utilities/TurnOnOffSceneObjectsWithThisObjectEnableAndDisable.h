#pragma once
// Ties a list of scene objects to this component: enabling it switches them on, disabling it
// switches them off.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class TurnOnOffSceneObjectsWithThisObjectEnableAndDisable : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> goToSetOnOff;

    void OnEnable() override;
    void OnDisable() override;
};
