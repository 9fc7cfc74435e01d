/*
 * Routes menu clicks and hovers to one shared sound holder. A control's event calls into
 * menu_sounds, which asks Instance for the holder at that moment and then plays through its sound
 * player, if one is set. Controls keep no pointer of their own, so whichever holder woke last
 * answers the next sound.
 */
#include "menus/MenuButtonsSoundsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"

using namespace engine;

MenuButtonsSoundsManager* MenuButtonsSoundsManager::Instance() {
    // With no holder in the scene the reference stays empty, so each call searches again and
    // returns null.
    if (!instance_) instance_ = World::Current().FindObjectOfType<MenuButtonsSoundsManager>();
    return instance_.Get();
}

void MenuButtonsSoundsManager::Awake() { instance_ = this; }

void MenuButtonsSoundsManager::PlayButtonHoverSound() {
    if (hoverSound) hoverSound->PlayOneShotSound();
}

void MenuButtonsSoundsManager::PlayButtonClickSound() {
    if (clickSound) clickSound->PlayOneShotSound();
}

namespace menu_sounds {
void Click() {
    if (MenuButtonsSoundsManager* sounds = MenuButtonsSoundsManager::Instance()) sounds->PlayButtonClickSound();
}
void Hover() {
    if (MenuButtonsSoundsManager* sounds = MenuButtonsSoundsManager::Instance()) sounds->PlayButtonHoverSound();
}
}  // namespace menu_sounds

// The listeners look the holder up when they fire, so controls may wake before it.
void OnButtonSoundsManager::Awake() {
    // The listeners outlive nothing: a destroyed control drops its events with it.
    if (auto* toggle = GetComponent<Toggle>()) toggle->onValueChanged.AddListener([](bool) { menu_sounds::Click(); });
    if (auto* list = GetComponent<Dropdown>()) list->onValueChanged.AddListener([](int) { menu_sounds::Click(); });
}

void OnButtonSoundsManager::PlayButtonClickSound() { menu_sounds::Click(); }
void OnButtonSoundsManager::PlayToggleClickSound(bool) { menu_sounds::Click(); }
void OnButtonSoundsManager::PlayDropdownClickSound(int) { menu_sounds::Click(); }
void OnButtonSoundsManager::OnPointerEnter(PointerEventData&) { menu_sounds::Hover(); }
