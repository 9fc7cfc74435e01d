#include "world/WorldTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "engine/view/CameraRigTypes.h"
#include "menus/MenusTypes.h"
#include "world/DoIFYouAlreadyPassedCinematicOnce.h"
#include "world/FromIntroToNextSceneManager.h"
#include "world/OnEnterSceneBlackOutManager.h"
#include "world/ScrewsToRemoveManager.h"
#include "world/WireBoxManager.h"

using namespace engine;

namespace {

// The section title the scene editor shows above a member.
MemberOptions Header(const char* title) { return {.marks = {std::string("Header=") + title}}; }

void RegisterSceneFlow() {
    Reflect::Class<FromIntroToNextSceneManager>("FromIntroToNextSceneManager")
        .Base<Behaviour>()
        .Method("GoToNextScene", &FromIntroToNextSceneManager::GoToNextScene);
    using Skip = DoIFYouAlreadyPassedCinematicOnce;
    Reflect::Class<Skip>("DoIFYouAlreadyPassedCinematicOnce")
        .Base<Behaviour>()
        .Field("passedCinematicOnce", &Skip::passedCinematicOnce)
        .Field("doOnStartIfPassedCinematicOnce", &Skip::doOnStartIfPassedCinematicOnce)
        .Field("timeToPressSpaceToSkipIfCinematicWasPassed", &Skip::timeToPressSpaceToSkipIfCinematicWasPassed)
        .Field("timeToPressSpaceToSkipIfCinematicWasNOTPassed", &Skip::timeToPressSpaceToSkipIfCinematicWasNOTPassed)
        .Field("timeToPressSpaceToSkip", &Skip::timeToPressSpaceToSkip)
        .Field("objectToTurnOnIfSkipedCinematic", &Skip::objectToTurnOnIfSkipedCinematic)
        .Method("SkipIntroScene", &Skip::SkipIntroScene);
    using Fade = OnEnterSceneBlackOutManager;
    Reflect::Class<Fade>("OnEnterSceneBlackOutManager")
        .Base<Behaviour>()
        .Field("blackOutGroup", &Fade::blackOutGroup)
        .Field("startAlpha", &Fade::startAlpha)
        .Field("blackOutSpeed", &Fade::blackOutSpeed)
        .Field("destroyAfterFinishing", &Fade::destroyAfterFinishing)
        .Field("timeToStartDeblakingOut", &Fade::timeToStartDeblakingOut)
        .Field("shoudBeDeblaking", &Fade::shoudBeDeblaking)
        .Field("shoudHaveTargetAlpha", &Fade::shoudHaveTargetAlpha)
        .Field("targetAlpha", &Fade::targetAlpha)
        .Method("StartDeblaking", &Fade::StartDeblaking);
}

void RegisterScrews() {
    using S = ScrewsToRemoveManager;
    Reflect::Class<S>("ScrewsToRemoveManager")
        .Base<Behaviour>()
        .Field("onFinishedTakingOutAllScrews", &S::onFinishedTakingOutAllScrews)
        .Field("screwHolder", &S::screwHolder)
        .Field("ammountOfScrewsToTakeOut", &S::ammountOfScrewsToTakeOut)
        .Field("hasTrigeredEvent", &S::hasTrigeredEvent)
        .Field("animToPlayOnFinishedTakingOutAllScrews", &S::animToPlayOnFinishedTakingOutAllScrews)
        .Field("unparentOnFinishedTakingOutAllScrews", &S::unparentOnFinishedTakingOutAllScrews)
        .Field("soundPositionParent", &S::soundPositionParent, Header("GeneralSoundStuff"))
        .Field("changeParentToSoundPositionAndZeroLocal", &S::changeParentToSoundPositionAndZeroLocal)
        .Field("removeScrewSource", &S::removeScrewSource, Header("Remove Screw sounds"))
        .Field("removeScrewClips", &S::removeScrewClips)
        .Field("removeScrewDeffautPitch", &S::removeScrewDeffautPitch)
        .Field("removeScrewPitchShift", &S::removeScrewPitchShift)
        .Field("removeLockSource", &S::removeLockSource, Header("Remove Lock sounds"))
        .Field("removeLockClips", &S::removeLockClips)
        .Field("removeLockDeffautPitch", &S::removeLockDeffautPitch)
        .Field("removeLockPitchShift", &S::removeLockPitchShift)
        .Method("TakeOutScrew", &S::TakeOutScrew)
        .Method("FinishedTakingOutAllScrews", &S::FinishedTakingOutAllScrews);
}

void RegisterWireBox() {
    Reflect::Enum<WireColor>("WireColor")
        .Constant("none", WireColor::none)
        .Constant("red", WireColor::red)
        .Constant("green", WireColor::green)
        .Constant("blue", WireColor::blue)
        .Constant("yellow", WireColor::yellow);
    using W = WireBoxManager;
    Reflect::Class<W>("WireBoxManager")
        .Base<Behaviour>()
        .Field("currentSelectedColor", &W::currentSelectedColor)
        .Field("currentLookedAtColor", &W::currentLookedAtColor)
        .Field("wireEndConnection", &W::wireEndConnection)
        .Field("wireEndLerpSpeed", &W::wireEndLerpSpeed)
        .Field("wireEndZOffset", &W::wireEndZOffset)
        .Field("wireEndLimits", &W::wireEndLimits)
        .Field("startClickPos", &W::startClickPos)
        .Field("lineRendererTemplate", &W::lineRendererTemplate)
        .Field("lineRenderer", &W::lineRenderer)
        .Field("raycastLayers", &W::raycastLayers)
        .Field("wireColors", &W::wireColors)
        .Field("colorPositionsInOrder", &W::colorPositionsInOrder)
        .Field("possibleEndColorPositions", &W::possibleEndColorPositions)
        .Field("endColorTransforms", &W::endColorTransforms)
        .Field("endColorTransformsList", &W::endColorTransformsList)
        .Field("isFixed", &W::isFixed)
        .Field("onFixAllWiresEvent", &W::onFixAllWiresEvent)
        .Field("oneShotSource", &W::oneShotSource, Header("OneShotSounds"))
        .Field("soundPositionParent", &W::soundPositionParent)
        .Field("changeParentToSoundPositionAndZeroLocal", &W::changeParentToSoundPositionAndZeroLocal)
        .Field("connectCableClips", &W::connectCableClips, Header("ConnectCableSounds"))
        .Field("connectCableDeffautPitch", &W::connectCableDeffautPitch)
        .Field("connectCablePitchShift", &W::connectCablePitchShift)
        .Field("finishWireboxClips", &W::finishWireboxClips, Header("FinishWireboxSounds"))
        .Field("finishWireboxVolume", &W::finishWireboxVolume)
        .Field("finishWireboxDeffautPitch", &W::finishWireboxDeffautPitch)
        .Field("finishWireboxPitchShift", &W::finishWireboxPitchShift)
        .Field("constantWireAudioSource", &W::constantWireAudioSource, Header("ConstantWireSound"))
        .Field("constantWireAudioClip", &W::constantWireAudioClip)
        .Field("constantWireDeffautPitch", &W::constantWireDeffautPitch)
        .Field("constantWirePitchShift", &W::constantWirePitchShift)
        .Field("pitchVariatingLerpSpeed", &W::pitchVariatingLerpSpeed)
        .Field("constantWireCurrentTargetPitch", &W::constantWireCurrentTargetPitch)
        .Method("ChangeSelectedColor", &W::ChangeSelectedColor)
        .Method("ChangeLookedAtColor", &W::ChangeLookedAtColor);
}

}  // namespace

void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterGraphicsTypes();
    RegisterCameraRigTypes();
    RegisterUITypes();
    RegisterMenusTypes();
    RegisterSceneFlow();
    RegisterScrews();
    RegisterWireBox();
}
