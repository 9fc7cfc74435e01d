// The components that make their object follow another one.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"
#include "utilities/FollowInYFromToY.h"
#include "utilities/FollowParentAndUnparentUtil.h"
#include "utilities/FollowTargetObjectUtil.h"
#include "utilities/FollowTargetPositionByAxis.h"

using namespace engine;

void FollowInYFromToY::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const float h = cam->transform()->Position().y;
    const bool inRange = h > maxMinYFollow.x && h < maxMinYFollow.y;
    if (inRange) {
        Vector3 p = transform()->Position();
        // Moves a fraction of the remaining gap: at speed 15 and a 0.02 s frame the factor is 0.3,
        // so from height 40 towards 50 it reaches 43.
        p.y = math::Lerp(p.y, h, lerpSpeed * Time::DeltaTime());
        transform()->SetPosition(p);
    }
    // Also runs out of range, and calls SetActive only when the state has to change.
    if (GameObject* toggle = turnOnOffWhenOnRange.Get(); toggle && toggle->activeSelf() != inRange)
        toggle->SetActive(inRange);
}

void FollowParentAndUnparentUtil::Start() {
    // Must be read before SetParent below, since at the root the local position equals the world
    // one. An offset of (0, 2, 0) with the parent at (10, 0, 0) gives (10, 2, 0), however the
    // parent is turned or scaled.
    originalLocalPos = useStartLocalPosAsOffset ? transform()->LocalPosition() : Vector3(0.0f);
    originalParent = transform()->Parent();
    transform()->SetParent(nullptr, true);
}

void FollowParentAndUnparentUtil::Update() {
    if (!followOnFixedUpdate && originalParent) transform()->SetPosition(originalParent->Position() + originalLocalPos);
    // An object that had no parent at Start also counts as having lost it. Only the parent's own
    // switch is tested, not those of its ancestors.
    if (turnOffIfParentOffOrDestroyed && (!originalParent || !originalParent->gameObject()->activeSelf()))
        gameObject()->SetActive(false);
}

void FollowParentAndUnparentUtil::FixedUpdate() {
    Transform* parent = originalParent.Get();
    if (!parent) return;
    if (followOnFixedUpdate) transform()->SetPosition(parent->Position() + originalLocalPos);
    // Not tied to followOnFixedUpdate: rotation is copied here even when Update moves the
    // position.
    transform()->SetRotation(parent->Rotation());
}

void FollowTargetObjectUtil::Update() {
    if (!followOnFixedUpdate && targetTransform) transform()->SetPosition(targetTransform->Position());
}

void FollowTargetObjectUtil::FixedUpdate() {
    if (followOnFixedUpdate && targetTransform) transform()->SetPosition(targetTransform->Position());
}

void FollowTargetPositionByAxis::Update() {
    if (!target) return;
    const Vector3 t = target->Position();
    // Starts from the current position so that axes not chosen are written back unchanged.
    Vector3 p = transform()->Position();
    if (onX) p.x = t.x;
    if (onY) p.y = t.y;
    if (onZ) p.z = t.z;
    transform()->SetPosition(p);
}
