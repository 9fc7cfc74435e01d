#pragma once
// The walking player's view: turns the camera holder with "Look" (pitch clamped to +-85
// degrees, yaw unbounded), turns the orientation object by the yaw alone, and moves the holder
// to this component's object (the head point on the body) after each frame's updates.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class FirstPersonCameraManager : public engine::Behaviour {
public:
    static constexpr float PitchLimit = 85.0f;

    float cameraSmoothness = 25.0f;                       // easing rate of the holder's rotation, per second
    engine::Ref<engine::Transform> cameraTransfrom;       // the camera holder
    engine::Ref<engine::Transform> orientationTransfrom;  // yaw only; the movement steers by it
    float xRotation = 0.0f;                               // pitch, degrees; positive looks down
    float yRotation = 0.0f;                               // yaw, degrees; neither clamped nor wrapped

    // Takes the yaw and pitch of `toCopy` and puts the holder at that rotation at once.
    void CopyRotationToPlayerCamera(engine::Ref<engine::Transform> toCopy);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void RotateCamera();
};

namespace player_view {
// The "Look" turn of one frame applied to pitch and yaw by the look settings (before clamping).
void ApplyLook(float& pitch, float& yaw);
// Eases `holder` towards pitch/yaw and sets `orientation` to the yaw alone.
void TurnTowards(engine::Transform* holder, engine::Transform* orientation, float pitch, float yaw, float smoothness);
// Locks and hides the cursor and detaches the holder from its parent.
void PrepareHolder(engine::Transform* holder);
// An Euler angle of [0, 360) as a signed angle of (-180, 180]: 350 is -10.
float SignedAngle(float degrees);
}  // namespace player_view
