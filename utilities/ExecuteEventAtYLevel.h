#pragma once
// Fires an event list when its object comes down to a height (a body falling out of the level,
// a lift reaching a floor): once and then switching its object off, or on every frame spent at
// or below the height.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

class ExecuteEventAtYLevel : public engine::Behaviour {
public:
    float yLevelToExecuteAt = 2.0f;
    engine::EventList eventToTrigger;
    bool triggerOnlyOnce = true;
    bool turnOfOnTrigger = true;  // with triggerOnlyOnce: deactivate the object when it fires
    bool wasTrigered = false;

    void Update() override;
};
