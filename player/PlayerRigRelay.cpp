#include "player/PlayerRigRelay.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "player/GetOnLadderEventManager.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerLadderMovementManager.h"
#include "player/PlayerMovementManagerFirstPerson.h"

using namespace engine;

namespace {
void PlaceBody(GameObject* body, Transform* at) {
    body->transform()->SetPosition(at->Position());
    body->transform()->SetRotation(at->Rotation());
    if (auto* rb = body->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3(0.0f));
}
}  // namespace

void PlayerRigRelay::GrabScrewdriver() {
    if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance()) hands->GrabScrewdriver();
}

void PlayerRigRelay::LeaveScrewdriver() {
    if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance()) hands->LeaveScrewdriver();
}

void PlayerRigRelay::GetOnLadder(Ref<Transform> climbStart) {
    auto* mount = World::Current().FindObjectOfType<GetOnLadderEventManager>(true);
    auto* climber = World::Current().FindObjectOfType<PlayerLadderMovementManager>(true);
    if (!mount || !climber) {
        Debug::LogWarning("No ladder rig in the scene: the ladder cannot be climbed.");
        return;
    }
    // A climber already on the ladder stays where they are: the grip of the ladder being climbed
    // is still in view near its foot, and using it put the player back at the foot and played
    // the mount again.
    auto* walker = World::Current().FindObjectOfType<PlayerMovementManagerFirstPerson>(true);
    if (climber->gameObject()->activeInHierarchy() && !(walker && walker->gameObject()->activeInHierarchy())) return;
    if (climbStart) {
        PlaceBody(climber->gameObject(), climbStart.Get());
        // The mount is shown from the foot of this ladder.
        if (GameObject* view = mount->virtualCameraWithAnimation.Get()) {
            view->transform()->SetPosition(climbStart->Position());
            view->transform()->SetRotation(climbStart->Rotation());
        }
    }
    mount->GetOnLadder();
    if (GameObject* view = mount->virtualCameraWithAnimation.Get())
        if (auto* anim = view->GetComponent<Animation>()) anim->Play();
}

void PlayerRigRelay::LeaveLadder(Ref<Transform> exitPoint) {
    auto* mount = World::Current().FindObjectOfType<GetOnLadderEventManager>(true);
    auto* walker = World::Current().FindObjectOfType<PlayerMovementManagerFirstPerson>(true);
    // A walking player who steps into the exit volume stays as they are. Anyone else leaves the
    // ladder: a climber, and a player the monster has taken off it (whose climbing body the
    // grab already switched off) and now drops.
    if (!mount || (walker && walker->gameObject()->activeInHierarchy())) return;
    if (walker && exitPoint) PlaceBody(walker->gameObject(), exitPoint.Get());
    mount->LeaveLadder();
}
