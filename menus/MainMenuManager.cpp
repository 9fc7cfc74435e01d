#include "menus/MainMenuManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "input/Cursor.h"

using namespace engine;

void MainMenuManager::PressPlayButton() {
    pressedPlayButton = true;
    if (allMenusCanvasGroup) allMenusCanvasGroup->interactable = false;
}

void MainMenuManager::QuitGameButton() { Application::Quit(); }

void MainMenuManager::GoToNextScene() {
    Scene* scene = SceneManager::GetActiveScene();
    // Without an active scene, -1 + 1 loads build index 0.
    SceneManager::LoadScene((scene ? scene->BuildIndex() : -1) + 1);
}

void MainMenuManager::Awake() {
    // The story scenes capture the cursor for looking around and the endings fade the sound
    // out; left so, the menu could neither be clicked nor heard.
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    Time::SetTimeScale(1.0f);
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
}

void MainMenuManager::OnEnable() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(firstSelectedButtonOnStart.Get());
}

void MainMenuManager::Update() {
    if (pressedPlayButton && !requestedNextScene_) {
        if (blackOutToNextSceneCanvasGroup) {
            // Real time: the fade must finish even if something stopped game time.
            float step = blackOutSpeed * Time::UnscaledDeltaTime();
            CanvasGroup& black = *blackOutToNextSceneCanvasGroup;
            black.alpha = std::min(1.0f, black.alpha + step);
            for (auto& source : allAudioSourcesToDampDownWithBackout)
                if (source) source->volume = std::max(0.0f, source->volume - step);
            if (black.alpha >= 1.0f) {
                requestedNextScene_ = true;
                GoToNextScene();
            }
        } else {
            requestedNextScene_ = true;
            GoToNextScene();
        }
    }
    EventSystem* events = EventSystem::current();
    // A page switch hides the button that was pressed and leaves the focus on it, where Enter and
    // the arrows reach nothing: the focus moves to this page's first control once it shows.
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    GameObject* first = firstSelectedButtonOnStart.Get();
    if (events && (!selected || !selected->activeInHierarchy()) && first && first->activeInHierarchy())
        events->SetSelectedGameObject(first);
}
