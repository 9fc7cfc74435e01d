// The components that ramp screen effects, transparency and the field of view.
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "utilities/CameraZoomManager.h"
#include "utilities/CopyTextAlphaToImage.h"
#include "utilities/GlobalVolumeWeightAddOnUpdate.h"
#include "utilities/InWorldTextLowerAlpha.h"

using namespace engine;

// Adds weight per second with no limit at 0 or 1; a negative toAddOnUpdate lowers it.
void GlobalVolumeWeightAddOnUpdate::Update() {
    if (volumeToChange) volumeToChange->weight += toAddOnUpdate * Time::DeltaTime();
}

void CopyTextAlphaToImage::Update() {
    if (text && spriteRenderer) spriteRenderer->color.a = text->alpha();
}

void InWorldTextLowerAlpha::Start() { Invoke("StartLowering", timeToStartLower); }

// Reached by name from the Invoke in Start; until the flag is set, Update leaves the text alone.
void InWorldTextLowerAlpha::StartLowering() { startLowering = true; }

void InWorldTextLowerAlpha::Update() {
    if (startLowering && text) text->SetAlpha(std::max(0.0f, text->alpha() - lowerSpeed * Time::DeltaTime()));
}

// Rebuilt from scratch, so that rigs created later join in and destroyed ones drop out.
void CameraZoomManager::CollectVirtualCameras() {
    virtualCameras.clear();
    for (VirtualCamera* v : World::Current().FindObjectsOfType<VirtualCamera>()) virtualCameras.emplace_back(v);
}

void CameraZoomManager::Start() {
    CollectVirtualCameras();
    if (Camera* cam = Camera::main()) {
        startFov = currentFov = cam->fieldOfView;
        haveFov_ = true;
    } else {
        // Without a field of view to keep, the rigs are left as the scene set them.
        Debug::LogWarning(fmt::format("CameraZoomManager on '{}': there is no main camera.", gameObject()->Name()));
    }
}

// Eases currentFov back to startFov: from 40 towards 60, with a speed of 5 and a 0.02 s frame, the
// factor is 0.1 and the next value 42. The haveFov_ test keeps a field of view that was never read
// from a camera out of the rigs.
void CameraZoomManager::Update() {
    CollectVirtualCameras();
    if (!haveFov_) return;
    currentFov = math::Lerp(currentFov, startFov, zoomLerpSpeed * Time::DeltaTime());
    for (const auto& v : virtualCameras)
        if (v) v->fieldOfView = currentFov;
}
