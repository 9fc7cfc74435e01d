#pragma once
// The climbing body's model: hangs under the main camera while its rig is active, stays upright
// (world forward) whatever the view does, goes back under its rig when the rig is switched off,
// and dies with the rig.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class PlayerLadderVisualsManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> oldParentPlayer;  // the climbing rig

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
};
