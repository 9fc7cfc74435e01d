#pragma once
// The climbing player's view: like the walking camera, with limits on both angles, an initial
// view on activation and a delay before it starts turning and following.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorldRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class InLadderFirstPersonCameraManager : public engine::Behaviour {
public:
    float cameraSmoothness = 25.0f;
    engine::Vector2 xRotationClamp{-90.0f, 90.0f};    // pitch (minimum, maximum)
    engine::Vector2 yRotationClamp{-120.0f, 120.0f};  // yaw (minimum, maximum)
    engine::Ref<engine::Transform> cameraTransfrom;
    engine::Ref<engine::Transform> orientationTransfrom;
    bool inizializeRotationWithCameraRotation = true;
    float xRotation = 0.0f;
    float yRotation = 0.0f;
    bool enableWithInitialRotation = true;
    engine::Vector3 rotationToAplyOnEnable{-46.0f, 0.0f, 0.0f};  // x pitch, y yaw; z unused
    // Seconds left before the camera turns and follows; set by the chase to hold it still.
    float timeToStartMoving = 0.5f;

    // Kept once found; searched for in the loaded scenes whenever absent or destroyed.
    static InLadderFirstPersonCameraManager* Instance();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void RotateCamera();

private:
    static inline engine::PerWorldRef<InLadderFirstPersonCameraManager> _instance;
};
