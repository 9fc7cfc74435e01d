#pragma once
// Keyboard switches kept for trying the game on a desktop: F1 hides the menus and the in-game
// overlay (for clean screenshots), F3 shows the debug overlay. They read the keyboard directly.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

// F1: the group's opacity becomes 1 unless it was exactly 1, then 0.
class HideMenuManager : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> allCanvasGroup;
    void Update() override;
};

// F1: shows or hides the component's first child object (the in-game overlay).
class IngameHudManager : public engine::Behaviour {
public:
    void Update() override;
};

// F3: shows or hides `debugHolder`, which is hidden before the first frame.
class DebugCanvasManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> debugHolder;
    void Start() override;
    void Update() override;
};
