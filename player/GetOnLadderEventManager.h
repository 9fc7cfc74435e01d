#pragma once
// Getting on and off a ladder: switches from the walking rig to the climbing rig in three timed
// phases around a short mount shown by an animated virtual camera (the climbing rig is live 3
// seconds after the start), and back at once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class GetOnLadderEventManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> virtualCameraWithAnimation;
    std::vector<engine::Ref<engine::GameObject>> turnOffOnGetOnLadder;  // the walking rig and what must vanish
    std::vector<engine::Ref<engine::GameObject>> turnOnGetOnLadder;     // the climbing rig

    void GetOnLadder();
    void GetOnLadderFase2();
    void GetOnLadderFase3();
    void LeaveLadder();

private:
    static void SetAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool active);
};
