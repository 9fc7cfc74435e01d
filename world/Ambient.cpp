/*
 * Runs background scenery: crows that fly off when the camera comes near, shadows that turn to
 * face the camera and change when approached or watched, a steady rotation, and an object that
 * blinks. The components are independent of each other and each does its work in Update. The crow
 * and the shadows read the main camera afresh every frame and skip the frame without one, except
 * that a crow already in flight no longer needs it. Both also use Invoke with a method name for
 * what happens later, so those names must match registered methods.
 */
#include "world/Ambient.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"

using namespace engine;

// ---------------------------------------------------------------- crows

void CrowManager::Update() {
    if (crowFliyingAway) {
        Fly(Time::DeltaTime());
        return;
    }
    Camera* main = Camera::main();
    if (!main) return;
    const Vector3 cam = main->transform()->Position();
    if (glm::distance(cam, transform()->Position()) <= distanceToTriggerCrow) TakeOff(cam);
}

void CrowManager::TakeOff(const Vector3& cameraPosition) {
    crowFliyingAway = true;
    if (specificFlightDirection) {
        directionToFlyAway = specificFlightDirection->Forward();
    } else {
        const Vector3 away = transform()->Position() - (cameraPosition + cameraOffset);
        const float length = glm::length(away);
        // A crow standing at the offset camera point has no direction to flee in, and the zero
        // vector avoids a division by zero.
        directionToFlyAway = length < 1e-5f ? Vector3(0.0f) : away / length;
    }
    // Without a set animator, the crow's own body (its template carries one) beats its wings.
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (animator) animator->Play("root_TakeOff");
    Invoke("DoAfterXSeconds", timeToDestroyAfterTriggering);
    toDoOnTrigger.Invoke();
}

void CrowManager::Fly(float dt) {
    // The limit is tested before adding, so the speed can end up to one step above
    // maxFlyAwaySpeed.
    if (currentFlySpeed < maxFlyAwaySpeed) currentFlySpeed += flyAwaySpeed * dt;
    // Tips downward without renormalising, so the glide also slows a little along the ground.
    if (directionToFlyAway.y > -0.15f) directionToFlyAway.y -= rotateDownSpeed * dt;
    transform()->Translate(directionToFlyAway * currentFlySpeed * dt);
    const Quaternion target = math::LookRotation(directionToFlyAway);
    const Quaternion now = transform()->Rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Nearly
    // aligned rotations snap to the target.
    if (std::abs(glm::dot(now, target)) >= 0.999999f)
        transform()->SetRotation(target);
    else
        transform()->SetRotation(math::RotateTowards(now, target, turnSpeed * dt));
}

void CrowManager::DoAfterXSeconds() { Object::Destroy(gameObject()); }

// ---------------------------------------------------------------- forest shadows

void ForestShadowsManager::Awake() {
    shadowsObjectsList.clear();
    for (Transform* child : transform()->Children()) {
        shadowsObjectsList.emplace_back(child->gameObject());
        child->gameObject()->SetActive(false);
    }
    ChooseShadow();
}

void ForestShadowsManager::ChooseShadow() {
    if (shadowsObjectsList.empty()) return;
    // The result is used directly as an index, so it must stay below the size: three shadows allow
    // 0, 1 or 2. The same shadow can be drawn twice running.
    currentShadowIndex = Random::Range(0, static_cast<int>(shadowsObjectsList.size()));
    if (GameObject* s = shadowsObjectsList[currentShadowIndex].Get()) s->SetActive(true);
}

void ForestShadowsManager::Update() {
    if (shadowsObjectsList.empty()) return;
    Camera* main = Camera::main();
    if (!main) return;
    GameObject* shadow = shadowsObjectsList[currentShadowIndex].Get();
    if (!shadow) {  // removed by something else: go on with the others
        shadowsObjectsList.erase(shadowsObjectsList.begin() + currentShadowIndex);
        ChooseShadow();
        return;
    }
    Transform* cam = main->transform();
    Transform* s = shadow->transform();
    const Vector3 flat(cam->Position().x - s->Position().x, 0.0f, cam->Position().z - s->Position().z);
    // The height difference is left out so the shadow turns without tilting. With the camera
    // straight above or below there is no direction, and the old rotation stays.
    if (glm::dot(flat, flat) > 1e-10f) s->SetRotation(math::LookRotation(flat, s->Up()));

    const Vector3 toShadow = s->Position() - cam->Position();
    const float d = glm::length(toShadow);
    // This is the cosine of the angle between the view direction and the shadow, so the angle
    // limits are cosines too: 0.9 means within about 26 degrees, and a larger value is stricter.
    const float c = d > 1e-5f ? glm::dot(cam->Forward(), toShadow / d) : 1.0f;
    if (d <= distanceToChangeShadowWhenClose) {
        DestroyCurrentShadow();
    } else if (d <= distanceToChangeShadowWhenLookingAtShadow) {
        if (c >= angleToChangeShadow) DestroyCurrentShadow();
    } else if (c >= angleToChangeShadowNoMatterDistance) {
        // A new call every frame of the gaze: the first one falls due after a steady stare.
        Invoke("DestroyCurrentShadow", timeToLookAtShadowNoMatterDistanceToDissapere);
    } else {
        CancelInvoke("DestroyCurrentShadow");
    }
}

void ForestShadowsManager::DestroyCurrentShadow() {
    // A long gaze leaves many delayed calls pending. Without this line the rest would go on to
    // remove the shadows chosen next.
    CancelInvoke("DestroyCurrentShadow");
    if (shadowsObjectsList.empty()) return;
    GameObject* shadow = shadowsObjectsList[currentShadowIndex].Get();
    if (destroyShadowAfterUse) {
        shadowsObjectsList.erase(shadowsObjectsList.begin() + currentShadowIndex);
        if (shadow) Object::Destroy(shadow);
    } else if (shadow) {
        shadow->SetActive(false);
    }
    ChooseShadow();
}

// ---------------------------------------------------------------- birds

void RotatingBirdsManager::Update() {
    transform()->Rotate(Vector3(0.0f, rotationSpeed * Time::DeltaTime(), 0.0f), true);
}

// ---------------------------------------------------------------- warning lights

void BlinkingLight::Update() {
    if (!thingToBlink || period <= 0.0f) return;
    float t = std::fmod(Time::TimeSinceStart() + phase, period);
    // fmod keeps the sign of its input, so a negative phase needs a shift. With period 2, phase -3
    // and time 1.5 the remainder is -1.5, which becomes 0.5.
    if (t < 0.0f) t += period;
    bool on = t < onTime;
    if (thingToBlink->activeSelf() != on) thingToBlink->SetActive(on);
}
