/*
 * Describes the scene utility components to the reflection layer, so that scene data can name them
 * and event lists and delayed calls can find their methods. RegisterUtilitiesTypes is the way in:
 * its flag lets only the first call through, which registers the engine's types and then runs the
 * three helpers in the unnamed namespace. Each helper is a run of chains that give a type's name,
 * its base if it has one, and its members as pairs of a string and a member pointer. The compiler
 * checks the pointers but not the strings, so a misspelt string still builds.
 */
#include "utilities/UtilitiesTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/data/DataTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "engine/view/CameraRigTypes.h"
#include "engine/view/ViewTypes.h"
#include "utilities/CameraZoomManager.h"
#include "utilities/ChangePositionOfObjectFunctionHolder.h"
#include "utilities/ChooseRandomTransformToEnableFromList.h"
#include "utilities/CopyTextAlphaToImage.h"
#include "utilities/DestroyAfterXSeconds.h"
#include "utilities/ExecuteEventAfterXSeconds.h"
#include "utilities/ExecuteEventAtYLevel.h"
#include "utilities/FollowInYFromToY.h"
#include "utilities/FollowParentAndUnparentUtil.h"
#include "utilities/FollowTargetObjectUtil.h"
#include "utilities/FollowTargetPositionByAxis.h"
#include "utilities/GlobalVolumeWeightAddOnUpdate.h"
#include "utilities/InWorldTextLowerAlpha.h"
#include "utilities/ListToTurnOffOnStart.h"
#include "utilities/LowerAudioSourceVolumeOnStart.h"
#include "utilities/MakeSourceUpVolumeSlowly.h"
#include "utilities/PlaceTemplatesWithOffsetInEditor.h"
#include "utilities/PlayRandomSoundFromList.h"
#include "utilities/PlayRandomSoundsInACircle.h"
#include "utilities/PlayerController.h"
#include "utilities/Readme.h"
#include "utilities/SetRotationToCero.h"
#include "utilities/StartLoweringAudioSourceVolumeAfterXSeconds.h"
#include "utilities/TriggerColliderUtility.h"
#include "utilities/TurnObjectWithLocalEulerAngles.h"
#include "utilities/TurnOffIfCameraTooFarAway.h"
#include "utilities/TurnOnOffSceneObjectsWithThisObjectEnableAndDisable.h"
#include "utilities/UnparentAnThenKeepAcrossLoads.h"
#include "utilities/UnparentAndReparentOnDisable.h"
#include "utilities/UnparentAtStart.h"

using namespace engine;

namespace {

// A new field needs its own line in the chain of its class, or these chains give no name to reach
// it by. Renaming a C++ member breaks the build here until the pointer is updated, but the string
// can stay as it was and go on matching existing scenes.
void RegisterTimedAndTriggered() {
    Reflect::Class<DestroyAfterXSeconds>("DestroyAfterXSeconds")
        .Base<Behaviour>()
        .Field("timeToDestroyObject", &DestroyAfterXSeconds::timeToDestroyObject)
        .Field("thingToSpawnOnDestroy", &DestroyAfterXSeconds::thingToSpawnOnDestroy)
        .Field("thingToTurnOnOnDestroy", &DestroyAfterXSeconds::thingToTurnOnOnDestroy);
    // Both methods are listed because event lists and delayed calls look a method up by its
    // registered name. The isPublic flag is part of the registration and separate from C++ access:
    // the member must still be accessible here for its address to be taken.
    Reflect::Class<ExecuteEventAfterXSeconds>("ExecuteEventAfterXSeconds")
        .Base<Behaviour>()
        .Field("secondsToWaitBeforeTriggering", &ExecuteEventAfterXSeconds::secondsToWaitBeforeTriggering)
        .Field("eventToTrigger", &ExecuteEventAfterXSeconds::eventToTrigger)
        .Field("triggerOnStartFunction", &ExecuteEventAfterXSeconds::triggerOnStartFunction)
        .Field("triggerOnEnableFunction", &ExecuteEventAfterXSeconds::triggerOnEnableFunction)
        .Method("CallEventToTriggerAfterXSeconds", &ExecuteEventAfterXSeconds::CallEventToTriggerAfterXSeconds)
        .Method("EventInvoker", &ExecuteEventAfterXSeconds::EventInvoker, {.isPublic = false});
    Reflect::Class<ExecuteEventAtYLevel>("ExecuteEventAtYLevel")
        .Base<Behaviour>()
        .Field("yLevelToExecuteAt", &ExecuteEventAtYLevel::yLevelToExecuteAt)
        .Field("eventToTrigger", &ExecuteEventAtYLevel::eventToTrigger)
        .Field("triggerOnlyOnce", &ExecuteEventAtYLevel::triggerOnlyOnce)
        .Field("turnOfOnTrigger", &ExecuteEventAtYLevel::turnOfOnTrigger)
        .Field("wasTrigered", &ExecuteEventAtYLevel::wasTrigered, {.isPublic = false});
    // The strings repeat the spelling of the members, as in otherColiderLayer and
    // onTrigerEnterEvent, and scene data has to use the same spelling. The layer field is a plain
    // int holding a mask: watching layers 3 and 5 means 8 + 32 = 40, not a layer number.
    Reflect::Class<TriggerColliderUtility>("TriggerColliderUtility")
        .Base<Behaviour>()
        .Field("otherColiderLayer", &TriggerColliderUtility::otherColiderLayer)
        .Field("destroyThisAfterEntering", &TriggerColliderUtility::destroyThisAfterEntering)
        .Field("destroyThisAfterExiting", &TriggerColliderUtility::destroyThisAfterExiting)
        .Field("onTrigerEnterEvent", &TriggerColliderUtility::onTrigerEnterEvent)
        .Field("onTrigerExitEvent", &TriggerColliderUtility::onTrigerExitEvent);
    Reflect::Class<ListToTurnOffOnStart>("ListToTurnOffOnStart")
        .Base<Behaviour>()
        .Field("toTurnOffOnStart", &ListToTurnOffOnStart::toTurnOffOnStart);
    // Only the list is registered. OnEnable and OnDisable are virtual overrides of Behaviour, so
    // they need no entry by name, and the same goes for the Start, Awake and Update overrides of
    // the other components.
    Reflect::Class<TurnOnOffSceneObjectsWithThisObjectEnableAndDisable>(
        "TurnOnOffSceneObjectsWithThisObjectEnableAndDisable")
        .Base<Behaviour>()
        .Field("goToSetOnOff", &TurnOnOffSceneObjectsWithThisObjectEnableAndDisable::goToSetOnOff);
    // mainCamTransform is flagged non-public because it is working state: Start overwrites it with
    // the main camera's transform whenever there is one, so a value from scene data lasts only if
    // no main camera exists.
    Reflect::Class<TurnOffIfCameraTooFarAway>("TurnOffIfCameraTooFarAway")
        .Base<Behaviour>()
        .Field("thingtoTurnOnOff", &TurnOffIfCameraTooFarAway::thingtoTurnOnOff)
        .Field("distanceToTurnOff", &TurnOffIfCameraTooFarAway::distanceToTurnOff)
        .Field("mainCamTransform", &TurnOffIfCameraTooFarAway::mainCamTransform, {.isPublic = false});
    Reflect::Class<ChooseRandomTransformToEnableFromList>("ChooseRandomTransformToEnableFromList")
        .Base<Behaviour>()
        .Field("transformsToChooseFrom", &ChooseRandomTransformToEnableFromList::transformsToChooseFrom)
        .Field("turnOffAllTransformsBeforeTurningARandomOneOn",
               &ChooseRandomTransformToEnableFromList::turnOffAllTransformsBeforeTurningARandomOneOn);
    // A chain with no fields still matters, because it ties the name and the base to the type.
    Reflect::Class<IvyCaster>("IvyCaster").Base<Behaviour>();
    Reflect::Class<PlayerController>("PlayerController")
        .Base<Behaviour>()
        .Field("ivyCaster", &PlayerController::ivyCaster)
        .Field("trIvy", &PlayerController::trIvy);
}

void RegisterFollowingAndParenting() {
    Reflect::Class<FollowInYFromToY>("FollowInYFromToY")
        .Base<Behaviour>()
        .Field("maxMinYFollow", &FollowInYFromToY::maxMinYFollow)
        .Field("lerpSpeed", &FollowInYFromToY::lerpSpeed)
        .Field("turnOnOffWhenOnRange", &FollowInYFromToY::turnOnOffWhenOnRange);
    Reflect::Class<FollowParentAndUnparentUtil>("FollowParentAndUnparentUtil")
        .Base<Behaviour>()
        .Field("followOnFixedUpdate", &FollowParentAndUnparentUtil::followOnFixedUpdate)
        .Field("turnOffIfParentOffOrDestroyed", &FollowParentAndUnparentUtil::turnOffIfParentOffOrDestroyed)
        .Field("useStartLocalPosAsOffset", &FollowParentAndUnparentUtil::useStartLocalPosAsOffset)
        .Field("originalLocalPos", &FollowParentAndUnparentUtil::originalLocalPos, {.isPublic = false})
        .Field("originalParent", &FollowParentAndUnparentUtil::originalParent, {.isPublic = false});
    Reflect::Class<FollowTargetObjectUtil>("FollowTargetObjectUtil")
        .Base<Behaviour>()
        .Field("followOnFixedUpdate", &FollowTargetObjectUtil::followOnFixedUpdate)
        .Field("targetTransform", &FollowTargetObjectUtil::targetTransform);
    Reflect::Class<FollowTargetPositionByAxis>("FollowTargetPositionByAxis")
        .Base<Behaviour>()
        .Field("target", &FollowTargetPositionByAxis::target)
        .Field("onX", &FollowTargetPositionByAxis::onX)
        .Field("onY", &FollowTargetPositionByAxis::onY)
        .Field("onZ", &FollowTargetPositionByAxis::onZ);
    // oldParent is the parent on creation, kept for the way back, and is flagged non-public. The
    // class also has a moving_ flag that stays out of this list: it is private in C++, so its
    // address cannot be taken here, and it has meaning only while a move is under way.
    Reflect::Class<UnparentAndReparentOnDisable>("UnparentAndReparentOnDisable")
        .Base<Behaviour>()
        .Field("newParent", &UnparentAndReparentOnDisable::newParent)
        .Field("setLocalPositionToCeroCero", &UnparentAndReparentOnDisable::setLocalPositionToCeroCero)
        .Field("oldParent", &UnparentAndReparentOnDisable::oldParent, {.isPublic = false});
    // This component and UnparentAtStart have no settings. They differ in the hook they override,
    // Awake here and Start there, so a scene chooses between them by name alone.
    Reflect::Class<UnparentAnThenKeepAcrossLoads>("UnparentAnThenKeepAcrossLoads").Base<Behaviour>();
    Reflect::Class<UnparentAtStart>("UnparentAtStart").Base<Behaviour>();
    Reflect::Class<SetRotationToCero>("SetRotationToCero")
        .Base<Behaviour>()
        .Field("onX", &SetRotationToCero::onX)
        .Field("onY", &SetRotationToCero::onY)
        .Field("onZ", &SetRotationToCero::onZ);
    // The value is in degrees per second for each axis: (0, 90, 0) adds 360 degrees to the Y angle
    // in four seconds.
    Reflect::Class<TurnObjectWithLocalEulerAngles>("TurnObjectWithLocalEulerAngles")
        .Base<Behaviour>()
        .Field("turnSpeeds", &TurnObjectWithLocalEulerAngles::turnSpeeds);
    // There is no field here, only a method for event lists to call. It takes a reference to a
    // transform, so the caller has to supply one; with an empty reference the object stays where
    // it is.
    Reflect::Class<ChangePositionOfObjectFunctionHolder>("ChangePositionOfObjectFunctionHolder")
        .Base<Behaviour>()
        .Method("ChangePositionOfTransform", &ChangePositionOfObjectFunctionHolder::ChangePositionOfTransform);
    Reflect::Class<PlaceTemplatesWithOffsetInEditor>("PlaceTemplatesWithOffsetInEditor")
        .Base<Behaviour>()
        .Field("instanciateTemplatesButton", &PlaceTemplatesWithOffsetInEditor::instanciateTemplatesButton)
        .Field("objectTemplate", &PlaceTemplatesWithOffsetInEditor::objectTemplate)
        .Field("offset", &PlaceTemplatesWithOffsetInEditor::offset)
        .Field("startOffset", &PlaceTemplatesWithOffsetInEditor::startOffset)
        .Field("ammountToSpawn", &PlaceTemplatesWithOffsetInEditor::ammountToSpawn)
        .Field("objectsParent", &PlaceTemplatesWithOffsetInEditor::objectsParent)
        .Method("InstanceAllTheTemplates", &PlaceTemplatesWithOffsetInEditor::InstanceAllTheTemplates);
    // Section is nested in Readme, and its registered name is written with a dot, not with the C++
    // double colon. It is registered as a plain struct without a base, just ahead of the class
    // whose sections field follows.
    Reflect::Struct<Readme::Section>("Readme.Section")
        .Field("heading", &Readme::Section::heading)
        .Field("text", &Readme::Section::text)
        .Field("linkText", &Readme::Section::linkText)
        .Field("url", &Readme::Section::url);
    // The base is DataAsset, unlike the components around it, which derive from Behaviour.
    Reflect::Class<Readme>("Readme")
        .Base<DataAsset>()
        .Field("icon", &Readme::icon)
        .Field("title", &Readme::title)
        .Field("sections", &Readme::sections)
        .Field("loadedLayout", &Readme::loadedLayout);
}

// Besides the volume ramps this group holds the sound players, the text and image components and
// the camera zoom.
void RegisterFades() {
    // PlayOneShotSound takes no arguments and reads everything from the fields above it, so an
    // event list can call it by name with nothing to fill in.
    Reflect::Class<PlayRandomSoundFromList>("PlayRandomSoundFromList")
        .Base<Behaviour>()
        .Field("soundPositionParent", &PlayRandomSoundFromList::soundPositionParent)
        .Field("changeParentToSoundPositionAndZeroLocal",
               &PlayRandomSoundFromList::changeParentToSoundPositionAndZeroLocal)
        .Field("audioSource", &PlayRandomSoundFromList::audioSource)
        .Field("randomClips", &PlayRandomSoundFromList::randomClips)
        .Field("deffautPitch", &PlayRandomSoundFromList::deffautPitch)
        .Field("pitchShift", &PlayRandomSoundFromList::pitchShift)
        .Field("shoudAddDistortionFilter", &PlayRandomSoundFromList::shoudAddDistortionFilter)
        .Field("distortionForDistortionFilter", &PlayRandomSoundFromList::distortionForDistortionFilter)
        .Method("PlayOneShotSound", &PlayRandomSoundFromList::PlayOneShotSound);
    // In both ranges x is the lower end and y the upper end passed to Random::Range.
    // timeLeftToPlayLoonSound is the running countdown but is registered like a setting, so a
    // scene can use it to delay the first sound: 5 gives about five seconds of silence, and zero
    // or less plays on the first update.
    Reflect::Class<PlayRandomSoundsInACircle>("PlayRandomSoundsInACircle")
        .Base<Behaviour>()
        .Field("minMaxTimeBetweenSounds", &PlayRandomSoundsInACircle::minMaxTimeBetweenSounds)
        .Field("timeLeftToPlayLoonSound", &PlayRandomSoundsInACircle::timeLeftToPlayLoonSound)
        .Field("radiusToSpawn", &PlayRandomSoundsInACircle::radiusToSpawn)
        .Field("soundPositionParent", &PlayRandomSoundsInACircle::soundPositionParent)
        .Field("audioSource", &PlayRandomSoundsInACircle::audioSource)
        .Field("randomClips", &PlayRandomSoundsInACircle::randomClips)
        .Field("deffautPitch", &PlayRandomSoundsInACircle::deffautPitch)
        .Field("pitchShift", &PlayRandomSoundsInACircle::pitchShift);
    Reflect::Class<LowerAudioSourceVolumeOnStart>("LowerAudioSourceVolumeOnStart")
        .Base<Behaviour>()
        .Field("source", &LowerAudioSourceVolumeOnStart::source)
        .Field("audioVolLowerSpeed", &LowerAudioSourceVolumeOnStart::audioVolLowerSpeed);
    // startVolume counts only when setStartVolume is on; otherwise the ramp begins from the volume
    // the source already has.
    Reflect::Class<MakeSourceUpVolumeSlowly>("MakeSourceUpVolumeSlowly")
        .Base<Behaviour>()
        .Field("source", &MakeSourceUpVolumeSlowly::source)
        .Field("upSpeed", &MakeSourceUpVolumeSlowly::upSpeed)
        .Field("maxVolume", &MakeSourceUpVolumeSlowly::maxVolume)
        .Field("setStartVolume", &MakeSourceUpVolumeSlowly::setStartVolume)
        .Field("startVolume", &MakeSourceUpVolumeSlowly::startVolume);
    // The method string has to equal the literal that Start passes to Invoke, because the delayed
    // call is found through this entry. If the two drift apart the code still builds, but
    // isLoweringAudioLisenerVolume is not set by that call and the fade does not begin.
    Reflect::Class<StartLoweringAudioSourceVolumeAfterXSeconds>("StartLoweringAudioSourceVolumeAfterXSeconds")
        .Base<Behaviour>()
        .Field("timeToStartLoweringLisenerVolume",
               &StartLoweringAudioSourceVolumeAfterXSeconds::timeToStartLoweringLisenerVolume)
        .Field("loweringLisenerVolumeSpeed", &StartLoweringAudioSourceVolumeAfterXSeconds::loweringLisenerVolumeSpeed)
        .Field("isLoweringAudioLisenerVolume",
               &StartLoweringAudioSourceVolumeAfterXSeconds::isLoweringAudioLisenerVolume, {.isPublic = false})
        .Method("StartLoweringAudioLisenerVolume",
                &StartLoweringAudioSourceVolumeAfterXSeconds::StartLoweringAudioLisenerVolume, {.isPublic = false});
    Reflect::Class<GlobalVolumeWeightAddOnUpdate>("GlobalVolumeWeightAddOnUpdate")
        .Base<Behaviour>()
        .Field("volumeToChange", &GlobalVolumeWeightAddOnUpdate::volumeToChange)
        .Field("toAddOnUpdate", &GlobalVolumeWeightAddOnUpdate::toAddOnUpdate);
    Reflect::Class<CopyTextAlphaToImage>("CopyTextAlphaToImage")
        .Base<Behaviour>()
        .Field("text", &CopyTextAlphaToImage::text)
        .Field("spriteRenderer", &CopyTextAlphaToImage::spriteRenderer);
    Reflect::Class<InWorldTextLowerAlpha>("InWorldTextLowerAlpha")
        .Base<Behaviour>()
        .Field("text", &InWorldTextLowerAlpha::text)
        .Field("lowerSpeed", &InWorldTextLowerAlpha::lowerSpeed)
        .Field("timeToStartLower", &InWorldTextLowerAlpha::timeToStartLower)
        .Field("startLowering", &InWorldTextLowerAlpha::startLowering, {.isPublic = false})
        .Method("StartLowering", &InWorldTextLowerAlpha::StartLowering, {.isPublic = false});
    Reflect::Class<CameraZoomManager>("CameraZoomManager")
        .Base<Behaviour>()
        .Field("virtualCameras", &CameraZoomManager::virtualCameras)
        .Field("fovWhileZooming", &CameraZoomManager::fovWhileZooming)
        .Field("zoomLerpSpeed", &CameraZoomManager::zoomLerpSpeed)
        .Field("startFov", &CameraZoomManager::startFov, {.isPublic = false})
        .Field("currentFov", &CameraZoomManager::currentFov, {.isPublic = false});
}

}  // namespace

// The flag is set before the work begins, so a call made from inside one of the registrations
// below also returns at once. It is a plain bool without a lock, so calls belong on one thread.
void RegisterUtilitiesTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The engine's types go in ahead of the components, whose chains name engine classes such as
    // Behaviour and DataAsset as their bases. Put the registration of any further engine module in
    // this block, before the three local helpers.
    RegisterDataTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterUITypes();
    RegisterViewTypes();
    RegisterCameraRigTypes();
    RegisterTimedAndTriggered();
    RegisterFollowingAndParenting();
    RegisterFades();
}
