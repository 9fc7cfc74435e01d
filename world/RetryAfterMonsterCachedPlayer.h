#pragma once
// On a retry of the chase the player starts on the ladder at the retry height instead of
// walking up to it. The placement is repeated by three delayed calls
// ("movePlayerForFucksSake") so the climbing rig's own start-up cannot undo it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"

class RetryAfterMonsterCachedPlayer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> walkingPlayer;
    engine::Ref<engine::GameObject> onLadderPlayer;
    float hightToTpPlayerTo = 90.0f;
    engine::EventList toDoIfPlayerIsRetrying;

    void Start() override;
    void movePlayerForFucksSake();
};
