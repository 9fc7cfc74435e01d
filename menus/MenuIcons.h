#pragma once
// Drawn pictures of the menus and the on-screen controls, and the small components that keep
// the menus readable.
//
// MenuIcon draws one of the game's icons over its rectangle, in its colour: the controls'
// "jump", "sprint", "crouch", "use" and "pause", the trophies' own marks "disruption",
// "first-try", "monster-falls", "scarecrow" and "way-out", and "locked" (a padlock) for a
// trophy not yet earned. The shapes are made here, from triangles.
//
// TrophySlot shows a slot's locked mark only while its trophy is hidden, so an earned trophy
// shows its own mark alone.
//
// HideUnderMenus fades the in-game overlay out (and lets pointers through it) while any of
// `menus` is shown, or any screen marked CoversOverlay (the death screen, which lives in the
// player's template), so nothing of the HUD shows through or takes touches under a menu.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/Graphic.h"

class MenuIcon : public engine::VectorGraphic, public engine::SerializationListener {
public:
    std::string icon;

    // The triangles of an icon in unit coordinates; empty for a name that is no icon.
    static std::vector<engine::Vector2> Shape(const std::string& name);
    // Every icon's name.
    static const std::vector<std::string>& Names();

    // The triangles are made when the scene is read, so that a panel shown for the first time in
    // play allocates nothing for them; an icon made by code gets them on waking.
    void AfterLoad() override;
    void Awake() override;

private:
    std::string built_;  // the icon `triangles` were made for
    void BuildTriangles();
};

class TrophySlot : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> trophy;
    engine::Ref<engine::GameObject> locked;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();
};

class CoversOverlay : public engine::Behaviour {
public:
    // Is a marked screen shown now?
    static bool AnyShown();
    void OnEnable() override;
    void OnDisable() override;
};

class HideUnderMenus : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> menus;
    // True while a menu covers the overlay.
    bool Covered() const;
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
};
