/*
 * Switches an object by its height distance from the main camera. Start stores the camera's
 * transform and Update compares against it every frame. If there is no main camera at Start, one
 * warning is logged and Update keeps returning early, since it never searches again.
 */
#include "utilities/TurnOffIfCameraTooFarAway.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/view/Camera.h"

using namespace engine;

void TurnOffIfCameraTooFarAway::Start() {
    if (Camera* cam = Camera::main())
        mainCamTransform = cam->transform();
    else
        Debug::LogWarning(
            fmt::format("TurnOffIfCameraTooFarAway on '{}': there is no main camera.", gameObject()->Name()));
}

void TurnOffIfCameraTooFarAway::Update() {
    GameObject* thing = thingtoTurnOnOff.Get();
    Transform* cam = mainCamTransform.Get();
    if (!thing || !cam) return;
    const float d = std::fabs(cam->Position().y - transform()->Position().y);
    // Each branch tests the current state first, so SetActive runs only on a change.
    if (thing->activeSelf() && d >= distanceToTurnOff)
        thing->SetActive(false);
    else if (!thing->activeSelf() && d < distanceToTurnOff)
        thing->SetActive(true);
}
