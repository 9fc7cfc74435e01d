/*
 * Plays the ladder chase in a scene built in code, where a monster climbs from y = 100 to the end
 * of the chase at 140, and checks its difficulty, cut scene, stuns, grab and retry. The scene
 * builder runs at load time and hands the new monster to the fixture, so a test sets
 * withMarkerTries before it loads and uses monster only afterwards. The marker is a singleton
 * holding the number of failed tries, from which the monster takes its difficulty. Tests that load
 * once per row destroy the marker in between.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "menus/SaveSystem.h"
#include "player/InLadderFirstPersonCameraManager.h"
#include "player/PlayerLadderMovementManager.h"
#include "tests/world/WorldFixture.h"
#include "utilities/UnparentAnThenKeepAcrossLoads.h"
#include "world/FaildChaseSceneSingleton.h"
#include "world/MonsterInChaseManager.h"
#include "world/RetryAfterMonsterCachedPlayer.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class ChaseTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        // The lambda reads withMarkerTries when the scene loads, not when it is stored here, so
        // one builder serves both first attempts and retries.
        build["Chase"] = [this](Scene& scene) {
            if (withMarkerTries >= 0) {
                GameObject* marker = GameObject::Create("FailedChase", &scene);
                marker->AddComponent<FaildChaseSceneSingleton>()->ammountOfTryes = withMarkerTries;
            }
            GameObject* rig = GameObject::Create("LadderPlayer", &scene);
            rig->AddComponent<PlayerLadderMovementManager>();
            rig->AddComponent<InLadderFirstPersonCameraManager>();
            GameObject* cam = GameObject::Create("Main Camera", &scene);
            cam->SetTag("MainCamera");
            cam->AddComponent<Camera>();
            cam->transform()->SetPosition(Vector3(0, 200, 0));  // far above: no slow-down
            GameObject* go = GameObject::Create("Monster", &scene);
            go->transform()->SetPosition(Vector3(0, 100, 0));
            monster = go->AddComponent<MonsterInChaseManager>();
            // These two delays, 1 s of held player and 0.5 s until the monster camera, are what
            // the waits in the tests are measured against.
            monster->timeToStopPlayerFor = 1.0f;
            monster->timeToTurnOnMonsterCam = 0.5f;
        };
    }
    // The order fixes the build indices: 0 is the menu and 1 is the chase, as the LoadScene calls
    // expect.
    void Boot() { BootScenes({"Menu", "Chase"}); }
    void StartChase() {
        Boot();
        world().LoadSceneNow(1);
        // One frame has already run when this returns, so countdowns read by a test are 0.02 s
        // below their starting values.
        Step();
    }
    float MonsterY() const { return monster->transform()->Position().y; }
    // The antenna is a bare transform; the monster compares only its height once it is in the
    // falling list.
    Transform* Antenna(float y) { return Make("Antenna", nullptr, Vector3(0, y, 0))->transform(); }

    int withMarkerTries = -1;  // no marker
    int retries = 0;
    // Null until the chase scene is first loaded, and replaced on each load. Pointers taken from
    // an earlier load must not be used after the next one.
    MonsterInChaseManager* monster = nullptr;
};

TEST_F(ChaseTest, EveryFailedAttemptMakesTheMonsterEasier) {
    // A marker with 0 or 1 tries gives level 1, so its mere presence already makes the chase
    // easier than a first attempt. Levels then follow the tries up to 4, where 9 tries also end.
    // The far speed stays at 3.5 until level 3, while the stun grows and the slow speed drops from
    // level 1 on.
    struct Row {
        int tries;  // -1: first attempt, no marker
        int level;
        float stun, slow, far;
    } rows[] = {{-1, 0, 2.0f, 1.75f, 3.5f}, {0, 1, 4.5f, 1.65f, 3.5f}, {1, 1, 4.5f, 1.65f, 3.5f},
                {2, 2, 6.0f, 1.45f, 3.5f},  {3, 3, 9.0f, 1.3f, 2.95f}, {4, 4, 10.0f, 1.25f, 2.4f},
                {9, 4, 10.0f, 1.25f, 2.4f}};
    Boot();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tries);
        withMarkerTries = r.tries;
        world().LoadSceneNow(1);
        Step();
        EXPECT_EQ(monster->currentDificultyLevel, r.level);
        EXPECT_FLOAT_EQ(monster->TimeToBeStunnedByFallingAntennas, r.stun);
        EXPECT_FLOAT_EQ(monster->speedToSlowTheMonsterDownTo, r.slow);
        EXPECT_FLOAT_EQ(monster->monsterRealMovementSpeed, r.far);
        // A second marker is removed in favour of the first, so this row's marker must go before
        // the next load brings one with another count.
        if (auto* marker = FaildChaseSceneSingleton::Instance()) Object::DestroyImmediate(marker->gameObject());
    }
}

TEST_F(ChaseTest, CutSceneHoldsThePlayerClimbsFastThenHandsOverToTheChase) {
    StartChase();
    // The hold starts at the monster's timeToStopPlayerFor of 1 s, and the one frame run by
    // StartChase has taken 0.02 s off it.
    EXPECT_FLOAT_EQ(PlayerLadderMovementManager::Instance()->timeToStartMoving, 1.0f - 0.02f);
    EXPECT_NEAR(InLadderFirstPersonCameraManager::Instance()->timeToStartMoving, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(monster->monsterMovementSpeed, 6.0f);
    const float y0 = MonsterY();
    Wait(0.5f);
    // Half a second at the cut scene's speed of 6 makes 3 units, and the margin of 0.15 is a
    // little more than one frame's climb of 0.12.
    EXPECT_NEAR(MonsterY() - y0, 3.0f, 0.15f);
    EXPECT_FALSE(monster->cutsceneIsFinished);
    // This brings the total to about 1.1 s, just past the 1 s hold, when the speed falls to the
    // first attempt's 3.5.
    Wait(0.6f);
    EXPECT_TRUE(monster->cutsceneIsFinished);
    EXPECT_FLOAT_EQ(monster->monsterMovementSpeed, 3.5f);
}

TEST_F(ChaseTest, MonsterSlowsDownAsItsHeadNearsThePlayersEyes) {
    StartChase();
    Wait(1.1f);
    // The head counts as 3 units above the monster's position, so a camera 8 units above leaves a
    // gap of 5.
    Camera::main()->transform()->SetPosition(Vector3(0, MonsterY() + 3.0f + 5.0f, 0));
    monster->monsterMovementSpeed = 0.0f;  // hold it at 5 units below for the reading
    monster->monsterRealMovementSpeed = 3.5f;
    Step();
    // A gap of 5 lands halfway between the slow speed of 1.75 and the far speed of 3.5: (1.75 +
    // 3.5) / 2 = 2.625.
    EXPECT_NEAR(monster->monsterMovementSpeed, 2.625f, 0.01f);
}

TEST_F(ChaseTest, OnlyTheLastAntennaBelowTheLineHitsEachFrameAndEachHitRestartsTheStun) {
    StartChase();
    Wait(1.1f);
    const float line = MonsterY() + 4.0f;
    Transform* first = Antenna(line - 1.0f);
    Transform* second = Antenna(line - 2.0f);
    monster->AddAntennaToFallingList(first);
    monster->AddAntennaToFallingList(second);
    Step();
    // Both antennas are below the line, but one frame takes only the later entry of the list and
    // leaves the first for the next frame.
    ASSERT_EQ(monster->fallingAntennas.size(), 1u);
    EXPECT_EQ(monster->fallingAntennas[0].Get(), first);
    EXPECT_FLOAT_EQ(monster->currentStunnedTime, 2.0f);
    Step();  // the first one is still below the line: it hits now and restarts the stun
    EXPECT_TRUE(monster->fallingAntennas.empty());
    // Without a restart the timer would read 1.98 here, one frame into the first stun.
    EXPECT_FLOAT_EQ(monster->currentStunnedTime, 2.0f);

    const float stunnedAt = MonsterY();
    Wait(1.9f);
    EXPECT_FLOAT_EQ(MonsterY(), stunnedAt);
    // 1.9 s of the 2 s stun are used up. If the hit did not restart the timer, the monster would
    // move again well before the 1.96 s wait below is over.
    monster->AddAntennaToFallingList(Antenna(stunnedAt));  // arrives mid-stun: full length again
    Step();
    EXPECT_FLOAT_EQ(monster->currentStunnedTime, 2.0f);
    Wait(1.96f);
    EXPECT_FLOAT_EQ(MonsterY(), stunnedAt);
    Wait(0.1f);
    EXPECT_GT(MonsterY(), stunnedAt);
}

// The climbing sound starts once while the monster climbs, goes quiet for a stun and the grab,
// and starts again (so is heard and captioned again) when the monster climbs on.
TEST_F(ChaseTest, ClimbingSoundFollowsTheClimb) {
    StartChase();
    auto* sound = Make("Climbing", monster->gameObject())->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->loop = true;
    sound->clip = AudioClip::Create("MonsterClimb", std::vector<float>(100, 0.0f), 1, 1000);
    monster->climbingSound = sound;
    int starts = 0;
    // Start listeners hear all sources, so the lambda counts only starts of the source under test.
    const int listener = AudioSource::AddStartListener([&](AudioSource& s, AudioClip&) { starts += &s == sound; });
    // The listener refers to locals of this test, so it must be removed however the test is left;
    // the destructor does that.
    struct Unlisten {
        int id;
        ~Unlisten() { AudioSource::RemoveStartListener(id); }
    } unlisten{listener};
    Wait(0.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(sound->isPlaying());
    // An antenna at the monster's own height is 4 units under the line and hits in the next frame.
    // The 2 s stun then covers the 1 s wait, and the further 1.5 s run past its end.
    monster->AddAntennaToFallingList(Antenna(MonsterY()));
    Wait(1.0f);
    EXPECT_FALSE(sound->isPlaying()) << "quiet while stunned";
    EXPECT_EQ(starts, 1);
    Wait(1.5f);
    EXPECT_EQ(starts, 2) << "climbing on after the stun";
    monster->GrabPlayerFromLadder();
    Wait(0.5f);
    EXPECT_FALSE(sound->isPlaying()) << "quiet while it holds the player";
    EXPECT_EQ(starts, 2);
}

TEST_F(ChaseTest, SurvivingAtTheFirstAttemptRecordsTheMilestoneInTheSave) {
    struct Row {
        int tries;
        bool firstTry;
    } rows[] = {{-1, true}, {1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tries);
        withMarkerTries = r.tries;
        // The build list outlives a row, so booting happens only for the first one.
        if (world().BuildList().empty()) Boot();
        world().LoadSceneNow(1);
        Step();
        // Writing false to the save first means that a true read back below can only have come
        // from the chase.
        Save().firstTry = false;
        Save().SaveData();
        // Just below the end height of 140: the next frame's climb crosses it, and 1.2 s also lets
        // the cut scene finish.
        monster->transform()->SetPosition(Vector3(0, 139.99f, 0));
        Wait(1.2f);
        EXPECT_TRUE(monster->gotAtTheEndOfTheChase);
        EXPECT_TRUE(monster->isChaseFinished);
        auto saved = SaveSystem::LoadPlayer();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->firstTry, r.firstTry);
        if (auto* marker = FaildChaseSceneSingleton::Instance()) Object::DestroyImmediate(marker->gameObject());
    }
}

TEST_F(ChaseTest, SurvivedMonsterSinksAwayAndIsRemovedBelowItsHeight) {
    StartChase();
    auto* music = Make("Music")->AddComponent<AudioSource>();
    monster->allSourcesToLowerOnScapeTheChase = {music};
    monster->chaseMusicLowerSpeed = 0.5f;
    monster->transform()->SetPosition(Vector3(0, 140.0f, 0));
    Step();
    EXPECT_FLOAT_EQ(monster->currentStunnedTime, 2.0f);  // stunned once at the top
    // The 2 s stun at the top has to run out before the monster sinks. The music, lowered by 0.5 a
    // second, goes from full volume to silence in the same 2 s.
    Wait(2.1f);
    EXPECT_LT(MonsterY(), 140.0f);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    // The monster is destroyed during the wait, so only a Ref can still be asked about it.
    Ref<MonsterInChaseManager> ref = monster;
    // The 30 units from 140 to 110 take about 8.6 s, which leaves a wide margin.
    Wait(15.0f);  // 3.5 units a second down to 110
    EXPECT_FALSE(ref);
}

TEST_F(ChaseTest, GrabDuringTheCutSceneFreezesTheMonsterThenDropsAFallingFigure) {
    StartChase();
    GameObject* hand = Make("PlayerInHand", monster->gameObject(), Vector3(1, 2, 0));
    hand->SetActive(false);
    monster->playerInMonsterHandObj = hand;
    monster->startFallingLinearVelocity = Vector3(0, 0, 2);
    GameObject* hud = Make("Hud");
    monster->turnOnoffWithMonsterCam = {hud};
    Step();
    // Only two frames have run, so the grab falls inside the 1 s cut scene, whose delayed calls
    // are still pending.
    monster->GrabPlayerFromLadder();
    monster->GrabPlayerFromLadder();  // the other hand: no second drop
    const float y = MonsterY();
    // Find does not return inactive objects, so null means the ladder player is switched off or
    // gone.
    EXPECT_EQ(GameObject::Find("LadderPlayer"), nullptr);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    Wait(0.6f);
    EXPECT_FLOAT_EQ(MonsterY(), y);
    Wait(1.0f);
    EXPECT_TRUE(monster->cutsceneIsFinished) << "the cut-scene's delayed calls still run";
    EXPECT_FLOAT_EQ(MonsterY(), y);
    EXPECT_FALSE(hand->activeSelf());
    ASSERT_TRUE(monster->playerRb);
    GameObject* figure = monster->playerRb->gameObject();
    // The figure has no parent, so it falls freely while the monster it came from stays where it
    // is.
    EXPECT_EQ(figure->transform()->Parent(), nullptr);
    EXPECT_EQ(monster->playerRb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FLOAT_EQ(monster->playerRb->drag, 0.1f);
    EXPECT_TRUE(hud->activeSelf());
    const Vector3 dropped = figure->transform()->Position();
    Wait(1.0f);
    EXPECT_LT(figure->transform()->Position().y, dropped.y - 3.0f);  // about g/2 in a second
    // 2 units a second under a drag of 0.1 cover about 1.9 units in the first second.
    EXPECT_GT(figure->transform()->Position().z, dropped.z + 1.5f);
    int figures = 0;
    world().ForEachGameObject([&](GameObject& go) { figures += go.GetComponent<Rigidbody>() != nullptr; }, true);
    // GrabPlayerFromLadder was called twice, and a second drop would show up here as a second
    // rigidbody.
    EXPECT_EQ(figures, 1);
}

TEST_F(ChaseTest, MarkerCountsReloadsAndGoesAwayAtTheMainMenu) {
    StartChase();
    GameObject* marker = Make("FailedChase");
    marker->AddComponent<UnparentAnThenKeepAcrossLoads>();
    auto* m = marker->AddComponent<FaildChaseSceneSingleton>();
    Step();
    EXPECT_EQ(FaildChaseSceneSingleton::Instance(), m);
    // The marker already registered stays, and the newcomer's whole object is destroyed within a
    // frame.
    auto* twin = Make("Twin")->AddComponent<FaildChaseSceneSingleton>();
    Ref<GameObject> twinObject = twin->gameObject();
    Step();
    EXPECT_FALSE(twinObject);

    for (int retry = 1; retry <= 2; ++retry) {
        world().LoadScene(1);
        // LoadScene does not switch at once, unlike LoadSceneNow, so frames must pass before the
        // reloaded scene and its new monster can be read.
        Step(2);
        EXPECT_EQ(m->ammountOfTryes, retry);
        EXPECT_EQ(monster->currentDificultyLevel, retry);
    }
    Ref<FaildChaseSceneSingleton> kept = m;
    world().LoadScene(0);
    Step(2);
    EXPECT_FALSE(kept);
    EXPECT_EQ(FaildChaseSceneSingleton::Instance(), nullptr);
    // The builder adds no marker here, so level 0 shows that the count really ended with the visit
    // to the menu.
    world().LoadScene(1);
    Step(2);
    EXPECT_EQ(monster->currentDificultyLevel, 0);
}

TEST_F(ChaseTest, RetryPutsThePlayerStraightOnTheLadder) {
    // The first attempt has to come first: retries is not reset between rows, so it is expected to
    // be 0 and then 1.
    for (bool retrying : {false, true}) {
        SCOPED_TRACE(retrying);
        withMarkerTries = retrying ? 1 : -1;
        build["Retry"] = [this](Scene& scene) {
            // The retry scene contains the whole chase scene, including the marker that tells a
            // retry from a first attempt.
            build["Chase"](scene);
            GameObject* walking = GameObject::Create("WalkingPlayer", &scene);
            GameObject* ladder = GameObject::Create("LadderRig", &scene);
            ladder->SetActive(false);
            auto* retry = GameObject::Create("Retry", &scene)->AddComponent<RetryAfterMonsterCachedPlayer>();
            retry->walkingPlayer = walking;
            retry->onLadderPlayer = ladder;
            retry->toDoIfPlayerIsRetrying.AddListener([this] { ++retries; });
        };
        if (world().BuildList().empty()) BootScenes({"Menu", "Retry"});
        world().LoadSceneNow(1);
        Step(3);
        GameObject* walking = GameObject::Find("WalkingPlayer");
        GameObject* ladder = GameObject::Find("LadderRig");
        EXPECT_EQ(walking != nullptr, !retrying);
        // The ladder rig is created inactive, so Find sees it only if the script has switched it
        // on. The ASSERT stops the test before a null rig is dereferenced below.
        ASSERT_EQ(ladder != nullptr, retrying);
        if (retrying) EXPECT_EQ(ladder->transform()->Position(), Vector3(0, 90, 0));
        EXPECT_EQ(retries, retrying ? 1 : 0);
        if (auto* marker = FaildChaseSceneSingleton::Instance()) Object::DestroyImmediate(marker->gameObject());
    }
}

}  // namespace
