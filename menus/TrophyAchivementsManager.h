#pragma once
// The trophy shelf of the main menu: one trophy object per milestone of the save, shown when
// the milestone is set (entries 0-4: nukedEnding, firstTry, killRizevi, scarecrow,
// scapeEnding). Trophies are only ever shown, never hidden; finishing the game earns none.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class TrophyAchivementsManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> trophysToTunOn;
    // Editor switch: the next frame recomputes the shelf.
    bool recalculateTrophys = false;

    // Shows the trophies of the milestones the settings holder records; nothing without a holder.
    void CalculateTrophys();

    void Start() override;
    void Update() override;
};
