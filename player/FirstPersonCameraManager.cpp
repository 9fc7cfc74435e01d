#include "player/FirstPersonCameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "input/Cursor.h"
#include "input/InputCtrl.h"
#include "player/PlayerStatsManager.h"

using namespace engine;

namespace player_view {

void ApplyLook(float& pitch, float& yaw) {
    Vector2 look = InputCtrl::GetValue<Vector2>("Look");
    // A scene without look settings turns with the settings' defaults.
    float sensitivity = 0.2f;
    bool invertX = false, invertY = false;
    if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
        sensitivity = stats->sensitivity;
        invertX = stats->invertMouseXAxis;
        invertY = stats->invertMouseYAxis;
    }
    // Dragging upwards (positive y) looks up, that is a smaller pitch.
    pitch += (invertY ? 1.0f : -1.0f) * look.y * sensitivity;
    yaw += (invertX ? -1.0f : 1.0f) * look.x * sensitivity;
}

void TurnTowards(Transform* holder, Transform* orientation, float pitch, float yaw, float smoothness) {
    if (holder) {
        Quaternion target = math::Euler(pitch, yaw, 0.0f);
        holder->SetRotation(math::Lerp(holder->Rotation(), target, smoothness * Time::DeltaTime()));
    }
    if (orientation) orientation->SetRotation(math::Euler(0.0f, yaw, 0.0f));
}

float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

void PrepareHolder(Transform* holder) {
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
    // Detached, the holder no longer takes the body's crouch scale or its rotation.
    if (holder) holder->SetParent(nullptr, true);
}

}  // namespace player_view

void FirstPersonCameraManager::CopyRotationToPlayerCamera(Ref<Transform> toCopy) {
    if (!toCopy) return;
    Vector3 e = toCopy->EulerAngles();
    yRotation = e.y;
    xRotation = player_view::SignedAngle(e.x);
    if (cameraTransfrom) cameraTransfrom->SetRotation(math::Euler(xRotation, yRotation, 0.0f));
}

void FirstPersonCameraManager::OnEnable() {
    if (!cameraTransfrom) return;
    Vector3 e = cameraTransfrom->EulerAngles();
    yRotation = e.y;
    // Euler angles come in [0, 360): a view looking up reads as 350, which the pitch limit would
    // turn into looking 85 degrees down. Read it as -10 so the view stays where it was.
    xRotation = player_view::SignedAngle(e.x);
    if (orientationTransfrom) orientationTransfrom->SetRotation(math::Euler(0.0f, yRotation, 0.0f));
}

void FirstPersonCameraManager::Start() { player_view::PrepareHolder(cameraTransfrom.Get()); }

void FirstPersonCameraManager::Update() {
    if (Time::TimeScale() == 0.0f) return;
    RotateCamera();
}

void FirstPersonCameraManager::RotateCamera() {
    player_view::ApplyLook(xRotation, yRotation);
    xRotation = math::Clamp(xRotation, -PitchLimit, PitchLimit);
    player_view::TurnTowards(cameraTransfrom.Get(), orientationTransfrom.Get(), xRotation, yRotation, cameraSmoothness);
}

void FirstPersonCameraManager::LateUpdate() {
    if (cameraTransfrom) cameraTransfrom->SetPosition(transform()->Position());
}

void FirstPersonCameraManager::OnDestroy() {
    if (cameraTransfrom) Object::Destroy(cameraTransfrom->gameObject());
}
