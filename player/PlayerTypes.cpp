/*
 * Publishes the player module's enum and component classes to the reflection registry under string
 * names, each class with its base and, where it has them, its fields, callable methods and a
 * static Instance getter. RegisterPlayerTypes is the single entry point: it runs once, registers
 * the modules this one builds on, then its own types. The string is the outside name and the
 * pointer is the C++ member. Renaming a member therefore forces a change to the pointer only,
 * while the string has to stay as long as data or calls by name use it.
 */
#include "player/PlayerTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "engine/view/CameraRigTypes.h"
#include "input/InputTypes.h"
#include "player/Player.h"
#include "utilities/UtilitiesTypes.h"

using namespace engine;

namespace {
using Movement = PlayerMovementManagerFirstPerson;
using Ladder = InLadderFirstPersonCameraManager;
}  // namespace

// Later calls return at once through the static flag, so a caller need not know whether the player
// types are already registered. The function asks for its own dependencies, so callers do not have
// to register those first.
void RegisterPlayerTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below rather than at the end: if one of them leads back here, the
    // nested call returns at once instead of recursing or registering the same types twice.
    done = true;
    // The modules this one builds on go first, ahead of the classes below, whose fields hold
    // bodies, audio sources, animators, transforms and other types from outside the player code. A
    // field of a type from a further module calls for that module's register function in this
    // block.
    RegisterPhysicsTypes();
    RegisterCameraRigTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterGraphicsTypes();
    RegisterUITypes();
    RegisterUtilitiesTypes();

    // Registered ahead of the movement class, whose currentMovementState field has this type. Each
    // constant pairs a name with its enumerator, so the order of the lines here does not set the
    // values. A new enumerator needs its own line, or it has no name in the registry.
    Reflect::Enum<MovementState>("MovementState")
        .Constant("idle", MovementState::idle)
        .Constant("walking", MovementState::walking)
        .Constant("crouching", MovementState::crouching)
        .Constant("running", MovementState::running);

    // The keys keep the spelling of the members, such as "shoudLerpCurrentMovementSpeed", and must
    // be written that way by whatever uses them. Start overwrites rb, playerConstantForce,
    // currentTargetMovementSpeed and startYScale, so values given to these four earlier do not
    // last. slopeHit has no entry; OnSlope refills it whenever it runs. ResetReadyToJump is listed
    // under the same name that TryJump hands to Invoke, so that string, this key and the method
    // belong together. Reading Instance searches the scenes each time, so a caller that needs it
    // repeatedly should keep the result for the length of its work.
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

    // The getter wraps the raw pointer from Instance() in a Ref when it runs and stores nothing
    // itself, so the caching stays in the class. With no such component in the scenes the pointer
    // is null and the Ref is empty, which a reader has to check. The same wrapping is used for the
    // other Instance properties below.
    Reflect::Class<PlayerStatsManager>("PlayerStatsManager")
        .Base<Behaviour>()
        .Field("sensitivity", &PlayerStatsManager::sensitivity)
        .Field("invertMouseXAxis", &PlayerStatsManager::invertMouseXAxis)
        .Field("invertMouseYAxis", &PlayerStatsManager::invertMouseYAxis)
        .StaticProperty("Instance", [] { return Ref<PlayerStatsManager>(PlayerStatsManager::Instance()); });

    // This walking-view class has no Instance property, unlike the ladder camera that follows, so
    // other objects need a reference to the component itself. The keys "cameraTransfrom" and
    // "orientationTransfrom" copy the members' spelling; correcting only the string would cut off
    // data stored under the old key.
    Reflect::Class<FirstPersonCameraManager>("FirstPersonCameraManager")
        .Base<Behaviour>()
        .Field("cameraSmoothness", &FirstPersonCameraManager::cameraSmoothness)
        .Field("cameraTransfrom", &FirstPersonCameraManager::cameraTransfrom)
        .Field("orientationTransfrom", &FirstPersonCameraManager::orientationTransfrom)
        .Field("xRotation", &FirstPersonCameraManager::xRotation)
        .Field("yRotation", &FirstPersonCameraManager::yRotation)
        .Method("CopyRotationToPlayerCamera", &FirstPersonCameraManager::CopyRotationToPlayerCamera);

    // The alias Ladder stands for the camera class, not for the climbing body, which is registered
    // further down as Climber. Both have a field called timeToStartMoving. Keys belong to their
    // class, so these are two separate values, and a change to one hold time leaves the other as
    // it was.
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

    // The walking code depends on two of these entries' members: ManageCurrentSpeedState reads
    // currentStaminaLeft, where zero or less forces walking speed, and otherwise calls
    // ConsumeStaminaPerFrame with 1 on each sprinting frame. Writing currentStaminaLeft by name
    // therefore decides at the next such frame whether the player can sprint. Several keys are
    // easy to mistype: "timeBetweenBreathsIftired" has a small t, and "isExausted" and
    // "TakeOneBearth" are spelled as in the class. isTired and isExausted are separate flags.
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
    // The three methods take no arguments, so an animation event or an event list can call them by
    // name alone. Place is private and has no entry, as it only serves the other two sounds
    // methods. stopSoundsComplitly is also a plain field here: if it is set to true by name,
    // PlayStepSound and PlayJumpSound return at their first test, just as after
    // MakeItStopProducingAnySounds. Setting it back to false by name is the one way to undo that,
    // since no method of the class clears it.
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
    // The animation names are registered as fields, so a rig can use other clips without a code
    // change. The second animator is called shadowsAnimator here but animatorShadow in the
    // climbing class, so a key cannot be copied from one to the other. oldParentPlayer, by
    // contrast, has the same key in PlayerLadderVisualsManager, yet each component holds its own
    // reference.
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
        .Method("PlayGrabAnimation", &Visuals::PlayGrabAnimation)
        .Method("ChangeAnimationTo", &Visuals::ChangeAnimationTo);

    // Four event fields stand beside four methods, two of each for interacting and two for
    // looking. The method key for the end of a look is "StoptLookingAtObject", with the extra t,
    // and a call by name has to match it. Capitals differ too:
    // "playinteractAnimationWhenInteracted" has a small i, while "playGrabAnimationWhenInteracted"
    // has a capital G.
    Reflect::Class<InteractableObject>("InteractableObject")
        .Base<Behaviour>()
        .Field("onInteractEvent", &InteractableObject::onInteractEvent)
        .Field("onStopInteractingEvent", &InteractableObject::onStopInteractingEvent)
        .Field("onLookedAtEvent", &InteractableObject::onLookedAtEvent)
        .Field("onStopLookingEvent", &InteractableObject::onStopLookingEvent)
        .Field("displayName", &InteractableObject::displayName)
        .Field("isBeeingLookedAt", &InteractableObject::isBeeingLookedAt)
        .Field("playinteractAnimationWhenInteracted", &InteractableObject::playinteractAnimationWhenInteracted)
        .Field("playGrabAnimationWhenInteracted", &InteractableObject::playGrabAnimationWhenInteracted)
        .Field("canOnlyBeInteractedWithScredriverInHand", &InteractableObject::canOnlyBeInteractedWithScredriverInHand)
        .Field("animToPlayOnInteract", &InteractableObject::animToPlayOnInteract)
        .Field("setParentToNullOnInteract", &InteractableObject::setParentToNullOnInteract)
        .Field("interactionCooldown", &InteractableObject::interactionCooldown)
        .Field("currentCooldown", &InteractableObject::currentCooldown)
        .Method("InteractWithObject", &InteractableObject::InteractWithObject)
        .Method("StopInteractingWithObject", &InteractableObject::StopInteractingWithObject)
        .Method("StartLookingAtObject", &InteractableObject::StartLookingAtObject)
        .Method("StoptLookingAtObject", &InteractableObject::StoptLookingAtObject);

    using Hands = PlayerInteractionsManager;
    // GrabScrewdriver and LeaveScrewdriver exist under the same names on PlayerRigRelay, which
    // finds this component through Instance() and forwards the call. An object inside the rig can
    // call them here directly; a scene object goes through the relay. Changing what either method
    // does therefore affects both routes. Note that "ShoudRotateArm" begins with a capital, unlike
    // its neighbours.
    Reflect::Class<Hands>("PlayerInteractionsManager")
        .Base<Behaviour>()
        .Field("interactionDistance", &Hands::interactionDistance)
        .Field("aimTolerance", &Hands::aimTolerance)
        .Field("raycastLayer", &Hands::raycastLayer)
        .Field("interactableLayer", &Hands::interactableLayer)
        .Field("shoudTriggerGrabAnimation", &Hands::shoudTriggerGrabAnimation)
        .Field("interactableBeingLokedAt", &Hands::interactableBeingLokedAt)
        .Field("isHoldingInteraction", &Hands::isHoldingInteraction)
        .Field("ShoudRotateArm", &Hands::ShoudRotateArm)
        .Field("hasScrewdriver", &Hands::hasScrewdriver)
        .Field("armToMove", &Hands::armToMove)
        .Field("armToMoveShadow", &Hands::armToMoveShadow)
        .Field("armRotationOffset", &Hands::armRotationOffset)
        .Field("armLerpSpeed", &Hands::armLerpSpeed)
        .Field("closeUpToScrewdriverAmmount", &Hands::closeUpToScrewdriverAmmount)
        .Field("currentArmRotation", &Hands::currentArmRotation)
        .Field("soundPositionParent", &Hands::soundPositionParent)
        .Field("screwdriverSource", &Hands::screwdriverSource)
        .Field("pickUpScrewdriverClips", &Hands::pickUpScrewdriverClips)
        .Field("pickUpScrewdriverDeffautPitch", &Hands::pickUpScrewdriverDeffautPitch)
        .Field("pickUpScrewdriverPitchShift", &Hands::pickUpScrewdriverPitchShift)
        .Field("leaveScredriverClips", &Hands::leaveScredriverClips)
        .Field("leaveScredriverDeffautPitch", &Hands::leaveScredriverDeffautPitch)
        .Field("leaveScredriverPitchShift", &Hands::leaveScredriverPitchShift)
        .Field("screwdriverInHand", &Hands::screwdriverInHand)
        .StaticProperty("Instance", [] { return Ref<Hands>(Hands::Instance()); })
        .Method("GrabScrewdriver", &Hands::GrabScrewdriver)
        .Method("LeaveScrewdriver", &Hands::LeaveScrewdriver);

    using Door = InteracteableDoorScript;
    // There is no Instance property, so a caller needs a reference to the particular door. The
    // registered class name is "Interacteable", with an extra e, while the class above is
    // "InteractableObject"; a lookup by name must keep the two spellings apart. DoorFullyClosed is
    // listed as well as OpenCloseDoor, so either can be started by name.
    Reflect::Class<Door>("InteracteableDoorScript")
        .Base<Behaviour>()
        .Field("openSpeed", &Door::openSpeed)
        .Field("closeSpeed", &Door::closeSpeed)
        .Field("toBeOffWhenDoorIsOpen", &Door::toBeOffWhenDoorIsOpen)
        .Field("cantBeClosed", &Door::cantBeClosed)
        .Field("isOpen", &Door::isOpen)
        .Field("openedTransform", &Door::openedTransform)
        .Field("startRotation", &Door::startRotation)
        .Field("openCloseSource", &Door::openCloseSource)
        .Field("openClips", &Door::openClips)
        .Field("closeClips", &Door::closeClips)
        .Field("openCloseDeffautPitch", &Door::openCloseDeffautPitch)
        .Field("openClosePitchShift", &Door::openClosePitchShift)
        .Field("soundPositionParent", &Door::soundPositionParent)
        .Field("changeParentToSoundPositionAndZeroLocal", &Door::changeParentToSoundPositionAndZeroLocal)
        .Field("onDoorOpen", &Door::onDoorOpen)
        .Field("afterDoorFullyClosed", &Door::afterDoorFullyClosed)
        .Method("OpenCloseDoor", &Door::OpenCloseDoor)
        .Method("DoorFullyClosed", &Door::DoorFullyClosed);

    using Climber = PlayerLadderMovementManager;
    // The screwdriver methods are spelled "Srewdriver", without the c, unlike those of
    // PlayerInteractionsManager, so their keys are not interchangeable. canMove and
    // timeToStartMoving both hold the climber but are independent: one is a switch for as long as
    // the screwdriver is in use, the other a time in seconds. The climb clip names are fields too,
    // and must name states that the animators really have. The list of things to turn off shares
    // its key with the walking class, but each body keeps its own list.
    Reflect::Class<Climber>("PlayerLadderMovementManager")
        .Base<Behaviour>()
        .Field("normalMovementSpeed", &Climber::normalMovementSpeed)
        .Field("runningMovementSpeed", &Climber::runningMovementSpeed)
        .Field("isRunningEnabled", &Climber::isRunningEnabled)
        .Field("currentMovementSpeed", &Climber::currentMovementSpeed)
        .Field("velocityAdderOnSineAmmount", &Climber::velocityAdderOnSineAmmount)
        .Field("velocityAdderSineSpeedWalking", &Climber::velocityAdderSineSpeedWalking)
        .Field("moveDirection", &Climber::moveDirection)
        .Field("rb", &Climber::rb)
        .Field("verticalInput", &Climber::verticalInput)
        .Field("isPresingRunningButton", &Climber::isPresingRunningButton)
        .Field("shoudLimitVelocityToCurrentVelocity", &Climber::shoudLimitVelocityToCurrentVelocity)
        .Field("animator", &Climber::animator)
        .Field("animatorShadow", &Climber::animatorShadow)
        .Field("maxAnimSpeedFor1Speed", &Climber::maxAnimSpeedFor1Speed)
        .Field("differentAnimsForUpAndDown", &Climber::differentAnimsForUpAndDown)
        .Field("animationTransitionTime", &Climber::animationTransitionTime)
        .Field("climbAnimationForwardsName", &Climber::climbAnimationForwardsName)
        .Field("climbAnimationBackwardsName", &Climber::climbAnimationBackwardsName)
        .Field("climbAnimationIdleName", &Climber::climbAnimationIdleName)
        .Field("canMove", &Climber::canMove)
        .Field("thingsToTurnOffOnDisableAndDestroyedOnDestroyed",
               &Climber::thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        .Field("timeToStartMoving", &Climber::timeToStartMoving)
        .StaticProperty("Instance", [] { return Ref<Climber>(Climber::Instance()); })
        .Method("GrabSrewdriverAndStopMoving", &Climber::GrabSrewdriverAndStopMoving)
        .Method("LeaveSrewdriverAndStartMoving", &Climber::LeaveSrewdriverAndStartMoving);

    // Only the rig reference needs an entry. Awake, OnEnable, Update and FixedUpdate are overrides
    // of virtual functions in Behaviour, so they are reached through the base class and are not
    // listed, here or for the other components.
    Reflect::Class<PlayerLadderVisualsManager>("PlayerLadderVisualsManager")
        .Base<Behaviour>()
        .Field("oldParentPlayer", &PlayerLadderVisualsManager::oldParentPlayer);

    using Mount = GetOnLadderEventManager;
    // PlayerRigRelay calls GetOnLadder and LeaveLadder directly in C++ and leaves the two later
    // phases alone; their entries let an event start them by name. The keys use "Fase", and a
    // misspelled one would not match. The relay also moves virtualCameraWithAnimation to the foot
    // of the ladder before the mount and plays its Animation afterwards, so that field should
    // refer to the object that carries the Animation component.
    Reflect::Class<Mount>("GetOnLadderEventManager")
        .Base<Behaviour>()
        .Field("virtualCameraWithAnimation", &Mount::virtualCameraWithAnimation)
        .Field("turnOffOnGetOnLadder", &Mount::turnOffOnGetOnLadder)
        .Field("turnOnGetOnLadder", &Mount::turnOnGetOnLadder)
        .Method("GetOnLadder", &Mount::GetOnLadder)
        .Method("GetOnLadderFase2", &Mount::GetOnLadderFase2)
        .Method("GetOnLadderFase3", &Mount::GetOnLadderFase3)
        .Method("LeaveLadder", &Mount::LeaveLadder);

    using Falling = PlayerFallingManager;
    // The spelling changes within this class: the fields have "Remooving" with a double o, as in
    // "shoudStartRemoovingOpacity", but the method is "StartRemovingOpacity". The two button
    // methods are registered so that a button's event list can name them. There is no Instance
    // property, so such a list needs a reference to this component.
    Reflect::Class<Falling>("PlayerFallingManager")
        .Base<Behaviour>()
        .Field("distanceInYToShowDeathScreen", &Falling::distanceInYToShowDeathScreen)
        .Field("timeToStartRemoovingOpacity", &Falling::timeToStartRemoovingOpacity)
        .Field("canvasWithDeathScreen", &Falling::canvasWithDeathScreen)
        .Field("deathscreenBackgroundCanvasGroup", &Falling::deathscreenBackgroundCanvasGroup)
        .Field("targetRemovedOpacity", &Falling::targetRemovedOpacity)
        .Field("removeOpacitySpeed", &Falling::removeOpacitySpeed)
        .Field("animator", &Falling::animator)
        .Field("deathAnimName", &Falling::deathAnimName)
        .Field("turnOnWhenDead", &Falling::turnOnWhenDead)
        .Field("turnOffWhenDead", &Falling::turnOffWhenDead)
        .Field("youDiedTextCanvasGroup", &Falling::youDiedTextCanvasGroup)
        .Field("toMenuButtonCanvasGroup", &Falling::toMenuButtonCanvasGroup)
        .Field("camNoise", &Falling::camNoise)
        .Field("fallingWindSource", &Falling::fallingWindSource)
        .Field("deathScreenAlreadyShown", &Falling::deathScreenAlreadyShown)
        .Field("shoudStartRemoovingOpacity", &Falling::shoudStartRemoovingOpacity)
        .Field("bodyToWatch", &Falling::bodyToWatch)
        .Method("ToMainMenuButtonPressed", &Falling::ToMainMenuButtonPressed)
        .Method("RetryChaseSceneButtonPressed", &Falling::RetryChaseSceneButtonPressed)
        .Method("StartRemovingOpacity", &Falling::StartRemovingOpacity);

    // No fields are listed because the relay holds no state: it looks up the managers on each
    // call, so a scene has nothing to wire up on it. The ladder methods take a Transform that the
    // event list must supply. An empty climbStart still starts the mount but leaves the climbing
    // body where it was, and an empty exitPoint switches back to walking without moving the
    // walking body.
    Reflect::Class<PlayerRigRelay>("PlayerRigRelay")
        .Base<Behaviour>()
        .Method("GrabScrewdriver", &PlayerRigRelay::GrabScrewdriver)
        .Method("LeaveScrewdriver", &PlayerRigRelay::LeaveScrewdriver)
        .Method("GetOnLadder", &PlayerRigRelay::GetOnLadder)
        .Method("LeaveLadder", &PlayerRigRelay::LeaveLadder);
}
