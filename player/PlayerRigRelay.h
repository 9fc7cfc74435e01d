#pragma once
// The player rig as a scene's event lists reach it. A scene places the rig from its template,
// and its own objects cannot name objects inside the copy, so a door, a ladder or a pick-up in
// the scene calls this component instead, which hands the call to the rig's managers.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class PlayerRigRelay : public engine::Behaviour {
public:
    void GrabScrewdriver();
    void LeaveScrewdriver();
    // Puts the climbing body at `climbStart` (position and rotation) and starts the mount.
    void GetOnLadder(engine::Ref<engine::Transform> climbStart);
    // While climbing: puts the walking body at `exitPoint` and switches back to walking.
    void LeaveLadder(engine::Ref<engine::Transform> exitPoint);
};
