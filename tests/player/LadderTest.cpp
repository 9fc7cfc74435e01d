// Climbing: the climber's force, pulsed speed cap, sprint, animation and holds, and the mount
// sequence that switches the walking rig for the climbing one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/KeyCode.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Physics.h"
#include "input/InputBase.h"
#include "input/InputTimer.h"
#include "player/Player.h"
#include "tests/support/SteadyControl.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class ClimbTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        InstallEngineData(world());
        RegisterPlayerTypes();
        InputTimer::Instance();
        stick = GameObject::Create("Stick")->AddComponent<murel::test::SteadyControl<Vector2>>();
        stick->key = "Move";
        sprint = GameObject::Create("Sprint")->AddComponent<murel::test::SteadyControl<bool>>();
        sprint->key = "Sprint";
        sprint->value = true;
        sprint->posting = false;
        auto* controller = AnimatorController::Create("climb");
        AnimatorLayer base;
        base.name = "Base";
        base.defaultState = "PlayerClimbIdle";
        for (const char* s : {"PlayerClimbIdle", "PlayerClimb", "PlayerClimbBackwards"})
            base.states.push_back({s, {}, 1.0f, {}});
        controller->layers = {base};
        body = GameObject::Create("Climber");
        body->SetActive(false);
        rb = body->AddComponent<Rigidbody>();
        rb->useGravity = false;
        climber = body->AddComponent<PlayerLadderMovementManager>();
        for (Animator** a : {&anim, &shadow}) {
            GameObject* model = GameObject::Create("Model");
            model->transform()->SetParent(body->transform(), false);
            *a = model->AddComponent<Animator>();
            (*a)->runtimeAnimatorController = controller;
        }
        climber->animator = anim;
        climber->animatorShadow = shadow;
        body->SetActive(true);
    }
    std::string Playing(Animator* a) const {
        return (a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0)).name;
    }
    murel::test::SteadyControl<Vector2>* stick;
    murel::test::SteadyControl<bool>* sprint;
    GameObject* body;
    Rigidbody* rb;
    PlayerLadderMovementManager* climber;
    Animator *anim, *shadow;
};

}  // namespace

TEST_F(ClimbTest, AnyUpwardInputClimbsAtFullForceAfterTheStartDelay) {
    EXPECT_EQ(PlayerLadderMovementManager::Instance(), climber);
    EXPECT_EQ(anim->speed, 0.0f);  // enabling stops the climb animation
    stick->value = {0, 1};
    Step(25);  // 0.5 s start delay: held, idle state at normal rate
    EXPECT_EQ(Playing(anim), "PlayerClimbIdle");
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
    // One frame's push from rest, without the pulse: a tenth of the input pushes as hard.
    climber->velocityAdderOnSineAmmount = 0.0f;
    std::vector<float> pushes;
    for (float y : {1.0f, 0.1f}) {
        stick->value = {0, y};
        Step(2);
        rb->SetVelocity(Vector3(0.0f));
        Step();
        pushes.push_back(rb->velocity().y);
    }
    EXPECT_GT(pushes[0], 0.1f);
    EXPECT_FLOAT_EQ(pushes[0], pushes[1]);
    EXPECT_EQ(Playing(anim), "PlayerClimb");
    EXPECT_EQ(Playing(shadow), "PlayerClimb");
    EXPECT_NEAR(anim->speed, std::abs(rb->velocity().y) / 1.75f, 0.05f);
}

TEST_F(ClimbTest, TheSpeedCapSwingsWithTheSineAndSprintLiftsIt) {
    climber->timeToStartMoving = 0.0f;
    stick->value = {0, 1};
    const struct {
        bool sprint;
        float low, high;
    } cases[] = {{false, 1.5f, 2.5f}, {true, 3.5f, 4.5f}};
    for (const auto& c : cases) {
        sprint->posting = c.sprint;
        float low = 100, high = -100, fastest = 0;
        for (int i = 0; i < 100; ++i) {  // 2 s, more than a period of 2 pi / 5
            Step();
            low = std::min(low, climber->currentMovementSpeed);
            high = std::max(high, climber->currentMovementSpeed);
            fastest = std::max(fastest, rb->velocity().y);
            EXPECT_LE(std::abs(rb->velocity().y), climber->currentMovementSpeed + 1e-3f);
        }
        EXPECT_NEAR(low, c.low, 0.02f);
        EXPECT_NEAR(high, c.high, 0.02f);
        EXPECT_GT(fastest, c.low);
    }
}

TEST_F(ClimbTest, ClimbingDownPlaysBackwardsAndHoldsStopTheClimber) {
    climber->timeToStartMoving = 0.0f;
    stick->value = {0, -1};
    Step(20);
    EXPECT_LT(rb->velocity().y, 0.0f);
    EXPECT_EQ(Playing(anim), "PlayerClimbBackwards");
    // The chase holds the climber for 5 seconds: idle state at rate 1, then free again.
    rb->drag = 20.0f;
    climber->timeToStartMoving = 5.0f;
    Step(50);
    EXPECT_EQ(Playing(anim), "PlayerClimbIdle");
    EXPECT_EQ(anim->speed, 1.0f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
    Step(210);
    EXPECT_TRUE(climber->canMove);
    EXPECT_LT(rb->velocity().y, -0.5f);
    // The screwdriver stops it until it is put away; standing still plays forwards at rate 0.
    climber->GrabSrewdriverAndStopMoving();
    stick->value = {0, 0};
    Step(50);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(Playing(anim), "PlayerClimbIdle");
    climber->LeaveSrewdriverAndStartMoving();
    rb->SetVelocity(Vector3(0.0f));
    Step(20);
    EXPECT_EQ(Playing(anim), "PlayerClimb");
    EXPECT_EQ(anim->speed, 0.0f);
}

TEST(MountTest, TheClimbingRigTakesOverInThreeTimedPhasesAndLeavingIsImmediate) {
    murel::test::TestWorld tw;
    RegisterPlayerTypes();
    GameObject* walking = GameObject::Create("Walking Rig");
    GameObject* climbing = GameObject::Create("Climbing Rig");
    climbing->SetActive(false);
    GameObject* mountCam = GameObject::Create("Mount Camera");
    mountCam->SetActive(false);
    auto* mount = GameObject::Create("Ladder")->AddComponent<GetOnLadderEventManager>();
    mount->virtualCameraWithAnimation = mountCam;
    mount->turnOffOnGetOnLadder = {walking};
    mount->turnOnGetOnLadder = {climbing};
    auto state = [&] {
        return std::vector<bool>{walking->activeSelf(), mountCam->activeSelf(), climbing->activeSelf()};
    };
    mount->GetOnLadder();
    EXPECT_EQ(state(), (std::vector<bool>{false, true, false}));
    tw.Step(40);  // 0.8 s
    walking->SetActive(true);
    tw.Step(15);  // phase 2 at 1 s puts the walking rig away again
    EXPECT_EQ(state(), (std::vector<bool>{false, true, false}));
    mount->GetOnLadder();  // a second mount within the sequence runs its own phases
    tw.Step(100);          // 3.1 s: the first sequence is done
    EXPECT_EQ(state(), (std::vector<bool>{false, false, true}));
    mountCam->SetActive(true);
    tw.Step(55);  // 4.2 s: the second sequence finishes too
    EXPECT_EQ(state(), (std::vector<bool>{false, false, true}));
    mount->LeaveLadder();
    EXPECT_EQ(state(), (std::vector<bool>{true, false, false}));
}

// The scene's relay takes the player off the ladder at an exit point: a climber, and a player the
// monster grabbed (whose climbing body the grab switched off), but never a player who is walking.
TEST(MountTest, LeavingTheLadderPlacesAnyoneButAWalkerAtTheExit) {
    const struct {
        const char* what;
        bool walking, climbing, leaves;
    } cases[] = {{"climbing", false, true, true},
                 {"grabbed by the monster", false, false, true},
                 {"walking", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        murel::test::TestWorld tw;
        RegisterPlayerTypes();
        GameObject* walker = GameObject::Create("Walking Body");
        walker->SetActive(false);
        walker->AddComponent<PlayerMovementManagerFirstPerson>();
        GameObject* climber = GameObject::Create("Climbing Body");
        climber->SetActive(false);
        climber->AddComponent<PlayerLadderMovementManager>();
        auto* mount = GameObject::Create("Rig")->AddComponent<GetOnLadderEventManager>();
        mount->turnOffOnGetOnLadder = {walker};
        mount->turnOnGetOnLadder = {climber};
        walker->SetActive(c.walking);
        climber->SetActive(c.climbing);
        GameObject* exit = GameObject::Create("Exit");
        exit->transform()->SetPosition({0, 70, -9});
        auto* relay = GameObject::Create("Relay")->AddComponent<PlayerRigRelay>();
        relay->LeaveLadder(exit->transform());
        EXPECT_EQ(walker->activeSelf(), c.walking || c.leaves);
        EXPECT_FALSE(climber->activeSelf() && c.leaves);
        EXPECT_EQ(walker->transform()->Position() == Vector3(0, 70, -9), c.leaves);
    }
}
