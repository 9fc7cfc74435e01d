/*
 * Runs the monster's climb from the opening cut-scene to a catch or an escape, together with the
 * counting of failed tries. Start sets up the cut-scene and two delayed calls move it on to the
 * chase; from then on Update steers the monster by its flags and timers: a catch stops it for
 * good, a stun pauses it, and the end flag turns its climb into a descent. The marker links one
 * attempt to the next: its presence alone means a retry, which eases the monster, blocks the
 * first-try record and puts the player straight onto the ladder.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/view/Camera.h"
#include "menus/DataToSave.h"
#include "player/InLadderFirstPersonCameraManager.h"
#include "player/PlayerLadderMovementManager.h"
#include "world/FaildChaseSceneSingleton.h"
#include "world/MonsterInChaseManager.h"
#include "world/RetryAfterMonsterCachedPlayer.h"

using namespace engine;

namespace {
void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects)
        if (o) o->SetActive(active);
}
void SetActive(const Ref<GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
// The floor at 0 lets the fades in Update keep calling this each frame after the sound is silent.
void LowerVolume(AudioSource* source, float amount) {
    if (source) source->volume = std::max(0.0f, source->volume - amount);
}
}  // namespace

// ---------------------------------------------------------------- the monster

MonsterInChaseManager* MonsterInChaseManager::Instance() {
    // A search that finds nothing is not remembered, so the next call searches again.
    if (!instance_) instance_ = World::Current().FindObjectOfType<MonsterInChaseManager>();
    return instance_.Get();
}

void MonsterInChaseManager::Start() {
    // Comes first so that the stun time and speeds of this attempt are settled before Update or a
    // delayed call reads them.
    ApplyDifficulty();
    // The opening cut-scene: the player is held on the ladder, looking down at their feet.
    if (PlayerLadderMovementManager* ladder = PlayerLadderMovementManager::Instance())
        ladder->timeToStartMoving = timeToStopPlayerFor;
    if (InLadderFirstPersonCameraManager* look = InLadderFirstPersonCameraManager::Instance())
        look->timeToStartMoving = timeToStopPlayerFor;
    SetAllActive(turnOnOnChaseStart, true);
    // The feet camera takes the main camera's place, so only the view direction differs between
    // them. Without a main camera it stays where the scene put it.
    if (playerFeetCam) {
        if (Camera* main = Camera::main()) playerFeetCam->SetPosition(main->transform()->Position());
        playerFeetCam->SetEulerAngles(rotationForFeetCam);
    }
    // This delay must be the shorter one (2 s against 5 s by default). In the reverse order the
    // monster camera would come on after the player is released, and nothing here would switch it
    // off again.
    Invoke("MonsterCamMoment", timeToTurnOnMonsterCam);
    Invoke("TimeToResumePlayerMovment", timeToStopPlayerFor);
    // Holds for the whole cut-scene, because ProximitySpeed waits for cutsceneIsFinished. At the
    // default 6 units per second for 5 s, an unstunned monster gains about 30 units of height.
    monsterMovementSpeed = monsterInCutSceneMovementSpeed;
    // Does nothing if the scene-loaded handler has already made the copy.
    PrepareFallingFigure();
}

void MonsterInChaseManager::AfterLoad() {
    fallingAntennas.reserve(8);  // the antennas hit in play join without allocating
    World* w = world();
    if (!w || prepareHandler_) return;
    // The handler removes itself after its first run, so later scene loads do not reach it. A
    // nonzero prepareHandler_ means it is still registered.
    prepareHandler_ = w->AddSceneLoadedHandler([this](Scene&) {
        PrepareFallingFigure();
        if (World* own = world()) own->RemoveSceneLoadedHandler(prepareHandler_);
        prepareHandler_ = 0;
    });
}

void MonsterInChaseManager::OnDestroy() {
    // The handler captures this, so one that has not run yet must not outlive the component.
    if (World* w = world(); w && prepareHandler_) w->RemoveSceneLoadedHandler(prepareHandler_);
    prepareHandler_ = 0;
}

// Can be called repeatedly: an existing copy is kept. The copy is switched off at once and given
// its Rigidbody here, which leaves DropPlayer only to place it and set it moving.
void MonsterInChaseManager::PrepareFallingFigure() {
    GameObject* held = playerInMonsterHandObj.Get();
    if (!held || fallingFigure_) return;
    GameObject* figure = Instantiate(held, nullptr, false);
    figure->SetActive(false);
    if (!figure->GetComponent<Rigidbody>()) figure->AddComponent<Rigidbody>();
    fallingFigure_ = figure;
}

// Without a marker this is a first attempt: the scene's own values stay and the level remains 0.
// The tier follows the marker's count, not the field names: a count of 3 takes the "4ce" values, 4
// and above the "Last" ones. Only those two tiers also lower the full climbing speed.
void MonsterInChaseManager::ApplyDifficulty() {
    FaildChaseSceneSingleton* marker = FaildChaseSceneSingleton::Instance();
    if (!marker) return;
    const int n = marker->ammountOfTryes;
    if (n <= 1) {
        currentDificultyLevel = 1;
        TimeToBeStunnedByFallingAntennas = timeToBeStunnedForIfPlayerDiedOnce;
        speedToSlowTheMonsterDownTo = speedToSlowTheMonsterDownToIfPlayerDiedOnce;
    } else if (n == 2) {
        currentDificultyLevel = 2;
        TimeToBeStunnedByFallingAntennas = timeToBeStunnedForIfPlayerDied2ce;
        speedToSlowTheMonsterDownTo = speedToSlowTheMonsterDownToIfPlayerDied2ce;
    } else if (n == 3) {
        currentDificultyLevel = 3;
        TimeToBeStunnedByFallingAntennas = timeToBeStunnedForIfPlayerDied4ce;
        speedToSlowTheMonsterDownTo = speedToSlowTheMonsterDownToIfPlayerDied4ce;
        monsterRealMovementSpeed = realMovementSpeedToSlowTheMonsterDownToIfPlayerDied4ce;
    } else {
        currentDificultyLevel = 4;
        TimeToBeStunnedByFallingAntennas = timeToBeStunnedForIfPlayerDiedLast;
        speedToSlowTheMonsterDownTo = speedToSlowTheMonsterDownToIfPlayerDiedLast;
        monsterRealMovementSpeed = realMovementSpeedToSlowTheMonsterDownToIfPlayerDiedLast;
    }
}

void MonsterInChaseManager::MonsterCamMoment() {
    if (chaseMusicSource) chaseMusicSource->gameObject()->SetActive(true);
    SetActive(monsterCam, true);
    SetAllActive(turnOnoffWithMonsterCam, false);
    SetActive(monsterScream, true);
}

void MonsterInChaseManager::TimeToResumePlayerMovment() {
    if (playerFeetCam) playerFeetCam->gameObject()->SetActive(false);
    SetActive(monsterCam, false);
    SetAllActive(turnOnoffWithMonsterCam, true);
    // From the next Update on, ProximitySpeed may change the speed. The full speed set below is
    // what a monster out of range keeps.
    cutsceneIsFinished = true;
    monsterMovementSpeed = monsterRealMovementSpeed;
}

void MonsterInChaseManager::Update() {
    const float dt = Time::DeltaTime();
    if (isChaseFinished) LowerVolume(chaseMusicSource.Get(), chaseMusicLowerSpeed * dt);
    // A catch ends all movement, stuns and antenna hits, but the music fade above still runs.
    if (hasGrabbedPlayer) return SoundClimbing(false);
    if (cutsceneIsFinished) ProximitySpeed();
    if (currentStunnedTime > 0.0f) {
        currentStunnedTime -= dt;
        SoundClimbing(false);
    } else {
        Climb(dt);
    }
    // Checked during a stun too, so another antenna restarts the stun at its full length instead
    // of adding to it.
    CheckAntennaHits();
    if (gotAtTheEndOfTheChase) {
        for (const Ref<AudioSource>& s : allSourcesToLowerOnScapeTheChase)
            LowerVolume(s.Get(), chaseMusicLowerSpeed * dt);
        // This height must lie below stopAtYlevel, or the monster would be removed in the very
        // frame it reaches the top.
        if (transform()->Position().y <= distanceToDestroyMonsterWhenGoingDownAfterFinishingChase)
            Object::Destroy(gameObject());
    }
}

// Blends linearly between the slow and the full speed by the vertical distance from head to
// camera. With the defaults, 4 units apart within a range of 10 gives 1.75 + 0.4 * 1.75 = 2.45.
// The distance is absolute, so a head above the camera counts the same as one below. A range of 0
// never passes the test, so it is never divided by.
void MonsterInChaseManager::ProximitySpeed() {
    Camera* main = Camera::main();
    if (!main) return;
    const float d = std::abs(transform()->Position().y + monsterFeetToHeadOffsetInY - main->transform()->Position().y);
    const float range = yDistanceToStartSlowingDownMonsterWhenCloseToPlayer;
    // Beyond the range the speed stays as the last close frame (or the cut-scene's end) left it.
    if (d < range)
        monsterMovementSpeed =
            speedToSlowTheMonsterDownTo + (d / range) * (monsterRealMovementSpeed - speedToSlowTheMonsterDownTo);
}

void MonsterInChaseManager::Climb(float dt) {
    const float step = monsterMovementSpeed * dt;
    // The end is announced once, but the step down is taken each time, so a monster still at or
    // above the stop after its stun keeps sinking until the next branch takes over.
    if (transform()->Position().y >= stopAtYlevel) {
        SetAnimationSpeed(0.0f);
        isChaseFinished = true;
        if (!gotAtTheEndOfTheChase) ReachEndOfChase();
        transform()->Translate(Vector3(0.0f, -step, 0.0f));
        SoundClimbing(false);
    } else if (gotAtTheEndOfTheChase) {
        transform()->Translate(Vector3(0.0f, -step, 0.0f));
        SoundClimbing(false);
    } else {
        transform()->Translate(Vector3(0.0f, step, 0.0f));
        // Undoes the freeze that Stun put on the animation. The descent does not, so the monster
        // sinks in a frozen pose.
        SetAnimationSpeed(1.0f);
        SoundClimbing(true);
    }
}

// Called every frame, so it acts only when the state changes; climbingSounded_ holds the last
// state applied.
void MonsterInChaseManager::SoundClimbing(bool climbing) {
    AudioSource* sound = climbingSound.Get();
    if (!sound || climbing == climbingSounded_) return;
    climbingSounded_ = climbing;
    if (climbing)
        sound->Play();
    else
        sound->Stop();
}

void MonsterInChaseManager::CheckAntennaHits() {
    // With the monster at height 50 and the default offset of 4, an antenna hits at 54 or lower.
    const float hitLine = transform()->Position().y + antennaHitOffset;
    // The last antenna below the line hits; the others wait for a later frame.
    int hit = -1;
    for (int i = 0; i < static_cast<int>(fallingAntennas.size()); ++i)
        if (fallingAntennas[i] && fallingAntennas[i]->Position().y <= hitLine) hit = i;
    if (hit < 0) return;
    // Removed before the stun, otherwise the same antenna would hit again on every following
    // frame.
    fallingAntennas.erase(fallingAntennas.begin() + hit);
    Stun();
}

void MonsterInChaseManager::ReachEndOfChase() {
    // Set before anything else, as Climb relies on it to come here only once. The stun below makes
    // the monster hang at the top for the full stun time before it sinks.
    gotAtTheEndOfTheChase = true;
    RecordFirstTry();
    Stun();
    onFallAway.Invoke();
}

// Reached both from the monster's stop and from the player getting off, so the flag limits it to
// one save. It is set before the holder is looked up, so the warning also appears once at most.
void MonsterInChaseManager::RecordFirstTry() {
    if (recordedFirstTry_ || FaildChaseSceneSingleton::Instance()) return;
    recordedFirstTry_ = true;
    if (DataToSave* save = DataToSave::Instance()) {
        save->firstTry = true;
        save->SaveData();
    } else {
        Debug::LogWarning("MonsterInChaseManager: no settings holder to record the first-try milestone");
    }
}

void MonsterInChaseManager::Stun() {
    currentStunnedTime = TimeToBeStunnedByFallingAntennas;
    SetAnimationSpeed(0.0f);
    if (hitByAntennaSoundPlayer) hitByAntennaSoundPlayer->PlayOneShotSound();
}

void MonsterInChaseManager::SetAnimationSpeed(float speed) {
    // Without a set animator, the monster's own body (its template carries one) is animated.
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (animator) animator->speed = speed;
}

void MonsterInChaseManager::AddAntennaToFallingList(Transform* antenna) {
    if (antenna) fallingAntennas.emplace_back(antenna);
}

void MonsterInChaseManager::FinishChaseScene() {
    isChaseFinished = true;
    // The player got off at the top: the chase is survived, wherever the monster is. The door
    // to the control room is a step away, so the monster's own stop may never come.
    if (!hasGrabbedPlayer) RecordFirstTry();
}

void MonsterInChaseManager::GrabPlayerFromLadder() {
    // Both hands may report the catch; one grab and one drop is all there is.
    if (hasGrabbedPlayer) return;
    // Fading goes on from this level, as isChaseFinished is set next; with a chaseMusicLowerSpeed
    // of 0 it stays at 0.03.
    if (chaseMusicSource) chaseMusicSource->volume = 0.03f;
    isChaseFinished = true;
    hasGrabbedPlayer = true;
    // The catch may come during a stun, when the animation stands at speed 0 and the grab would
    // not play.
    SetAnimationSpeed(1.0f);
    if (PlayerLadderMovementManager* ladder = PlayerLadderMovementManager::Instance())
        ladder->gameObject()->SetActive(false);
    SetActive(playerInMonsterHandObj, true);
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (animator) animator->Play(grabPlayerAnimName);
    Invoke("DropPlayer", timeToDropPlayer);
    SetAllActive(turnOnoffWithMonsterCam, false);
}

void MonsterInChaseManager::DropPlayer() {
    if (GameObject* held = playerInMonsterHandObj.Get()) {
        GameObject* figure = fallingFigure_.Get();
        // The prepared copy may be absent or about to be destroyed; a fresh one is then made from
        // the held figure, and its Rigidbody is added below if needed.
        if (figure && !figure->IsDestroyPending()) {
            figure->transform()->SetPositionAndRotation(held->transform()->Position(), held->transform()->Rotation());
            figure->SetActive(true);
        } else {
            figure = Instantiate(held, held->transform()->Position(), held->transform()->Rotation(), nullptr);
        }
        // The figure now belongs to the fall and no longer counts as the prepared copy.
        fallingFigure_ = nullptr;
        held->SetActive(false);
        if (Animator* a = figure->GetComponentInChildren<Animator>(true)) a->Play(playerFallingAnimName);
        Rigidbody* rb = figure->GetComponent<Rigidbody>();
        if (!rb) rb = figure->AddComponent<Rigidbody>();
        rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        rb->SetVelocity(startFallingLinearVelocity);
        rb->SetAngularVelocity(startFallingAngularVelocity);
        rb->drag = rbLinearDamping;
        rb->angularDrag = rbAngularDamping;
        rb->isKinematic = false;
        playerRb = rb;
    }
    if (fallingWindSource) fallingWindSource->Play();
    SetAllActive(turnOnoffWithMonsterCam, true);
}

// ---------------------------------------------------------------- the failed-chase marker

FaildChaseSceneSingleton* FaildChaseSceneSingleton::Instance() {
    FaildChaseSceneSingleton* m = instance_.Get();
    // A marker waiting to be destroyed counts as gone, so a chase started after the main menu is
    // not taken for a retry.
    return m && !m->IsDestroyPending() ? m : nullptr;
}

void FaildChaseSceneSingleton::Awake() {
    // When a second failure makes another marker, the newcomer removes itself and the first keeps
    // its count.
    if (FaildChaseSceneSingleton* other = Instance(); other && other != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void FaildChaseSceneSingleton::Start() {
    // A duplicate may still get here before it is removed; it must not subscribe.
    if (instance_.Get() != this) return;
    handler_ = SceneManager::AddSceneLoadedHandler([this](Scene& scene) { OnSceneLoaded(scene.BuildIndex()); });
}

void FaildChaseSceneSingleton::OnDestroy() {
    if (handler_) SceneManager::RemoveSceneLoadedHandler(handler_);
    handler_ = 0;
}

void FaildChaseSceneSingleton::OnSceneLoaded(int buildIndex) {
    if (buildIndex == 0) Object::Destroy(gameObject());
    // Counts the load of any scene, not just the chase. The extra count on the main menu has no
    // effect, since Instance() already hides the marker.
    ++ammountOfTryes;
}

// ---------------------------------------------------------------- the retry

void RetryAfterMonsterCachedPlayer::Start() {
    if (!FaildChaseSceneSingleton::Instance()) return;
    if (walkingPlayer) walkingPlayer->SetActive(false);
    if (onLadderPlayer) onLadderPlayer->SetActive(true);
    movePlayerForFucksSake();
    // Repeated after 5, 10 and 15 ms, so a position written by other code in these first moments
    // is overwritten.
    for (float delay : {0.005f, 0.01f, 0.015f}) Invoke("movePlayerForFucksSake", delay);
    toDoIfPlayerIsRetrying.Invoke();
}

void RetryAfterMonsterCachedPlayer::movePlayerForFucksSake() {
    if (onLadderPlayer) onLadderPlayer->transform()->SetPosition(Vector3(0.0f, hightToTpPlayerTo, 0.0f));
}
