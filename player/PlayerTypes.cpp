#include "player/PlayerTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/view/CameraRigTypes.h"
#include "input/InputTypes.h"
#include "player/Player.h"

using namespace engine;

namespace {
using Movement = PlayerMovementManagerFirstPerson;
using Ladder = InLadderFirstPersonCameraManager;
}  // namespace

void RegisterPlayerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsTypes();
    RegisterCameraRigTypes();
    RegisterInputTypes();

    Reflect::Enum<MovementState>("MovementState")
        .Constant("idle", MovementState::idle)
        .Constant("walking", MovementState::walking)
        .Constant("crouching", MovementState::crouching)
        .Constant("running", MovementState::running);

    Reflect::Class<Movement>("PlayerMovementManagerFirstPerson")
        .Base<Behaviour>()
        .Field("isSprintingEnabled", &Movement::isSprintingEnabled)
        .Field("walkingSpeed", &Movement::walkingSpeed)
        .Field("isRunningEnabled", &Movement::isRunningEnabled)
        .Field("runningSpeed", &Movement::runningSpeed)
        .Field("crouchingSpeed", &Movement::crouchingSpeed)
        .Field("orientationTransform", &Movement::orientationTransform)
        .Field("currentTargetMovementSpeed", &Movement::currentTargetMovementSpeed)
        .Field("currentMovementSpeed", &Movement::currentMovementSpeed)
        .Field("isPresingRunningButton", &Movement::isPresingRunningButton)
        .Field("isPresingCrouchingButton", &Movement::isPresingCrouchingButton)
        .Field("abruptlyStopIfPlayerNotMovingAndOnGround", &Movement::abruptlyStopIfPlayerNotMovingAndOnGround)
        .Field("abruptlyStopDrag", &Movement::abruptlyStopDrag)
        .Field("groundDrag", &Movement::groundDrag)
        .Field("airDrag", &Movement::airDrag)
        .Field("groundLayerMask", &Movement::groundLayerMask)
        .Field("playerHeight", &Movement::playerHeight)
        .Field("grounded", &Movement::grounded)
        .Field("currentGroundTag", &Movement::currentGroundTag)
        .Field("isJumpEnabled", &Movement::isJumpEnabled)
        .Field("jumpForce", &Movement::jumpForce)
        .Field("jumpCooldown", &Movement::jumpCooldown)
        .Field("airSpeedMultiplier", &Movement::airSpeedMultiplier)
        .Field("isPressingJumpButton", &Movement::isPressingJumpButton)
        .Field("readyToJump", &Movement::readyToJump)
        .Field("playerSoundsManager", &Movement::playerSoundsManager)
        .Field("isCrouchingEnabled", &Movement::isCrouchingEnabled)
        .Field("playerHeadDistance", &Movement::playerHeadDistance)
        .Field("crouchYScale", &Movement::crouchYScale)
        .Field("crouchYScaleLerpSpeed", &Movement::crouchYScaleLerpSpeed)
        .Field("startYScale", &Movement::startYScale)
        .Field("isHeadStuck", &Movement::isHeadStuck)
        .Field("shoudLimitVelocityToCurrentVelocity", &Movement::shoudLimitVelocityToCurrentVelocity)
        .Field("shoudLerpCurrentMovementSpeed", &Movement::shoudLerpCurrentMovementSpeed)
        .Field("lerpSpeed", &Movement::lerpSpeed)
        .Field("doSlopeHandling", &Movement::doSlopeHandling)
        .Field("maxSlopeAngle", &Movement::maxSlopeAngle)
        .Field("downwardsForceOnSlopeUp", &Movement::downwardsForceOnSlopeUp)
        .Field("positionOffsetForRaycasts", &Movement::positionOffsetForRaycasts)
        .Field("isHeadBobEnabled", &Movement::isHeadBobEnabled)
        .Field("standingStillVirtualCamera", &Movement::standingStillVirtualCamera)
        .Field("walkingVirtualCamera", &Movement::walkingVirtualCamera)
        .Field("runningVirtualCamera", &Movement::runningVirtualCamera)
        .Field("crouchingVirtualCamera", &Movement::crouchingVirtualCamera)
        .Field("horizontalInput", &Movement::horizontalInput)
        .Field("verticalInput", &Movement::verticalInput)
        .Field("isPressingMoveButton", &Movement::isPressingMoveButton)
        .Field("moveDirection", &Movement::moveDirection)
        .Field("rb", &Movement::rb)
        .Field("playerConstantForce", &Movement::playerConstantForce)
        .Field("currentMovementState", &Movement::currentMovementState)
        .Field("thingsToTurnOffOnDisableAndDestroyedOnDestroyed",
               &Movement::thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        .StaticProperty("Instance", [] { return Ref<Movement>(Movement::Instance()); })
        .Method("ResetReadyToJump", &Movement::ResetReadyToJump);

    Reflect::Class<PlayerStatsManager>("PlayerStatsManager")
        .Base<Behaviour>()
        .Field("sensitivity", &PlayerStatsManager::sensitivity)
        .Field("invertMouseXAxis", &PlayerStatsManager::invertMouseXAxis)
        .Field("invertMouseYAxis", &PlayerStatsManager::invertMouseYAxis)
        .StaticProperty("Instance", [] { return Ref<PlayerStatsManager>(PlayerStatsManager::Instance()); });

    Reflect::Class<FirstPersonCameraManager>("FirstPersonCameraManager")
        .Base<Behaviour>()
        .Field("cameraSmoothness", &FirstPersonCameraManager::cameraSmoothness)
        .Field("cameraTransfrom", &FirstPersonCameraManager::cameraTransfrom)
        .Field("orientationTransfrom", &FirstPersonCameraManager::orientationTransfrom)
        .Field("xRotation", &FirstPersonCameraManager::xRotation)
        .Field("yRotation", &FirstPersonCameraManager::yRotation)
        .Method("CopyRotationToPlayerCamera", &FirstPersonCameraManager::CopyRotationToPlayerCamera);

    Reflect::Class<Ladder>("InLadderFirstPersonCameraManager")
        .Base<Behaviour>()
        .Field("cameraSmoothness", &Ladder::cameraSmoothness)
        .Field("xRotationClamp", &Ladder::xRotationClamp)
        .Field("yRotationClamp", &Ladder::yRotationClamp)
        .Field("cameraTransfrom", &Ladder::cameraTransfrom)
        .Field("orientationTransfrom", &Ladder::orientationTransfrom)
        .Field("inizializeRotationWithCameraRotation", &Ladder::inizializeRotationWithCameraRotation)
        .Field("xRotation", &Ladder::xRotation)
        .Field("yRotation", &Ladder::yRotation)
        .Field("enableWithInitialRotation", &Ladder::enableWithInitialRotation)
        .Field("rotationToAplyOnEnable", &Ladder::rotationToAplyOnEnable)
        .Field("timeToStartMoving", &Ladder::timeToStartMoving)
        .StaticProperty("Instance", [] { return Ref<Ladder>(Ladder::Instance()); });
}
