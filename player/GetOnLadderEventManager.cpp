/*
 * Swaps two lists of objects in phases chained through Invoke, and swaps them back in a single
 * call.
 */
#include "player/GetOnLadderEventManager.h"

using namespace engine;

// Skips references that are unset or destroyed, so the lists may contain gaps.
void GetOnLadderEventManager::SetAll(const std::vector<Ref<GameObject>>& list, bool active) {
    for (auto& o : list)
        if (o) o->SetActive(active);
}

void GetOnLadderEventManager::GetOnLadder() {
    if (virtualCameraWithAnimation) virtualCameraWithAnimation->SetActive(true);
    SetAll(turnOffOnGetOnLadder, false);
    // Invoke finds the next phase by its text, so renaming a phase method means changing this
    // string too.
    Invoke("GetOnLadderFase2", 1.0f);
}

void GetOnLadderEventManager::GetOnLadderFase2() {
    // Again: whatever turned a walking object back on during the first second is put away.
    SetAll(turnOffOnGetOnLadder, false);
    Invoke("GetOnLadderFase3", 2.0f);
}

void GetOnLadderEventManager::GetOnLadderFase3() {
    SetAll(turnOnGetOnLadder, true);
    if (virtualCameraWithAnimation) virtualCameraWithAnimation->SetActive(false);
}

void GetOnLadderEventManager::LeaveLadder() {
    SetAll(turnOffOnGetOnLadder, true);
    SetAll(turnOnGetOnLadder, false);
}
