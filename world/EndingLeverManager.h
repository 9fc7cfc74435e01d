#pragma once
// The ending lever: the look input tilts it about its local X axis between two stops; past a
// threshold on one side the DISRUPT label lights up, past the other the RESTORE label, and
// holding "Interact" there chooses that ending. Disrupt goes on to the next scene after a delay
// (delayed call "GoToNextScene"); Restore plays out through its event lists alone.
//
// The look input is a distance (mouse or finger travel), so the tilt follows the distance alone:
// one motion of about 300 pixels reaches either label at the default look sensitivity, at any
// frame rate. The first choice is final: from then on the lever neither moves nor chooses, so
// one play-through records one ending. While the lever is in play it asks for the captured
// cursor, as the walking view does, so a desktop mouse is not stopped by the window's edge.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

class EndingLeverManager : public engine::Behaviour {
public:
    // Local X angles in degrees, in [0, 360): x for the Disrupt side, y for the Restore side.
    engine::Vector2 yRotLimits{45.0f, 300.0f};
    engine::Vector2 yRotDessitionLimits{35.0f, 310.0f};
    engine::EventList onChooseRestoreEnding;
    float timeToGotoNextSceneAfterCoosingDisruptEnding = 4.5f;
    engine::EventList onChooseDisruptEnding;
    engine::EventList onChangeScene;
    engine::EventList onChooseAnyEnding;
    engine::Ref<engine::Transform> leverPivotTransform;
    // Its render layer marks the lever as active: 8 inside a zone, 0 outside.
    engine::Ref<engine::GameObject> leverVisualGO;
    engine::Ref<engine::RichText> restoreInWorldText;
    engine::Ref<engine::RichText> disruptInWorldText;
    float alphaChangeSpeed = 0.75f;
    float alphaDicreaseSpeed = 0.75f;
    float minAlpha = 0.2f;

    static constexpr int ActiveLeverLayer = 8;
    // Degrees of tilt per unit of "Look" at a look sensitivity of 1.
    static constexpr float TiltPerLook = 8.0f;

    // An ending was chosen: the lever is out of play.
    bool EndingChosen() const { return endingChosen_; }

    void Start() override;
    void Update() override;
    void SelectDisruptEnding();
    void SelectRestoreEnding();
    void GoToNextScene();

private:
    void MoveLever();
    void EvaluateChoice(float dt);
    bool endingChosen_ = false;
};
