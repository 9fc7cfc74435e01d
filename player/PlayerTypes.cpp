#include "player/PlayerTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/view/CameraRigTypes.h"
#include "input/InputTypes.h"
#include "player/Player.h"
#include "utilities/UtilitiesTypes.h"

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
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterGraphicsTypes();
    RegisterUtilitiesTypes();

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

    Reflect::Class<StaminaManager>("StaminaManager")
        .Base<Behaviour>()
        .Field("maxStamina", &StaminaManager::maxStamina)
        .Field("timeToWaitToStartRechargingStamina", &StaminaManager::timeToWaitToStartRechargingStamina)
        .Field("staminaReloadSpeed", &StaminaManager::staminaReloadSpeed)
        .Field("staminaUsedPerSecond", &StaminaManager::staminaUsedPerSecond)
        .Field("porcentageToExitTiredState", &StaminaManager::porcentageToExitTiredState)
        .Field("tiredVolume", &StaminaManager::tiredVolume)
        .Field("volumeLerpSpeed", &StaminaManager::volumeLerpSpeed)
        .Field("targetVolumeWeight", &StaminaManager::targetVolumeWeight)
        .Field("porcentageToStartShowingTiredness", &StaminaManager::porcentageToStartShowingTiredness)
        .Field("breathParticles", &StaminaManager::breathParticles)
        .Field("timeBetweenBreathsIfNotRunning", &StaminaManager::timeBetweenBreathsIfNotRunning)
        .Field("timeBetweenBreathsIfRunning", &StaminaManager::timeBetweenBreathsIfRunning)
        .Field("timeBetweenBreathsIftired", &StaminaManager::timeBetweenBreathsIftired)
        .Field("timeLeftForNextBreath", &StaminaManager::timeLeftForNextBreath)
        .Field("isRunning", &StaminaManager::isRunning)
        .Field("wasRunning", &StaminaManager::wasRunning)
        .Field("tiredSoundPlayer", &StaminaManager::tiredSoundPlayer)
        .Field("smallBreathSoundPlayer", &StaminaManager::smallBreathSoundPlayer)
        .Field("idleBreathSoundPlayer", &StaminaManager::idleBreathSoundPlayer)
        .Field("timeToRechargeStamina", &StaminaManager::timeToRechargeStamina)
        .Field("isTired", &StaminaManager::isTired)
        .Field("currentStaminaLeft", &StaminaManager::currentStaminaLeft)
        .Field("isExausted", &StaminaManager::isExausted)
        .StaticProperty("Instance", [] { return Ref<StaminaManager>(StaminaManager::Instance()); })
        .Method("ConsumeStaminaPerFrame", &StaminaManager::ConsumeStaminaPerFrame)
        .Method("ManageTiredState", &StaminaManager::ManageTiredState)
        .Method("ManageVisuals", &StaminaManager::ManageVisuals)
        .Method("TakeOneBearth", &StaminaManager::TakeOneBearth);

    using Sounds = PlayerSoundsManager;
    Reflect::Class<Sounds>("PlayerSoundsManager")
        .Base<Behaviour>()
        .Field("stepsSource", &Sounds::stepsSource)
        .Field("stepClips", &Sounds::stepClips)
        .Field("cementTagName", &Sounds::cementTagName)
        .Field("cementVolume", &Sounds::cementVolume)
        .Field("cementStepClips", &Sounds::cementStepClips)
        .Field("cementSpatialBlend", &Sounds::cementSpatialBlend)
        .Field("jumpClips", &Sounds::jumpClips)
        .Field("jumpVolume", &Sounds::jumpVolume)
        .Field("stepsDeffautPitch", &Sounds::stepsDeffautPitch)
        .Field("stepsPitchShift", &Sounds::stepsPitchShift)
        .Field("jumpSpatialBlend", &Sounds::jumpSpatialBlend)
        .Field("positionParent", &Sounds::positionParent)
        .Field("changeParentToPositionAndZeroLocal", &Sounds::changeParentToPositionAndZeroLocal)
        .Field("audioSourcesNames", &Sounds::audioSourcesNames)
        .Field("stopSoundsComplitly", &Sounds::stopSoundsComplitly)
        .Field("shoudAddDistortionFilter", &Sounds::shoudAddDistortionFilter)
        .Field("distortionForDistortionFilter", &Sounds::distortionForDistortionFilter)
        .Field("invokeStepShakeOnStep", &Sounds::invokeStepShakeOnStep)
        .Field("shakeSource", &Sounds::shakeSource)
        .Method("PlayStepSound", &Sounds::PlayStepSound)
        .Method("PlayJumpSound", &Sounds::PlayJumpSound)
        .Method("MakeItStopProducingAnySounds", &Sounds::MakeItStopProducingAnySounds);

    using Visuals = PlayerVisualsController;
    Reflect::Class<Visuals>("PlayerVisualsController")
        .Base<Behaviour>()
        .Field("animationTransitionTime", &Visuals::animationTransitionTime)
        .Field("playerYoffsetWhenCrouching", &Visuals::playerYoffsetWhenCrouching)
        .Field("idleAnimationName", &Visuals::idleAnimationName)
        .Field("walkingAnimationName", &Visuals::walkingAnimationName)
        .Field("runningAnimationName", &Visuals::runningAnimationName)
        .Field("crouchingAnimationName", &Visuals::crouchingAnimationName)
        .Field("crouchingIdleAnimationName", &Visuals::crouchingIdleAnimationName)
        .Field("interactAnimationName", &Visuals::interactAnimationName)
        .Field("grabAnimationName", &Visuals::grabAnimationName)
        .Field("animator", &Visuals::animator)
        .Field("shadowsAnimator", &Visuals::shadowsAnimator)
        .Field("playerMovement", &Visuals::playerMovement)
        .Field("oldParentPlayer", &Visuals::oldParentPlayer)
        .StaticProperty("Instance", [] { return Ref<Visuals>(Visuals::Instance()); })
        .Method("PlayInteractAnimation", &Visuals::PlayInteractAnimation)
        .Method("PlayGrabAnimation", &Visuals::PlayGrabAnimation);
}
