/*
 * Runs the wire puzzle from the shuffled sockets to the fixed box. ChangeSelectedColor takes a
 * wire and makes it the dragged one, LateUpdate pulls its free end after the view, and Update
 * waits for the button to be let go, then connects the wire or drops it. lineRenderer and
 * currentSelectedColor carry the drag between these steps and are cleared at its end.
 * ConnectSelectedWire clears lineRenderer without hiding the wire, which is how a connected wire
 * outlives later picks.
 */
#include "world/WireBoxManager.h"

#include "engine/view/Screen.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "input/InputCtrl.h"
#include "world/WorldSounds.h"

using namespace engine;

namespace {
// The colour's index in the per-colour lists, or -1 for `none` and unknown values.
int IndexOf(WireColor color) {
    // For example yellow, 4, gives 3, while none, 0, and a value of 5 both give -1.
    const int k = static_cast<int>(color);
    return k >= 1 && k <= WireBoxManager::ColorCount ? k - 1 : -1;
}
// Keeps speed times frame time usable as a mix factor: 1.0 * 1.5 s becomes 1, so a long frame
// lands on the target and does not overshoot it.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void WireBoxManager::Start() {
    PlaceEndSockets();
    if (!lineRendererTemplate) return;
    for (auto& wire : wires_) {
        wire = Instantiate(lineRendererTemplate.Get(), transform());
        wire->SetActive(false);
    }
}

// k must be a valid index from IndexOf and the template must be set; ChangeSelectedColor checks
// both before it calls.
GameObject* WireBoxManager::TakeWire(int k) {
    GameObject* wire = wires_[static_cast<std::size_t>(k)].Get();
    // This copy is not stored in wires_, so DropDraggedWire destroys it where it would only hide a
    // stored wire.
    if (!wire || wire->IsDestroyPending()) return Instantiate(lineRendererTemplate.Get(), transform());
    // A wire dropped before is picked up as new: the template's points again.
    auto* line = wire->GetComponentInChildren<LineRenderer>(true);
    auto* original = lineRendererTemplate->GetComponentInChildren<LineRenderer>(true);
    if (line && original) line->positions = original->positions;
    wire->SetActive(true);
    return wire;
}

void WireBoxManager::PlaceEndSockets() {
    endColorTransformsList.assign(endColorTransforms.begin(), endColorTransforms.end());
    // A reference, so the loop below uses up possibleEndColorPositions itself; the list is empty
    // once the sockets are placed.
    std::vector<Ref<Transform>>& places = possibleEndColorPositions;
    // Both indices are drawn over the places and used in both lists, so the two must match.
    if (places.size() != endColorTransformsList.size()) {
        Debug::LogError(fmt::format(
            "WireBoxManager on '{}': {} end sockets but {} places for them; the sockets stay where they are",
            gameObject()->Name(), endColorTransformsList.size(), places.size()));
        endColorTransformsList.clear();
        return;
    }
    // Each round removes one place and one socket, so no place is given twice and the loop ends.
    // With n = 4 and a = b = 2, a redraw of 0 puts socket 2 at place 0; with n = 1 every draw is 0
    // and the last pair is matched.
    while (!endColorTransformsList.empty()) {
        const int n = static_cast<int>(places.size());
        const int a = Random::Range(0, n);
        const int b = Random::Range(0, n);
        // Redraws keep the place and the socket index apart when the draws allow it.
        int p = a;
        if (a == b)
            for (int i = 0; i < 5; ++i)
                if ((p = Random::Range(0, n)) != a) break;
        int c = b;
        if (p == b)
            for (int i = 0; i < 5; ++i)
                if ((c = Random::Range(0, n)) != b) break;
        // An empty reference on either side moves nothing but still uses up its pair.
        if (Transform* socket = endColorTransformsList[c].Get(); socket && places[p])
            socket->SetPosition(places[p]->Position());
        places.erase(places.begin() + p);
        endColorTransformsList.erase(endColorTransformsList.begin() + c);
    }
}

void WireBoxManager::ChangeSelectedColor(WireColor color) {
    // Whatever was dragged is gone, so its colour can no longer be released onto a socket.
    DropDraggedWire();
    currentSelectedColor = WireColor::none;
    const int k = IndexOf(color);
    // A finished colour must not reach TakeWire, which would reset the points of its connected
    // wire.
    if (k < 0 || hasFinishedThisColorCorrectly[k]) return;
    if (!lineRendererTemplate) {
        Debug::LogError(fmt::format("WireBoxManager on '{}' has no wire template", gameObject()->Name()));
        return;
    }
    GameObject* wire = TakeWire(k);
    wire->transform()->SetLocalScale(Vector3(1.0f));
    // The wire takes the box's own frame, so the local positions of plug and sockets can be
    // written to the line as its points.
    wire->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
    lineRenderer = wire->GetComponentInChildren<LineRenderer>(true);
    if (lineRenderer && k < static_cast<int>(wireColors.size())) {
        lineRenderer->startColor = wireColors[k];
        lineRenderer->endColor = wireColors[k];
    }
    currentSelectedColor = color;
    // Without a socket in the list this is zero, which LateUpdate reads as nothing to draw from.
    startClickPos = k < static_cast<int>(colorPositionsInOrder.size()) && colorPositionsInOrder[k]
                        ? colorPositionsInOrder[k]->LocalPosition()
                        : Vector3(0.0f);
    if (wireEndConnection) wireEndConnection->SetLocalPosition(startClickPos);
}

void WireBoxManager::ChangeLookedAtColor(WireColor color) { currentLookedAtColor = color; }

void WireBoxManager::DropDraggedWire() {
    // A wire of the box goes back into hiding, for the next pick of its colour.
    if (lineRenderer) {
        GameObject* wire = lineRenderer->gameObject();
        if (std::any_of(wires_.begin(), wires_.end(), [&](const Ref<GameObject>& w) { return w.Get() == wire; }))
            wire->SetActive(false);
        else
            Object::Destroy(wire);
    }
    lineRenderer = nullptr;
}

void WireBoxManager::Update() {
    // Gets past this test once per pick, in the first frame without the button, since the colour
    // is cleared at the end.
    if (currentSelectedColor == WireColor::none || InputCtrl::GetButton("Interact")) return;
    const int k = IndexOf(currentSelectedColor);
    if (currentSelectedColor == currentLookedAtColor && k >= 0)
        ConnectSelectedWire(k);
    else
        DropDraggedWire();
    currentSelectedColor = WireColor::none;
}

void WireBoxManager::ConnectSelectedWire(int k) {
    if (lineRenderer) {
        if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
        if (k < static_cast<int>(endColorTransforms.size()) && endColorTransforms[k])
            lineRenderer->SetPosition(1, endColorTransforms[k]->LocalPosition());
        lineRenderer = nullptr;  // stays in the box as a connected wire
    }
    hasFinishedThisColorCorrectly[k] = true;
    currentSelectedColor = WireColor::none;
    isFixed = std::all_of(hasFinishedThisColorCorrectly.begin(), hasFinishedThisColorCorrectly.end(),
                          [](bool b) { return b; });
    if (isFixed) {
        onFixAllWiresEvent.Invoke();
        // The finishing sound has its own volume and is started along with the connecting sound
        // below, which keeps the template's volume.
        PlayOneShot(finishWireboxClips, finishWireboxDeffautPitch, finishWireboxPitchShift, finishWireboxVolume);
    }
    PlayOneShot(connectCableClips, connectCableDeffautPitch, connectCablePitchShift, std::nullopt);
}

void WireBoxManager::PlayOneShot(const std::vector<Ref<AudioClip>>& clips, float pitch, float shift,
                                 std::optional<float> volume) {
    PlayWorldOneShot({.templateSource = oneShotSource.Get(),
                      .clips = &clips,
                      .defaultPitch = pitch,
                      .pitchShift = shift,
                      .position = soundPositionParent.Get(),
                      .attachAtZero = changeParentToSoundPositionAndZeroLocal,
                      .volume = volume});
}

void WireBoxManager::LateUpdate() {
    AudioSource* hum = constantWireAudioSource.Get();
    // A start socket at the box's origin means no socket was chosen: nothing to draw from.
    const bool dragging = wireEndConnection && lineRenderer && Time::TimeScale() != 0.0f &&
                          glm::dot(startClickPos, startClickPos) >= 1e-10f;
    if (!dragging) {
        if (hum && hum->isPlaying()) hum->Stop();
        return;
    }
    const float dt = Time::DeltaTime();
    Vector3 viewPoint(0.0f);
    if (Camera* cam = Camera::main()) {
        // The plug follows where the player looks (the middle of the view, where the interaction
        // ray points): no pointer position is behind it with a captured mouse or on a touch screen.
        Vector3 origin, direction;
        cam->ScreenPointToRay(Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f), origin, direction);
        RaycastHit hit;
        if (Physics::Raycast(origin, direction, &hit, std::numeric_limits<float>::infinity(), raycastLayers))
            viewPoint = hit.point;
    }
    Transform* plug = wireEndConnection.Get();
    plug->SetPosition(glm::mix(plug->Position(), viewPoint, Clamp01(wireEndLerpSpeed * dt)));
    Vector3 local = plug->LocalPosition();
    // With the default limits a local x of 0.7 is held at 0.4. The clamp works on local
    // coordinates, after the move in world space, so the allowed area turns with the box.
    local.x = std::clamp(local.x, -wireEndLimits.x, wireEndLimits.x);
    local.y = std::clamp(local.y, -wireEndLimits.y, wireEndLimits.y);
    local.z = wireEndZOffset;
    plug->SetLocalPosition(local);

    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, startClickPos);
    lineRenderer->SetPosition(1, local);

    if (!hum || !constantWireAudioClip) return;
    // The pitch drifts toward a target drawn at each start of the hum, by default between 0.75 and
    // 1.05. At 0.02 s a frame and a speed of 0.3 it closes 0.006 of the gap per frame.
    if (hum->isPlaying()) {
        hum->pitch = glm::mix(hum->pitch, constantWireCurrentTargetPitch, Clamp01(pitchVariatingLerpSpeed * dt));
    } else {
        hum->clip = constantWireAudioClip;
        constantWireCurrentTargetPitch = Random::Range(constantWireDeffautPitch - constantWirePitchShift,
                                                       constantWireDeffautPitch + constantWirePitchShift);
        hum->Play();
    }
}
