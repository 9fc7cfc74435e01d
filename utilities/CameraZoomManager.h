#pragma once
// Keeps every virtual camera's field of view at the main camera's starting one, easing towards
// it; cameras activated later are caught up as they appear.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/view/CameraRig.h"

class CameraZoomManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;  // collected every frame
    float fovWhileZooming = 50.0f;                                   // kept for scene data; nothing zooms to it
    float zoomLerpSpeed = 75.0f;
    float startFov = 0.0f;
    float currentFov = 0.0f;

    void Start() override;
    void Update() override;

private:
    void CollectVirtualCameras();
    bool haveFov_ = false;
};
