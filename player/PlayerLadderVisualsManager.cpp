/*
 * Moves the model between its rig and the main camera. Awake must record the rig before OnEnable
 * changes the parent; Update then uses that record to return the model or destroy it, and
 * FixedUpdate cancels any inherited rotation.
 */
#include "player/PlayerLadderVisualsManager.h"

#include "engine/view/Camera.h"

using namespace engine;

void PlayerLadderVisualsManager::Awake() {
    if (Transform* parent = transform()->Parent()) oldParentPlayer = parent->gameObject();
}

void PlayerLadderVisualsManager::OnEnable() {
    if (Camera* cam = Camera::main()) {
        transform()->SetParent(cam->transform(), true);
        transform()->SetLocalPosition(Vector3(0.0f));
    }
}

void PlayerLadderVisualsManager::Update() {
    if (!oldParentPlayer) {
        Object::Destroy(gameObject());
        return;
    }
    if (!oldParentPlayer->activeSelf()) transform()->SetParent(oldParentPlayer->transform(), true);
}

void PlayerLadderVisualsManager::FixedUpdate() { transform()->SetRotation(math::Identity); }
