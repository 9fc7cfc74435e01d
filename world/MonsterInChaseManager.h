#pragma once
// The chase on the climb: the monster climbs after the player along the world's vertical axis.
// It opens with a cut-scene (the player held still, a camera on the player's feet, then one on
// the monster with its scream), then climbs at a speed that drops as its head nears the player's
// eyes. Falling antennas that reach it stun it. If its hands catch the player it grabs and,
// after a moment, drops them; if it reaches its stop height the chase is survived and it
// sinks away. Every failed attempt (counted by FaildChaseSceneSingleton) makes it easier.
//
// Scene event lists call GrabPlayerFromLadder, AddAntennaToFallingList and FinishChaseScene
// (the player is off the ladder at the top: the chase is survived). A first attempt survived,
// by the monster reaching its stop or by the player reaching the top, sets the save's
// firstTry. onFallAway runs once, when the monster has reached its stop and starts to fall
// back (the place for the monster's fall trophy).
// Delayed calls: "MonsterCamMoment", "TimeToResumePlayerMovment", "DropPlayer".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "engine/data/EventList.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registration.h"
#include "utilities/PlayRandomSoundFromList.h"

class MonsterInChaseManager : public engine::Behaviour, public engine::SerializationListener {
public:
    // MonsterMovement
    float monsterInCutSceneMovementSpeed = 6.0f;
    float monsterRealMovementSpeed = 3.5f;  // the chase's speed when far from the player
    float monsterMovementSpeed = 2.75f;     // current, units per second
    float stopAtYlevel = 140.0f;
    float yDistanceToStartSlowingDownMonsterWhenCloseToPlayer = 10.0f;
    float speedToSlowTheMonsterDownTo = 1.75f;  // with its head level with the player's eyes
    float monsterFeetToHeadOffsetInY = 3.0f;
    // Cutscene
    float timeToStopPlayerFor = 5.0f;
    engine::Ref<engine::GameObject> monsterScream;
    std::vector<engine::Ref<engine::GameObject>> turnOnOnChaseStart;
    std::vector<engine::Ref<engine::GameObject>> turnOnoffWithMonsterCam;
    engine::Ref<engine::Transform> playerFeetCam;
    engine::Vector3 rotationForFeetCam{-60.0f, 0.0f, 0.0f};
    float timeToTurnOnMonsterCam = 2.0f;
    engine::Ref<engine::GameObject> monsterCam;
    // Stunns
    float TimeToBeStunnedByFallingAntennas = 2.0f;
    float antennaHitOffset = 4.0f;
    float currentStunnedTime = 0.0f;
    engine::Ref<PlayRandomSoundFromList> hitByAntennaSoundPlayer;
    engine::Ref<engine::Animator> animator;
    // GrabPlayer
    bool hasGrabbedPlayer = false;
    engine::Ref<engine::GameObject> playerInMonsterHandObj;
    std::string grabPlayerAnimName = "MonsterGrabPlayer";
    std::string playerFallingAnimName = "PlayerFalling";
    float timeToDropPlayer = 1.5f;
    engine::Ref<engine::Rigidbody> playerRb;
    engine::Vector3 startFallingLinearVelocity{0.0f};
    engine::Vector3 startFallingAngularVelocity{0.0f};
    float rbLinearDamping = 0.1f;
    float rbAngularDamping = 0.1f;
    engine::Ref<engine::AudioSource> chaseMusicSource;
    float chaseMusicLowerSpeed = 0.0f;  // volume lost per second by fading sounds
    bool isChaseFinished = false;
    bool cutsceneIsFinished = false;
    std::vector<engine::Ref<engine::AudioSource>> allSourcesToLowerOnScapeTheChase;
    std::vector<engine::Ref<engine::Transform>> fallingAntennas;
    engine::Ref<engine::AudioSource> fallingWindSource;
    // Loops while the monster climbs towards the player; silent while it is stunned, holds the
    // player or sinks away.
    engine::Ref<engine::AudioSource> climbingSound;
    bool gotAtTheEndOfTheChase = false;
    float distanceToDestroyMonsterWhenGoingDownAfterFinishingChase = 110.0f;
    engine::EventList onFallAway;
    std::int32_t currentDificultyLevel = 0;
    // DifficultyDecreserOnDead once
    float timeToBeStunnedForIfPlayerDiedOnce = 4.5f;
    float speedToSlowTheMonsterDownToIfPlayerDiedOnce = 1.65f;
    // DifficultyDecreserOnDead 2ce or 3ce
    float timeToBeStunnedForIfPlayerDied2ce = 6.0f;
    float speedToSlowTheMonsterDownToIfPlayerDied2ce = 1.45f;
    // DifficultyDecreserOnDead 4ce or more
    float timeToBeStunnedForIfPlayerDied4ce = 9.0f;
    float speedToSlowTheMonsterDownToIfPlayerDied4ce = 1.3f;
    float realMovementSpeedToSlowTheMonsterDownToIfPlayerDied4ce = 2.95f;
    float timeToBeStunnedForIfPlayerDiedLast = 10.0f;
    float speedToSlowTheMonsterDownToIfPlayerDiedLast = 1.25f;
    float realMovementSpeedToSlowTheMonsterDownToIfPlayerDiedLast = 2.4f;

    // The first active chase of the loaded scenes, kept once found.
    static MonsterInChaseManager* Instance();

    // Copies the falling figure in the frame that loads the scene, once the whole scene is read.
    void AfterLoad() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GrabPlayerFromLadder();
    void AddAntennaToFallingList(engine::Transform* antenna);
    void FinishChaseScene();

    void MonsterCamMoment();
    void TimeToResumePlayerMovment();
    void DropPlayer();

private:
    void ApplyDifficulty();
    void ProximitySpeed();
    void Climb(float dt);
    void CheckAntennaHits();
    void ReachEndOfChase();
    void RecordFirstTry();
    void Stun();
    void SetAnimationSpeed(float speed);
    void SoundClimbing(bool climbing);

    // The figure that falls from the monster's hand: a hidden copy of the held one made at Start,
    // so that the drop in play allocates nothing.
    void PrepareFallingFigure();
    engine::Ref<engine::GameObject> fallingFigure_;
    int prepareHandler_ = 0;
    bool recordedFirstTry_ = false;
    bool climbingSounded_ = false;
    static inline engine::PerWorldRef<MonsterInChaseManager> instance_;
};
