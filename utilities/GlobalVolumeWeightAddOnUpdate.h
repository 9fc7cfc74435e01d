#pragma once
// Ramps a post-processing volume's weight by toAddOnUpdate per second (negative fades it out).
// No limit is applied here; the blend reads weights as 0 to 1.
#include "engine/core/Behaviour.h"
#include "engine/view/PostProcess.h"

class GlobalVolumeWeightAddOnUpdate : public engine::Behaviour {
public:
    engine::Ref<engine::PostProcessVolume> volumeToChange;
    float toAddOnUpdate = 1.0f;

    void Update() override;
};
