/*
 * Describes the world's component types to the reflection system, tying C++ types and members to
 * names. Functions grouped by theme chain Class, Base, Field and Method calls, and
 * RegisterWorldTypes runs them once, after the types of the engine modules, menus and utilities.
 * The names are strings, separate from the C++ identifiers: the compiler checks a member pointer
 * but not the string beside it. Aliases such as S and C are local to one function and stand for
 * different classes in different ones.
 */
#include "world/WorldTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "engine/view/CameraRigTypes.h"
#include "menus/MenusTypes.h"
#include "utilities/UtilitiesTypes.h"
#include "world/Ambient.h"
#include "world/DoIFYouAlreadyPassedCinematicOnce.h"
#include "world/EndingLeverManager.h"
#include "world/EndingScenes.h"
#include "world/FaildChaseSceneSingleton.h"
#include "world/FromIntroToNextSceneManager.h"
#include "world/MonsterInChaseManager.h"
#include "world/OnEnterSceneBlackOutManager.h"
#include "world/RetryAfterMonsterCachedPlayer.h"
#include "world/Screwdriver.h"
#include "world/ShadowInTrapdoorTriggerer.h"
#include "world/StartGameFromMenuController.h"
#include "world/ScrewsToRemoveManager.h"
#include "world/WireBoxManager.h"

using namespace engine;

namespace {

// The section title the scene editor shows above a member.
MemberOptions Header(const char* title) { return {.marks = {std::string("Header=") + title}}; }

// A member left out of a chain keeps working in C++ but has no name here, so add its Field or
// Method call together with the member when it has to be reached by name.
void RegisterSceneFlow() {
    using S = StartGameFromMenuController;
    // The string StartGame must match the one Update hands to Invoke. Some fields are running
    // state as well: isCutsceneStarted set to true through its field starts the glide without
    // StartCutscene, so the black layer is not made to block the menu and the cursor is not
    // locked. calledStartGame set to true keeps Update from scheduling the next scene.
    Reflect::Class<S>("StartGameFromMenuController")
        .Base<Behaviour>()
        .Field("endCameraPos", &S::endCameraPos)
        .Field("movmentLerpSpeed", &S::movmentLerpSpeed)
        .Field("increaseLerpSpeedLearpSpeed", &S::increaseLerpSpeedLearpSpeed)
        .Field("actualMovmentLerpSpeed", &S::actualMovmentLerpSpeed)
        .Field("darkenCanvasGroup", &S::darkenCanvasGroup)
        .Field("darkenLerpSpeed", &S::darkenLerpSpeed)
        .Field("alphaTarget", &S::alphaTarget)
        .Field("timeToStartGameAfterFullDark", &S::timeToStartGameAfterFullDark)
        .Field("calledStartGame", &S::calledStartGame)
        .Field("mainMenuManager", &S::mainMenuManager)
        .Field("isCutsceneStarted", &S::isCutsceneStarted)
        .Method("StartCutscene", &S::StartCutscene)
        .Method("LockAndHideCursor", &S::LockAndHideCursor)
        .Method("StartGame", &S::StartGame);
    Reflect::Class<FromIntroToNextSceneManager>("FromIntroToNextSceneManager")
        .Base<Behaviour>()
        .Method("GoToNextScene", &FromIntroToNextSceneManager::GoToNextScene);
    using Skip = DoIFYouAlreadyPassedCinematicOnce;
    // SkipIntroScene is also the string in Invoke and CancelInvoke, and all three must agree for a
    // hold to skip and for letting go to cancel. Start overwrites passedCinematicOnce and
    // timeToPressSpaceToSkip, so values given to these two do not last; the hold time is chosen
    // through the two longer-named fields.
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
    // StartDeblaking is the name Awake passes to Invoke. With the defaults the screen stays black
    // for 0.25 s and then loses 1.0 of opacity per second, so it is clear after about 1.25 s.
    // shoudBeDeblaking set to true beforehand skips the wait, because Update tests only that flag
    // and the group.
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

// A Header title hangs on the one field that carries it, so the order of the chain matters: move a
// titled field and its title moves along, away from the untitled fields that followed it.
void RegisterScrews() {
    using S = ScrewsToRemoveManager;
    // Awake replaces ammountOfScrewsToTakeOut with the child count when screwHolder is set, so a
    // number given through the field lasts only without a holder. hasTrigeredEvent holds back
    // Update alone; FinishedTakingOutAllScrews called by name runs the completion whatever the
    // flag says.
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
    // A new colour needs its constant here and a higher WireBoxManager::ColorCount: IndexOf turns
    // values above ColorCount into -1, so 5 counts as no colour while ColorCount is 4.
    Reflect::Enum<WireColor>("WireColor")
        .Constant("none", WireColor::none)
        .Constant("red", WireColor::red)
        .Constant("green", WireColor::green)
        .Constant("blue", WireColor::blue)
        .Constant("yellow", WireColor::yellow);
    using W = WireBoxManager;
    // endColorTransforms and possibleEndColorPositions are the lists to fill, with equal lengths;
    // endColorTransformsList is a working copy that PlaceEndSockets refills and empties.
    // lineRenderer and startClickPos are written by each pick. hasFinishedThisColorCorrectly has
    // no Field call, so through these names the progress shows only as isFixed, once all four
    // colours are done.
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

void RegisterScrewdriver() {
    // The interaction's event lists reach both operations by name, so changing either string cuts
    // the lists off from it.
    Reflect::Class<ScrewdriverManager>("ScrewdriverManager")
        .Base<Behaviour>()
        .Method("GrabScrewdriver", &ScrewdriverManager::GrabScrewdriver)
        .Method("LeaveScrewdriver", &ScrewdriverManager::LeaveScrewdriver);
    // No method is named here: Update finds the moment itself by polling hasScrewdriver, so
    // nothing has to call this type.
    Reflect::Class<TriggerWhenPlayerGrabsScrewdriver>("TriggerWhenPlayerGrabsScrewdriver")
        .Base<Behaviour>()
        .Field("triggerOnGrabScrewdriver", &TriggerWhenPlayerGrabsScrewdriver::triggerOnGrabScrewdriver)
        .Field("destroyOnTrigger", &TriggerWhenPlayerGrabsScrewdriver::destroyOnTrigger);
}

// Methods marked isPublic = false still get a name for calls by string; the mark only records that
// they are not part of the public interface.
void RegisterChase() {
    using M = MonsterInChaseManager;
    // Instance is given as a function that runs when the property is read, so it yields the
    // instance of that moment and not the one present at registration. The difficulty fields
    // ending in Once and 2ce come in pairs, while those ending in 4ce and Last have a third value
    // for the real movement speed.
    Reflect::Class<M>("MonsterInChaseManager")
        .Base<Behaviour>()
        .Field("monsterInCutSceneMovementSpeed", &M::monsterInCutSceneMovementSpeed, Header("MonsterMovement"))
        .Field("monsterRealMovementSpeed", &M::monsterRealMovementSpeed)
        .Field("monsterMovementSpeed", &M::monsterMovementSpeed)
        .Field("stopAtYlevel", &M::stopAtYlevel)
        .Field("yDistanceToStartSlowingDownMonsterWhenCloseToPlayer",
               &M::yDistanceToStartSlowingDownMonsterWhenCloseToPlayer)
        .Field("speedToSlowTheMonsterDownTo", &M::speedToSlowTheMonsterDownTo)
        .Field("monsterFeetToHeadOffsetInY", &M::monsterFeetToHeadOffsetInY)
        .Field("timeToStopPlayerFor", &M::timeToStopPlayerFor, Header("Cutscene"))
        .Field("monsterScream", &M::monsterScream)
        .Field("turnOnOnChaseStart", &M::turnOnOnChaseStart)
        .Field("turnOnoffWithMonsterCam", &M::turnOnoffWithMonsterCam)
        .Field("playerFeetCam", &M::playerFeetCam)
        .Field("rotationForFeetCam", &M::rotationForFeetCam)
        .Field("timeToTurnOnMonsterCam", &M::timeToTurnOnMonsterCam)
        .Field("monsterCam", &M::monsterCam)
        .Field("TimeToBeStunnedByFallingAntennas", &M::TimeToBeStunnedByFallingAntennas, Header("Stunns"))
        .Field("antennaHitOffset", &M::antennaHitOffset)
        .Field("currentStunnedTime", &M::currentStunnedTime)
        .Field("hitByAntennaSoundPlayer", &M::hitByAntennaSoundPlayer)
        .Field("animator", &M::animator)
        .Field("hasGrabbedPlayer", &M::hasGrabbedPlayer, Header("GrabPlayer"))
        .Field("playerInMonsterHandObj", &M::playerInMonsterHandObj)
        .Field("grabPlayerAnimName", &M::grabPlayerAnimName)
        .Field("playerFallingAnimName", &M::playerFallingAnimName)
        .Field("timeToDropPlayer", &M::timeToDropPlayer)
        .Field("playerRb", &M::playerRb)
        .Field("startFallingLinearVelocity", &M::startFallingLinearVelocity)
        .Field("startFallingAngularVelocity", &M::startFallingAngularVelocity)
        .Field("rbLinearDamping", &M::rbLinearDamping)
        .Field("rbAngularDamping", &M::rbAngularDamping)
        .Field("chaseMusicSource", &M::chaseMusicSource)
        .Field("chaseMusicLowerSpeed", &M::chaseMusicLowerSpeed)
        .Field("isChaseFinished", &M::isChaseFinished)
        .Field("cutsceneIsFinished", &M::cutsceneIsFinished)
        .Field("allSourcesToLowerOnScapeTheChase", &M::allSourcesToLowerOnScapeTheChase)
        .Field("fallingAntennas", &M::fallingAntennas)
        .Field("fallingWindSource", &M::fallingWindSource)
        .Field("climbingSound", &M::climbingSound)
        .Field("gotAtTheEndOfTheChase", &M::gotAtTheEndOfTheChase)
        .Field("distanceToDestroyMonsterWhenGoingDownAfterFinishingChase",
               &M::distanceToDestroyMonsterWhenGoingDownAfterFinishingChase)
        .Field("onFallAway", &M::onFallAway)
        .Field("currentDificultyLevel", &M::currentDificultyLevel)
        .Field("timeToBeStunnedForIfPlayerDiedOnce", &M::timeToBeStunnedForIfPlayerDiedOnce,
               Header("DifficultyDecreserOnDead once"))
        .Field("speedToSlowTheMonsterDownToIfPlayerDiedOnce", &M::speedToSlowTheMonsterDownToIfPlayerDiedOnce)
        .Field("timeToBeStunnedForIfPlayerDied2ce", &M::timeToBeStunnedForIfPlayerDied2ce,
               Header("DifficultyDecreserOnDead 2ce or 3ce"))
        .Field("speedToSlowTheMonsterDownToIfPlayerDied2ce", &M::speedToSlowTheMonsterDownToIfPlayerDied2ce)
        .Field("timeToBeStunnedForIfPlayerDied4ce", &M::timeToBeStunnedForIfPlayerDied4ce,
               Header("DifficultyDecreserOnDead 4ce or more"))
        .Field("speedToSlowTheMonsterDownToIfPlayerDied4ce", &M::speedToSlowTheMonsterDownToIfPlayerDied4ce)
        .Field("realMovementSpeedToSlowTheMonsterDownToIfPlayerDied4ce",
               &M::realMovementSpeedToSlowTheMonsterDownToIfPlayerDied4ce)
        .Field("timeToBeStunnedForIfPlayerDiedLast", &M::timeToBeStunnedForIfPlayerDiedLast,
               Header("DifficultyDecreserOnDead 4ce or more"))
        .Field("speedToSlowTheMonsterDownToIfPlayerDiedLast", &M::speedToSlowTheMonsterDownToIfPlayerDiedLast)
        .Field("realMovementSpeedToSlowTheMonsterDownToIfPlayerDiedLast",
               &M::realMovementSpeedToSlowTheMonsterDownToIfPlayerDiedLast)
        .StaticProperty("Instance", [] { return Ref<M>(M::Instance()); })
        .Method("GrabPlayerFromLadder", &M::GrabPlayerFromLadder)
        // Scene data names the antenna's object or any of its components.
        .Method("AddAntennaToFallingList",
                [](M& m, Ref<Object> antenna) {
                    // Stays null when the reference is empty or holds another kind of object,
                    // since dynamic_cast then gives null in both branches.
                    Transform* t = nullptr;
                    if (auto* go = dynamic_cast<GameObject*>(antenna.Get()))
                        t = go->transform();
                    else if (auto* c = dynamic_cast<Component*>(antenna.Get()))
                        t = c->transform();
                    // The object itself and any of its components end up as the same argument
                    // here, so the manager deals with transforms alone.
                    m.AddAntennaToFallingList(t);
                })
        .Method("FinishChaseScene", &M::FinishChaseScene)
        .Method("MonsterCamMoment", &M::MonsterCamMoment, {.isPublic = false})
        .Method("TimeToResumePlayerMovment", &M::TimeToResumePlayerMovment, {.isPublic = false})
        .Method("DropPlayer", &M::DropPlayer, {.isPublic = false});
    Reflect::Class<FaildChaseSceneSingleton>("FaildChaseSceneSingleton")
        .Base<Behaviour>()
        .Field("ammountOfTryes", &FaildChaseSceneSingleton::ammountOfTryes);
    using R = RetryAfterMonsterCachedPlayer;
    // movePlayerForFucksSake is the string of the delayed calls and must stay equal to it.
    // walkingPlayer and onLadderPlayer have the same type, so swapping their pointers would
    // compile and silently exchange the two players.
    Reflect::Class<R>("RetryAfterMonsterCachedPlayer")
        .Base<Behaviour>()
        .Field("walkingPlayer", &R::walkingPlayer)
        .Field("onLadderPlayer", &R::onLadderPlayer)
        .Field("hightToTpPlayerTo", &R::hightToTpPlayerTo)
        .Field("toDoIfPlayerIsRetrying", &R::toDoIfPlayerIsRetrying)
        .Method("movePlayerForFucksSake", &R::movePlayerForFucksSake, {.isPublic = false});
}

// In this function C stands for EndingCreditsManager, while in RegisterAmbient it is CrowManager,
// so a line copied between the two changes its class.
void RegisterEndings() {
    using L = EndingLeverManager;
    // yRotLimits and yRotDessitionLimits differ by one word. Keep each string beside its own
    // pointer, because the compiler does not compare the two.
    Reflect::Class<L>("EndingLeverManager")
        .Base<Behaviour>()
        .Field("yRotLimits", &L::yRotLimits)
        .Field("yRotDessitionLimits", &L::yRotDessitionLimits)
        .Field("onChooseRestoreEnding", &L::onChooseRestoreEnding)
        .Field("timeToGotoNextSceneAfterCoosingDisruptEnding", &L::timeToGotoNextSceneAfterCoosingDisruptEnding)
        .Field("onChooseDisruptEnding", &L::onChooseDisruptEnding)
        .Field("onChangeScene", &L::onChangeScene)
        .Field("onChooseAnyEnding", &L::onChooseAnyEnding)
        .Field("leverPivotTransform", &L::leverPivotTransform)
        .Field("leverVisualGO", &L::leverVisualGO)
        .Field("restoreInWorldText", &L::restoreInWorldText)
        .Field("disruptInWorldText", &L::disruptInWorldText)
        .Field("alphaChangeSpeed", &L::alphaChangeSpeed)
        .Field("alphaDicreaseSpeed", &L::alphaDicreaseSpeed)
        .Field("minAlpha", &L::minAlpha)
        .Method("SelectDisruptEnding", &L::SelectDisruptEnding)
        .Method("SelectRestoreEnding", &L::SelectRestoreEnding)
        .Method("GoToNextScene", &L::GoToNextScene);
    // Described with its base alone: the type has a name, although it offers no field or method
    // through it.
    Reflect::Class<DisruptEndingManager>("DisruptEndingManager").Base<Behaviour>();
    using N = EndCinematicNukeManager;
    Reflect::Class<N>("EndCinematicNukeManager")
        .Base<Behaviour>()
        .Field("noise", &N::noise)
        .Field("maxAmplitudeGain", &N::maxAmplitudeGain)
        .Field("amplitudeGainSpeed", &N::amplitudeGainSpeed)
        .Field("amplitudeLoseSpeed", &N::amplitudeLoseSpeed)
        .Field("hasReachedMax", &N::hasReachedMax);
    using C = EndingCreditsManager;
    Reflect::Class<C>("EndingCreditsManager")
        .Base<Behaviour>()
        .Field("creditsDownSpeed", &C::creditsDownSpeed)
        .Field("yPosToReach", &C::yPosToReach)
        .Field("thisRectTransform", &C::thisRectTransform);
}

void RegisterAmbient() {
    using C = CrowManager;
    // DoAfterXSeconds is named but marked non-public, like the last three methods of
    // MonsterInChaseManager, so its string matters even though the method is not for outside use.
    Reflect::Class<C>("CrowManager")
        .Base<Behaviour>()
        .Field("timeToDestroyAfterTriggering", &C::timeToDestroyAfterTriggering)
        .Field("distanceToTriggerCrow", &C::distanceToTriggerCrow)
        .Field("maxFlyAwaySpeed", &C::maxFlyAwaySpeed)
        .Field("flyAwaySpeed", &C::flyAwaySpeed)
        .Field("turnSpeed", &C::turnSpeed)
        .Field("currentFlySpeed", &C::currentFlySpeed)
        .Field("rotateDownSpeed", &C::rotateDownSpeed)
        .Field("animator", &C::animator)
        .Field("toDoOnTrigger", &C::toDoOnTrigger)
        .Field("cameraOffset", &C::cameraOffset)
        .Field("specificFlightDirection", &C::specificFlightDirection)
        .Field("crowFliyingAway", &C::crowFliyingAway)
        .Field("directionToFlyAway", &C::directionToFlyAway)
        .Method("DoAfterXSeconds", &C::DoAfterXSeconds, {.isPublic = false});
    using F = ForestShadowsManager;
    Reflect::Class<F>("ForestShadowsManager")
        .Base<Behaviour>()
        .Field("distanceToChangeShadowWhenClose", &F::distanceToChangeShadowWhenClose)
        .Field("distanceToChangeShadowWhenLookingAtShadow", &F::distanceToChangeShadowWhenLookingAtShadow)
        .Field("angleToChangeShadow", &F::angleToChangeShadow)
        .Field("angleToChangeShadowNoMatterDistance", &F::angleToChangeShadowNoMatterDistance)
        .Field("timeToLookAtShadowNoMatterDistanceToDissapere", &F::timeToLookAtShadowNoMatterDistanceToDissapere)
        .Field("destroyShadowAfterUse", &F::destroyShadowAfterUse)
        .Field("shadowsObjectsList", &F::shadowsObjectsList)
        .Field("currentShadowIndex", &F::currentShadowIndex)
        .Method("DestroyCurrentShadow", &F::DestroyCurrentShadow);
    // Both bounds travel in one Vector2 field, the lower in x and the upper in y. With the
    // defaults of 250 and 340 a pitch of 300 triggers, while exactly 340 does not.
    Reflect::Class<ShadowInTrapdoorTriggerer>("ShadowInTrapdoorTriggerer")
        .Base<Behaviour>()
        .Field("cameraXAngleMinMaxToTrigger", &ShadowInTrapdoorTriggerer::cameraXAngleMinMaxToTrigger)
        .Field("eventToTrigger", &ShadowInTrapdoorTriggerer::eventToTrigger);
    Reflect::Class<RotatingBirdsManager>("RotatingBirdsManager")
        .Base<Behaviour>()
        .Field("rotationSpeed", &RotatingBirdsManager::rotationSpeed);
    // Field names belong to their class: animator appears in both MonsterInChaseManager and
    // CrowManager. Plain words such as period and phase therefore need no prefix.
    Reflect::Class<BlinkingLight>("BlinkingLight")
        .Base<Behaviour>()
        .Field("thingToBlink", &BlinkingLight::thingToBlink)
        .Field("period", &BlinkingLight::period)
        .Field("onTime", &BlinkingLight::onTime)
        .Field("phase", &BlinkingLight::phase);
}

}  // namespace

// The one function here that other source files can link to. It has to run before anything looks
// up a world type by name.
void RegisterWorldTypes() {
    // Keeps its value between calls, so only the first call does the work. Testing and setting it
    // are separate steps, so registration belongs on one thread.
    static bool done = false;
    if (done) return;
    // Set before the work, so a call that comes back here from one of the functions below returns
    // at once and does not start a second round.
    done = true;
    // The modules go first because world classes have fields of their types, such as the
    // references to AudioSource, Animation, CanvasGroup and MainMenuManager.
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterGraphicsTypes();
    RegisterCameraRigTypes();
    RegisterUITypes();
    RegisterMenusTypes();
    RegisterUtilitiesTypes();
    // The functions from here on live in the unnamed namespace and are called from nowhere else,
    // so a new one has no effect until it is added to this list.
    RegisterSceneFlow();
    RegisterScrews();
    RegisterWireBox();
    RegisterScrewdriver();
    RegisterChase();
    RegisterEndings();
    RegisterAmbient();
}
