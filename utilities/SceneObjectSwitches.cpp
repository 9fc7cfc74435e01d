// The components that switch lists of scene objects on and off.
#include "utilities/ListToTurnOffOnStart.h"
#include "utilities/TurnOnOffSceneObjectsWithThisObjectEnableAndDisable.h"

namespace {
void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}
}  // namespace

void ListToTurnOffOnStart::Start() { SetAllActive(toTurnOffOnStart, false); }

void TurnOnOffSceneObjectsWithThisObjectEnableAndDisable::OnEnable() { SetAllActive(goToSetOnOff, true); }
void TurnOnOffSceneObjectsWithThisObjectEnableAndDisable::OnDisable() { SetAllActive(goToSetOnOff, false); }
