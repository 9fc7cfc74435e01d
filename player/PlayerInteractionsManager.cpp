/*
 * Finds the thing the player aims at and turns the Interact button into use, hold and release of
 * it. Each Update first settles the target, by a centre ray and then by FindNearAim, and only then
 * reads the button, so a press acts on this frame's target. Separately, GrabScrewdriver and
 * LeaveScrewdriver set the flag that makes LateUpdate steer the arm through MoveArm.
 */
#include "player/PlayerInteractionsManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "player/PlayerVisualsController.h"
#include "utilities/OneShotSound.h"

using namespace engine;

void PlayerInteractionsManager::Awake() { instance = this; }

void PlayerInteractionsManager::OnEnable() { instance = this; }

void PlayerInteractionsManager::OnDestroy() {
    // The button is hidden only while these hands have nothing to aim at. Controls that outlive
    // the scene (the desktop set) would stay hidden in the next one, where a script may read
    // "Interact" with no hands to show it again (the ending lever).
    InputBase* button = nullptr;
    if (InputCtrl::TryFind("Interact", button) && button && !button->IsDestroyed() &&
        button->gameObject()->scene() != gameObject()->scene())
        button->gameObject()->SetActive(true);
}

void PlayerInteractionsManager::Update() {
    CheckIfLookingAtObject();
    // At time scale 0 the aim is still tracked, but no press is read and the button's visibility
    // stays as it was.
    if (Time::TimeScale() != 0.0f) InteractWithLookedAtObject();
}

void PlayerInteractionsManager::CheckIfLookingAtObject() {
    RaycastHit hit;
    const Vector3 from = transform()->Position(), forward = transform()->Forward();
    if (Physics::Raycast(from, forward, &hit, interactionDistance, raycastLayer)) {
        GameObject* hitObject = hit.collider->gameObject();
        // The same target as last frame needs no layer test, component lookup or second look
        // event.
        if (interactableBeingLokedAt && interactableBeingLokedAt->gameObject() == hitObject) return;
        // The mask holds one bit per layer: an object on layer 8 passes when bit 256 is set.
        if (interactableLayer & (1 << hitObject->Layer())) {
            if (auto* target = hitObject->GetComponent<InteractableObject>()) {
                StartLookingAtObject(target);
            } else {
                Debug::Log("Object doest not have InteractableObject component, object name: " + hitObject->Name());
            }
            return;
        }
    }
    // Reached when the centre ray hits nothing, and also when it stops at something outside the
    // interactable layers, such as a wall.
    if (InteractableObject* near = FindNearAim(from, forward)) {
        if (interactableBeingLokedAt.Get() != near) StartLookingAtObject(near);
        return;
    }
    StopLookingAtObject();
}

InteractableObject* PlayerInteractionsManager::FindNearAim(const Vector3& from, const Vector3& forward) const {
    // The view's centre missed: rays on two rings around it, half the tolerance out and all of
    // it, find a thing the player aims just beside. Walls still block them.
    if (aimTolerance <= 0.0f) return nullptr;
    const Vector3 right = transform()->Right(), up = transform()->Up();
    for (float ring : {0.5f, 1.0f}) {
        // The tangent turns the angle into a sideways offset for a forward vector of length 1.
        // With a tolerance of 4 degrees the rings lie about 0.035 and 0.070 out, and the inner one
        // is tried first, so a thing nearer the centre wins.
        const float offset = std::tan(aimTolerance * ring * math::Deg2Rad);
        for (int i = 0; i < 8; ++i) {
            // An eighth of a turn in radians, so eight rays close the ring, starting at the right.
            const float a = 0.7853982f * static_cast<float>(i);
            const Vector3 dir = glm::normalize(forward + (right * std::cos(a) + up * std::sin(a)) * offset);
            RaycastHit hit;
            if (!Physics::Raycast(from, dir, &hit, interactionDistance, raycastLayer)) continue;
            GameObject* go = hit.collider->gameObject();
            if (!(interactableLayer & (1 << go->Layer()))) continue;
            if (auto* target = go->GetComponent<InteractableObject>()) return target;
        }
    }
    return nullptr;
}

void PlayerInteractionsManager::InteractWithLookedAtObject() {
    InputBase* button = nullptr;
    // Hiding the button also releases it, so a hold cannot outlive the target.
    if (InputCtrl::TryFind("Interact", button) && button)
        button->gameObject()->SetActive(static_cast<bool>(interactableBeingLokedAt));
    InteractableObject* target = interactableBeingLokedAt.Get();
    if (!target) return;
    // InteractWithObject is called only on the frame of the press and may refuse, for instance
    // during its cooldown; then neither a hold nor an animation starts.
    if (InputCtrl::GetButtonDown("Interact") && target->InteractWithObject()) {
        isHoldingInteraction = true;
        PlayerVisualsController* visuals = PlayerVisualsController::Instance();
        if (shoudTriggerGrabAnimation && visuals) {
            if (target->playinteractAnimationWhenInteracted)
                visuals->ChangeAnimationTo(visuals->interactAnimationName, 1, true);
            else if (target->playGrabAnimationWhenInteracted)
                visuals->ChangeAnimationTo(visuals->grabAnimationName, 1, true);
        }
    } else if (isHoldingInteraction && InputCtrl::GetButtonUp("Interact")) {
        StopIteractingWithObject();
    }
}

void PlayerInteractionsManager::StartLookingAtObject(InteractableObject* target) {
    if (interactableBeingLokedAt.Get() == target) return;
    if (interactableBeingLokedAt) interactableBeingLokedAt->StoptLookingAtObject();
    target->StartLookingAtObject();
    interactableBeingLokedAt = target;
}

void PlayerInteractionsManager::StopLookingAtObject() {
    if (!interactableBeingLokedAt) return;
    interactableBeingLokedAt->StoptLookingAtObject();
    // The stop call goes through the target reference, so the hold must end before that is
    // cleared.
    if (isHoldingInteraction) StopIteractingWithObject();
    interactableBeingLokedAt = nullptr;
}

void PlayerInteractionsManager::StopIteractingWithObject() {
    isHoldingInteraction = false;
    if (interactableBeingLokedAt) interactableBeingLokedAt->StopInteractingWithObject();
}

void PlayerInteractionsManager::GrabScrewdriver() {
    ShoudRotateArm = true;
    hasScrewdriver = true;
    if (screwdriverInHand) screwdriverInHand->SetActive(true);
    // The easing starts from the arm's present pose instead of one left from an earlier grab.
    if (armToMove) currentArmRotation = armToMove->Rotation();
    PlayScrewdriverSound(pickUpScrewdriverClips, pickUpScrewdriverDeffautPitch, pickUpScrewdriverPitchShift);
}

void PlayerInteractionsManager::LeaveScrewdriver() {
    ShoudRotateArm = false;
    hasScrewdriver = false;
    if (screwdriverInHand) screwdriverInHand->SetActive(false);
    PlayScrewdriverSound(leaveScredriverClips, leaveScredriverDeffautPitch, leaveScredriverPitchShift);
}

void PlayerInteractionsManager::LateUpdate() {
    if (ShoudRotateArm && armToMove) MoveArm();
}

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below, while 450 becomes 90.
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}
}  // namespace

void PlayerInteractionsManager::MoveArm() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Quaternion view = cam->transform()->Rotation();
    // Pitch is compared as 0 to 360 degrees: looking 10 degrees up reads as 350, and 70 degrees
    // down reads as 70.
    Vector3 c = math::EulerAngles(view);
    Vector3 r = c;
    // Looking up by more than 10 degrees: the arm keeps its tilt instead of rising with the view.
    if (c.x < 350.0f && c.x > 200.0f)
        r = Vector3(math::EulerAngles(currentArmRotation).x - armRotationOffset.x, c.y, c.z);
    // Looking steeply down at the hands: the screwdriver turns towards the view.
    if (c.x > 70.0f && c.x < 200.0f && c.y < 200.0f && c.y > 10.0f) r.z -= closeUpToScrewdriverAmmount;
    // In the upward case this adds back the x offset subtracted above, which leaves the arm's own
    // pitch. In the steep downward case the default z offset of 90 less 20 leaves a twist of 70 on
    // top of the view's roll.
    Vector3 e = r + armRotationOffset;
    Quaternion target = math::Euler(Wrap360(e.x), Wrap360(e.y), Wrap360(e.z));
    // The field carries the pose between frames, so whatever else turns the arm does not disturb
    // the easing. At speed 50 a 0.01 s frame covers half of the remaining turn.
    currentArmRotation = math::Lerp(currentArmRotation, target, armLerpSpeed * Time::DeltaTime());
    armToMove->SetRotation(currentArmRotation);
    if (armToMoveShadow) armToMoveShadow->SetRotation(currentArmRotation);
}

void PlayerInteractionsManager::PlayScrewdriverSound(const std::vector<Ref<AudioClip>>& clips, float pitch,
                                                     float shift) {
    AudioSource* sound = OneShotSound::FromTemplate("StepSound", screwdriverSource.Get(), clips, pitch, shift, 1.0f);
    if (!sound) return;
    if (soundPositionParent) sound->transform()->SetPosition(soundPositionParent->Position());
    sound->Play();
}
