/*
 * Polls the main camera's pitch each frame and keeps no memory of earlier invocations, so
 * listeners must cope with repeated calls while the view stays in range.
 */
#include "world/ShadowInTrapdoorTriggerer.h"

#include "engine/view/Camera.h"
#include "player/PlayerInteractionsManager.h"

using namespace engine;

void ShadowInTrapdoorTriggerer::Update() {
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    if (!hands || !hands->hasScrewdriver) return;
    Camera* main = Camera::main();
    if (!main) return;
    const float pitch = main->transform()->EulerAngles().x;
    if (pitch > cameraXAngleMinMaxToTrigger.x && pitch < cameraXAngleMinMaxToTrigger.y) eventToTrigger.Invoke();
}
