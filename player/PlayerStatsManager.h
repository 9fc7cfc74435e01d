#pragma once
// The player's look settings, read by the cameras every frame and written by the options menu.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorldRef.h"

class PlayerStatsManager : public engine::Behaviour {
public:
    // Degrees of turn per unit of "Look".
    float sensitivity = 0.2f;
    bool invertMouseXAxis = false;
    bool invertMouseYAxis = false;

    // Kept once found; searched for in the loaded scenes whenever absent or destroyed. Null when
    // the scenes hold none.
    static PlayerStatsManager* Instance();

private:
    static inline engine::PerWorldRef<PlayerStatsManager> _instance;
};
