#include "menus/AimDot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchScreen.h"
#include "player/PlayerInteractionsManager.h"

using namespace engine;

bool AimDot::OnTarget() const {
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    return hands && hands->isActiveAndEnabled() && hands->interactableBeingLokedAt;
}

void AimDot::Awake() {
    if (TouchScreen::Present()) gameObject()->SetActive(false);
}

void AimDot::LateUpdate() {
    Image* image = dot.Get();
    if (!image) return;
    const bool on = OnTarget();
    const float s = on ? targetSize : size;
    if (auto* rect = image->rectTransform(); rect && rect->sizeDelta() != Vector2(s, s)) rect->SetSizeDelta({s, s});
    image->color = on ? targetColor : idleColor;
}
