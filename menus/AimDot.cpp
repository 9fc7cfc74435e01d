#include "menus/AimDot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchScreen.h"
#include "menus/Language.h"
#include "player/PlayerInteractionsManager.h"
#include "translation/TranslatorManager.h"

using namespace engine;

bool AimDot::OnTarget() const {
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    return hands && hands->isActiveAndEnabled() && hands->interactableBeingLokedAt;
}

void AimDot::Awake() {
    if (TouchScreen::Present()) gameObject()->SetActive(false);
    ShowName(nullptr);
}

void AimDot::LateUpdate() {
    const bool on = OnTarget();
    InteractableObject* target = on ? PlayerInteractionsManager::Instance()->interactableBeingLokedAt.Get() : nullptr;
    // A target destroyed while named reads as null here too: `showing_` still clears its name.
    if (target != shown_.Get() || (!target && showing_) || language::Current() != shownLanguage_) ShowName(target);
    Image* image = dot.Get();
    if (!image) return;
    const float s = on ? targetSize : size;
    if (auto* rect = image->rectTransform(); rect && rect->sizeDelta() != Vector2(s, s)) rect->SetSizeDelta({s, s});
    image->color = on ? targetColor : idleColor;
}

void AimDot::ShowName(InteractableObject* target) {
    shown_ = target;
    shownLanguage_ = language::Current();
    showing_ = target && !target->displayName.empty();
    // Written into the kept string: a short name (every one the scenes give) stays in its own
    // buffer, so changing targets does not go to the heap either.
    if (showing_) ZoZaraderezu::TranslatorManager::TryGetString(target->displayName, name_);
    for (RichText* label : {nameLabel.Get(), nameShadow.Get()}) {
        if (!label) continue;
        if (showing_) label->SetText(name_);
        label->SetEnabled(showing_);
    }
}
