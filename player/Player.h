#pragma once
// The player character on foot: movement of the physical body, the first-person cameras and
// the look settings, the stamina store, the body's animation and the step and jump sounds.
//
// Rules callers rely on:
//  - Every script here runs at the default execution order, after the input controls have
//    posted the frame's buttons; "Move" and "Look" are the values posted in the previous frame.
//  - The body's origin is at its feet: the ground, slope and ceiling rays start a little above
//    it (positionOffsetForRaycasts). Keep the body's own colliders out of the ray masks (the
//    game puts the body on the Ignore Raycast layer).
//  - Movement steers by an orientation object that the camera turns by the view's yaw alone.
//  - The camera holder is detached from the body before the first frame, so crouching (which
//    scales the body) and the body's rotation never reach the view.
//  - RegisterPlayerTypes() describes the components to the reflection layer; scenes, delayed
//    calls ("ResetReadyToJump") and event lists need it.
#include "player/FirstPersonCameraManager.h"
#include "player/InLadderFirstPersonCameraManager.h"
#include "player/MovementState.h"
#include "player/PlayerMovementManagerFirstPerson.h"
#include "player/PlayerSoundsManager.h"
#include "player/PlayerVisualsController.h"
#include "player/PlayerStatsManager.h"
#include "player/PlayerTypes.h"
#include "player/StaminaManager.h"
