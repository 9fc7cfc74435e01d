#pragma once
// MainMenuManager: the title screen. Play fades the screen to black on real time while the
// listed menu sounds fade out, then loads the next scene of the build list; Quit ends the game.
// Keyboard and pad focus goes back to the first button whenever nothing is selected.
// The title screen always starts as on a fresh start of the game, however the player got back
// to it (after the credits, from the pause menu or the death screen): a free, visible cursor,
// game time running, full listener volume and no listener pause.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

class MainMenuManager : public engine::Behaviour {
public:
    // Every menu control; made non-interactive once Play is pressed.
    engine::Ref<engine::CanvasGroup> allMenusCanvasGroup;
    // Full-screen black layer whose opacity rises to 1 before the scene change.
    engine::Ref<engine::CanvasGroup> blackOutToNextSceneCanvasGroup;
    // Opacity gained per second of real time; also the volume each damped sound loses per second.
    float blackOutSpeed = 3.5f;
    std::vector<engine::Ref<engine::AudioSource>> allAudioSourcesToDampDownWithBackout;
    engine::Ref<engine::GameObject> firstSelectedButtonOnStart;
    // Play was pressed: the fade is running.
    bool pressedPlayButton = false;

    void PressPlayButton();
    void QuitGameButton();
    // Loads the scene after the active one in the build list.
    void GoToNextScene();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The fade asks for the next scene once; a missing scene is reported once, not every frame.
    bool requestedNextScene_ = false;
};
