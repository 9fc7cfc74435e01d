#pragma once
// Moves on from the introduction: scene events call GoToNextScene when it ends.
#include "engine/core/Behaviour.h"

class FromIntroToNextSceneManager : public engine::Behaviour {
public:
    // Loads the scene after the active one in build order.
    void GoToNextScene();
};
