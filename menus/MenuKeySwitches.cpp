/*
 * Polls the keyboard once a frame and flips one visibility state per press; GetKeyDown holds only
 * in the frame the key goes down, so a held key does not flicker.
 */
#include "menus/MenuKeySwitches.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"

using namespace engine;

void HideMenuManager::Update() {
    if (!Input::GetKeyDown(KeyCode::F1) || !allCanvasGroup) return;
    // A group at 0.4 goes to 1 first; the next press hides it.
    allCanvasGroup->alpha = allCanvasGroup->alpha != 1.0f ? 1.0f : 0.0f;
}

void IngameHudManager::Update() {
    if (!Input::GetKeyDown(KeyCode::F1) || transform()->ChildCount() == 0) return;
    GameObject* overlay = transform()->GetChild(0)->gameObject();
    overlay->SetActive(!overlay->activeSelf());
}

void DebugCanvasManager::Start() {
    if (debugHolder) debugHolder->SetActive(false);
}

void DebugCanvasManager::Update() {
    if (Input::GetKeyDown(KeyCode::F3) && debugHolder) debugHolder->SetActive(!debugHolder->activeSelf());
}
