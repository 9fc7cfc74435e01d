#pragma once
// The ending lever: the look input tilts it about its local X axis between two stops; past a
// threshold on one side the DISRUPT label lights up, past the other the RESTORE label, and
// holding "Interact" there chooses that ending. Disrupt goes on to the next scene after a delay
// (delayed call "GoToNextScene"); Restore plays out through its event lists alone.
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

    void Update() override;
    void SelectDisruptEnding();
    void SelectRestoreEnding();
    void GoToNextScene();

private:
    void MoveLever(float dt);
    void EvaluateChoice(float dt);
};
