#pragma once
// The player character: movement of the physical body on foot and on ladders, the first-person
// cameras and the look settings, the stamina store, interactions and doors, the body's animation
// and the step and jump sounds, falling and the death screen.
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
//    calls ("ResetReadyToJump", "DoorFullyClosed", "GetOnLadderFase2") and event lists need it.
//  - Scenes place the whole rig from the template Prefabs/Player; their own event lists reach it
//    through PlayerRigRelay.
#include "player/FirstPersonCameraManager.h"
#include "player/GetOnLadderEventManager.h"
#include "player/InLadderFirstPersonCameraManager.h"
#include "player/InteractableObject.h"
#include "player/InteracteableDoorScript.h"
#include "player/LevelExit.h"
#include "player/MovementState.h"
#include "player/PlayerFallingManager.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerLadderMovementManager.h"
#include "player/PlayerLadderVisualsManager.h"
#include "player/PlayerMovementManagerFirstPerson.h"
#include "player/PlayerRigRelay.h"
#include "player/PlayerSoundsManager.h"
#include "player/PlayerVisualsController.h"
#include "player/PlayerStatsManager.h"
#include "player/PlayerTypes.h"
#include "player/StaminaManager.h"
