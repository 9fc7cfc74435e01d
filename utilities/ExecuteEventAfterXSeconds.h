#pragma once
// Fires an event list a while after the component starts, after each enabling, or after a call
// from another event list. Each trigger schedules its own delayed call, so triggers add up.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

class ExecuteEventAfterXSeconds : public engine::Behaviour {
public:
    float secondsToWaitBeforeTriggering = 1.0f;
    engine::EventList eventToTrigger;
    bool triggerOnStartFunction = true;
    // Each enabling cancels whatever this component still has pending and starts a new wait.
    bool triggerOnEnableFunction = false;

    void Start() override;
    void OnEnable() override;
    // Schedules one more firing after the wait (pending ones stay). For event lists.
    void CallEventToTriggerAfterXSeconds();
    // The delayed call: fires the list.
    void EventInvoker();
};
