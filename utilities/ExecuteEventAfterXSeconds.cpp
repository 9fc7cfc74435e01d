/*
 * Every trigger ends in a delayed call that finds EventInvoker by its name, so renaming that
 * method means changing the strings here too.
 */
#include "utilities/ExecuteEventAfterXSeconds.h"

void ExecuteEventAfterXSeconds::Start() {
    // If OnEnable has already scheduled a call, that one stays pending and the list fires twice.
    if (triggerOnStartFunction) Invoke("EventInvoker", secondsToWaitBeforeTriggering);
}

void ExecuteEventAfterXSeconds::OnEnable() {
    if (!triggerOnEnableFunction) return;
    CancelInvoke();
    Invoke("EventInvoker", secondsToWaitBeforeTriggering);
}

void ExecuteEventAfterXSeconds::CallEventToTriggerAfterXSeconds() {
    Invoke("EventInvoker", secondsToWaitBeforeTriggering);
}

void ExecuteEventAfterXSeconds::EventInvoker() { eventToTrigger.Invoke(); }
