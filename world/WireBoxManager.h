#pragma once
// The wire box: four coloured start sockets, four end sockets of the same colours placed at
// random among four candidate places, and a wire the player drags from a start socket by looking
// around while holding "Interact". Releasing over the end socket of the wire's colour connects
// it; releasing anywhere else hides the wire again. Four connections fix the box.
//
// The sockets are interactable objects whose event lists call ChangeSelectedColor (a start
// socket used) and ChangeLookedAtColor (the view entering an end socket, or `none` on leaving).
// Colour k (1 to 4) uses index k - 1 of every per-colour list.
#include <array>
#include <optional>
#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/graphics/Graphics.h"
#include "engine/math/Math.h"

enum class WireColor : std::int32_t { none = 0, red = 1, green = 2, blue = 3, yellow = 4 };

class WireBoxManager : public engine::Behaviour {
public:
    static constexpr int ColorCount = 4;

    WireColor currentSelectedColor = WireColor::none;
    WireColor currentLookedAtColor = WireColor::none;
    // The plug at the free end of the dragged wire, a child of the box.
    engine::Ref<engine::Transform> wireEndConnection;
    float wireEndLerpSpeed = 1.0f;
    float wireEndZOffset = -0.05f;
    engine::Vector2 wireEndLimits{0.4f, 0.4f};  // half extents of the plug's local movement area
    engine::Vector3 startClickPos{0.0f};
    engine::Ref<engine::GameObject> lineRendererTemplate;  // a line with two points
    engine::Ref<engine::LineRenderer> lineRenderer;        // the wire being dragged
    std::int32_t raycastLayers = -1;
    std::vector<engine::Color> wireColors;
    std::vector<engine::Ref<engine::Transform>> colorPositionsInOrder;
    std::vector<engine::Ref<engine::Transform>> possibleEndColorPositions;
    std::vector<engine::Ref<engine::Transform>> endColorTransforms;
    std::vector<engine::Ref<engine::Transform>> endColorTransformsList;
    bool isFixed = false;
    engine::EventList onFixAllWiresEvent;
    std::array<bool, ColorCount> hasFinishedThisColorCorrectly{};
    engine::Ref<engine::AudioSource> oneShotSource;
    engine::Ref<engine::Transform> soundPositionParent;
    bool changeParentToSoundPositionAndZeroLocal = false;
    std::vector<engine::Ref<engine::AudioClip>> connectCableClips;
    float connectCableDeffautPitch = 1.0f;
    float connectCablePitchShift = 0.05f;
    std::vector<engine::Ref<engine::AudioClip>> finishWireboxClips;
    float finishWireboxVolume = 0.75f;
    float finishWireboxDeffautPitch = 1.0f;
    float finishWireboxPitchShift = 0.05f;
    engine::Ref<engine::AudioSource> constantWireAudioSource;
    engine::Ref<engine::AudioClip> constantWireAudioClip;
    float constantWireDeffautPitch = 0.9f;
    float constantWirePitchShift = 0.15f;
    float pitchVariatingLerpSpeed = 0.3f;
    float constantWireCurrentTargetPitch = 0.0f;

    void ChangeSelectedColor(WireColor color);
    void ChangeLookedAtColor(WireColor color);

    // Places the end sockets and makes the wires, one per colour, hidden until picked.
    void Start() override;
    // Judges a release.
    void Update() override;
    // Moves the plug and the dragged wire after the view has turned.
    void LateUpdate() override;

private:
    void PlaceEndSockets();
    void ConnectSelectedWire(int index);
    void DropDraggedWire();
    // The hidden wire of colour `k`, ready to be picked up; a new copy of the template when none
    // was made (a pick before the first frame).
    engine::GameObject* TakeWire(int k);
    // Made at Start: picking a colour in play then allocates nothing.
    std::array<engine::Ref<engine::GameObject>, ColorCount> wires_{};
    void PlayOneShot(const std::vector<engine::Ref<engine::AudioClip>>& clips, float pitch, float shift,
                     std::optional<float> volume);
};
