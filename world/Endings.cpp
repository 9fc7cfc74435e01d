#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "input/Cursor.h"
#include "input/InputCtrl.h"
#include "menus/DataToSave.h"
#include "player/PlayerStatsManager.h"
#include "world/EndingLeverManager.h"
#include "world/EndingScenes.h"
#include "world/SceneFlow.h"

using namespace engine;

namespace {
// Both bounds are exclusive. With the default limit of 35, a tilt of 35 is still neutral and 36
// counts. The default stop at 45 lies inside this zone; a stop at or below the limit would put the
// ending out of reach.
bool InDisruptZone(float angle, const Vector2& limits) { return angle > limits.x && angle < 89.0f; }
bool InRestoreZone(float angle, const Vector2& limits) { return angle < limits.y && angle > 269.0f; }
void Brighten(RichText* text, float amount) {
    if (text) text->SetAlpha(std::min(1.0f, text->alpha() + amount));
}
// The floor also lifts: a label that starts below it jumps up to it on the first call.
void Dim(RichText* text, float amount, float floor) {
    if (text) text->SetAlpha(std::max(floor, text->alpha() - amount));
}
}  // namespace

void EndingLeverManager::Start() {
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
}

void EndingLeverManager::Update() {
    if (endingChosen_) return;
    const float dt = Time::DeltaTime();
    MoveLever();
    EvaluateChoice(dt);
}

void EndingLeverManager::MoveLever() {
    if (!leverPivotTransform) return;
    const Vector2 look = InputCtrl::GetValue<Vector2>("Look");
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    DataToSave* save = DataToSave::Instance();
    // The lever scene has no walking player: the saved sensitivity is the player's setting then.
    // It counts once; the options menu writes the same value to both.
    const float sensitivity = stats ? stats->sensitivity : save ? save->sensitivity : 0.2f;
    const bool invert = stats ? stats->invertMouseYAxis : save && save->invertMouseYAxis;
    // The lever tilts toward the label on its left (Restore) or right (Disrupt): a player reaches
    // for a label by moving sideways towards it, so sideways travel counts as well as the vertical
    // travel, left as up. Inversion turns the vertical part only, as it does for the view.
    const float travel = (invert ? -look.y : look.y) - look.x;
    // No frame time here: "Look" already is this frame's share of the motion.
    const float delta = -travel * sensitivity * TiltPerLook;
    Vector3 euler = leverPivotTransform->LocalEulerAngles();
    float angle;
    if (euler.x < 89.0f || euler.x > 269.0f) {
        // A lever between its stops stays between them however far one frame moves it: a quick
        // flick at a low frame rate could otherwise carry it past a stop into the angles beyond.
        const float from = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
        angle = std::clamp(from + delta, yRotLimits.y - 360.0f, yRotLimits.x);
        if (angle < 0.0f) angle += 360.0f;
    } else {
        angle = std::fmod(euler.x + delta, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        // Angles from 89 to 269 lie beyond both stops and are left alone.
        if (angle > yRotLimits.x && angle < 89.0f) angle = yRotLimits.x;
        if (angle < yRotLimits.y && angle > 269.0f) angle = yRotLimits.y;
    }
    euler.x = angle;
    leverPivotTransform->SetLocalEulerAngles(euler);
}

void EndingLeverManager::EvaluateChoice(float dt) {
    if (!leverPivotTransform) return;
    const float angle = leverPivotTransform->LocalEulerAngles().x;
    const bool disrupt = InDisruptZone(angle, yRotDessitionLimits);
    const bool restore = InRestoreZone(angle, yRotDessitionLimits);
    if (!disrupt && !restore) {
        if (leverVisualGO) leverVisualGO->SetLayer(0);
        Dim(disruptInWorldText.Get(), alphaDicreaseSpeed * dt, minAlpha);
        Dim(restoreInWorldText.Get(), alphaDicreaseSpeed * dt, minAlpha);
        return;
    }
    if (leverVisualGO) leverVisualGO->SetLayer(ActiveLeverLayer);
    // The zones cannot overlap, so past the early return a false disrupt means restore.
    RichText* chosen = disrupt ? disruptInWorldText.Get() : restoreInWorldText.Get();
    RichText* other = disrupt ? restoreInWorldText.Get() : disruptInWorldText.Get();
    Brighten(chosen, alphaChangeSpeed * dt);
    Dim(other, alphaDicreaseSpeed * dt, minAlpha);
    if (!InputCtrl::GetButton("Interact")) return;
    if (disrupt)
        SelectDisruptEnding();
    else
        SelectRestoreEnding();
}

void EndingLeverManager::SelectDisruptEnding() {
    if (endingChosen_) return;
    endingChosen_ = true;
    Debug::Log("SelectDisruptEnding");
    onChooseDisruptEnding.Invoke();
    onChooseAnyEnding.Invoke();
    Invoke("GoToNextScene", timeToGotoNextSceneAfterCoosingDisruptEnding);
}

void EndingLeverManager::SelectRestoreEnding() {
    if (endingChosen_) return;
    endingChosen_ = true;
    Debug::Log("SelectRestoreEnding");
    onChooseRestoreEnding.Invoke();
    onChooseAnyEnding.Invoke();
}

void EndingLeverManager::GoToNextScene() {
    onChangeScene.Invoke();
    LoadNextSceneInBuildOrder();
}

void DisruptEndingManager::Update() {
    AudioListener::SetVolume(std::min(1.0f, AudioListener::volume() + Time::DeltaTime()));
}

// From a gain of 0, the defaults take about 0.65 s to rise and 2.6 s to fade. hasReachedMax stays
// set, which keeps the falling gain from climbing again.
void EndCinematicNukeManager::Update() {
    if (!noise) return;
    const float dt = Time::DeltaTime();
    float& gain = noise->amplitudeGain;
    if (!hasReachedMax) {
        gain += amplitudeGainSpeed * dt;
        if (gain >= maxAmplitudeGain) hasReachedMax = true;
    } else if (gain > 0.0f) {
        gain -= amplitudeLoseSpeed * dt;
        if (gain <= 0.0f) gain = 0.0f;
    } else {
        gain = 0.0f;
    }
}

void EndingCreditsManager::Update() {
    if (!thisRectTransform) return;
    Transform* t = thisRectTransform->transform();
    // The height and the speed are in the canvas's units (pixels of the reference screen): on a
    // screen of another size the roll stops at the same place on it, not above its top edge.
    const Canvas* canvas = thisRectTransform->gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (t->Position().y > yPosToReach * scale)
        t->Translate(Vector3(0.0f, -creditsDownSpeed * scale * Time::DeltaTime(), 0.0f));
}
