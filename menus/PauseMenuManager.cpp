/*
 * Switches the game between running and paused, on a button press or on lost focus. Both routes
 * into the pause end in ActivatePauseMenu, and TurnOffPauseMenu reverses its flag, menu root, time
 * scale, cursor and sounds. The shared isActive flag tells Update which way to go and keeps a
 * focus loss from opening a menu that is already open. The two scene changes bypass that pair and
 * put back only the time scale.
 */
#include "menus/PauseMenuManager.h"

#include "engine/view/ApplicationFocus.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "input/Cursor.h"
#include "input/InputCtrl.h"
#include "menus/DataToSave.h"

using namespace engine;

namespace {
// Sounds of inactive objects or disabled sources are left alone both ways.
template <typename F>
void ForEachActiveSound(F&& f) {
    World::Current().ForEachObjectOfType<AudioSource>([&](AudioSource& source) {
        if (source.isActiveAndEnabled()) f(source);
    });
}
}  // namespace

PauseMenuManager* PauseMenuManager::Instance() {
    // The search runs only while the stored reference is empty; when it finds nothing, the next
    // call searches again.
    if (!instance_) instance_ = World::Current().FindObjectOfType<PauseMenuManager>();
    return instance_.Get();
}

void PauseMenuManager::Awake() {
    instance_ = this;
    mainMenuSceneIndex = World::Current().BuildIndexOf(MainMenuScenePath);
}

void PauseMenuManager::OnEnable() {
    // A player who switches to another program, or whose phone rings, comes back to a paused
    // game; coming back leaves it paused until they resume.
    focusHandler_ = engine::ApplicationFocus::AddFocusHandler([this](bool focused) {
        if (!focused && !isActive) ActivatePauseMenu();
    });
}

void PauseMenuManager::OnDisable() {
    // -1 stands for no registration, so a handle of 0 still counts as a real one and a repeated
    // call removes nothing.
    if (focusHandler_ >= 0) engine::ApplicationFocus::RemoveFocusHandler(focusHandler_);
    focusHandler_ = -1;
}

void PauseMenuManager::Update() {
    if (!InputCtrl::GetButtonDown("Pause")) return;
    if (isActive)
        TurnOffPauseMenu();
    else
        ActivatePauseMenu();
}

void PauseMenuManager::ActivatePauseMenu() {
    isActive = true;
    if (pauseMenuHolder) pauseMenuHolder->SetActive(true);
    Time::SetTimeScale(0);
    ShowCursorCursor();
    if (pauseMenuMain && optionsMenu) {
        // A menu that was closed on its options page opens on the main page again.
        pauseMenuMain->SetActive(true);
        optionsMenu->SetActive(false);
    }
    // The first button (Resume) has the focus, so Enter or a pad's South resumes at once.
    if (pauseMenuMain)
        if (auto* first = pauseMenuMain->GetComponentInChildren<Selectable>())
            if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(first->gameObject());
    ForEachActiveSound([](AudioSource& s) { s.Pause(); });
}

void PauseMenuManager::TurnOffPauseMenu() {
    isActive = false;
    if (pauseMenuHolder) pauseMenuHolder->SetActive(false);
    Time::SetTimeScale(1);
    LockAndHideCursor();
    // Without a settings holder the menu still closes; this step is then skipped.
    if (DataToSave* data = DataToSave::Instance()) data->SaveData();
    ForEachActiveSound([](AudioSource& s) { s.UnPause(); });
}

void PauseMenuManager::ShowCursorCursor() {
    Cursor::lockState = CursorLockMode::Confined;
    Cursor::visible = true;
}

void PauseMenuManager::LockAndHideCursor() {
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
}

void PauseMenuManager::ResetLevel() {
    // With no active scene nothing is loaded, but the time scale still returns to 1.
    if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->BuildIndex());
    Time::SetTimeScale(1);
}

void PauseMenuManager::BackToMainMenu() {
    SceneManager::LoadScene(mainMenuSceneIndex);
    Time::SetTimeScale(1);
}
