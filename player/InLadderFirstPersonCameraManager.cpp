/*
 * Runs the view on the ladder: OnEnable picks the starting angles, Update turns the holder by the
 * look input within the limits, and LateUpdate moves it to this object. Turning and following both
 * wait for timeToStartMoving.
 */
#include "player/InLadderFirstPersonCameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "player/FirstPersonCameraManager.h"

using namespace engine;

InLadderFirstPersonCameraManager* InLadderFirstPersonCameraManager::Instance() {
    if (!_instance) _instance = World::Current().FindObjectOfType<InLadderFirstPersonCameraManager>();
    return _instance.Get();
}

void InLadderFirstPersonCameraManager::OnEnable() {
    // Start from where the player was looking, so switching rigs never makes the view jump.
    Camera* mainCamera = Camera::main();
    if (mainCamera) {
        Quaternion viewRotation = mainCamera->transform()->Rotation();
        if (inizializeRotationWithCameraRotation) {
            // Signed, so the clamps keep a view that looks up or to the left where it is.
            Vector3 e = mainCamera->transform()->EulerAngles();
            // A yaw of 300 becomes -60 and lies within the default limits; left unsigned it would
            // be clamped to 120.
            yRotation = player_view::SignedAngle(e.y);
            xRotation = player_view::SignedAngle(e.x);
        }
        if (cameraTransfrom) cameraTransfrom->SetRotation(viewRotation);
    }
    if (orientationTransfrom) orientationTransfrom->SetRotation(math::Euler(0.0f, yRotation, 0.0f));
    // Replaces the target angles only. The holder keeps the player's view and, after the delay,
    // eases towards pitch -46 and yaw 0 with the default values.
    if (enableWithInitialRotation) {
        xRotation = rotationToAplyOnEnable.x;
        yRotation = rotationToAplyOnEnable.y;
    }
}

void InLadderFirstPersonCameraManager::Start() { player_view::PrepareHolder(cameraTransfrom.Get()); }

void InLadderFirstPersonCameraManager::Update() {
    if (Time::TimeScale() == 0.0f) return;
    // The frame that uses up the delay still returns here, so following starts in that frame's
    // LateUpdate and turning one frame later.
    if (timeToStartMoving > 0.0f) {
        timeToStartMoving -= Time::DeltaTime();
        return;
    }
    RotateCamera();
}

void InLadderFirstPersonCameraManager::RotateCamera() {
    player_view::ApplyLook(xRotation, yRotation);
    xRotation = math::Clamp(xRotation, xRotationClamp.x, xRotationClamp.y);
    yRotation = math::Clamp(yRotation, yRotationClamp.x, yRotationClamp.y);
    player_view::TurnTowards(cameraTransfrom.Get(), orientationTransfrom.Get(), xRotation, yRotation, cameraSmoothness);
}

void InLadderFirstPersonCameraManager::LateUpdate() {
    if (timeToStartMoving > 0.0f) return;
    if (cameraTransfrom) cameraTransfrom->SetPosition(transform()->Position());
}

void InLadderFirstPersonCameraManager::OnDestroy() {
    // Start detached the holder from its parent, so destroying the player's hierarchy no longer
    // reaches it.
    if (cameraTransfrom) Object::Destroy(cameraTransfrom->gameObject());
}
