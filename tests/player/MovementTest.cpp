// The body on foot in the Playground scene: speeds per state, stopping, crouching under the low
// ceiling, the ramp, the jump cooldown and the head-bob rigs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Gamepad.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registration.h"
#include "player/HoldOrToggle.h"
#include "tests/player/PlayerFixture.h"

using namespace engine;
using playertest::PlaygroundTest;

namespace {

// One row of the speed table. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct SpeedCase {
    const char* name;
    std::vector<KeyCode> keys;  // held besides W
    MovementState state;
    float speed;
    const char* rig;  // the one active head-bob rig
};

class Speeds : public PlaygroundTest, public ::testing::WithParamInterface<SpeedCase> {};

// GameObject::Find passes over inactive objects, so a name that is found is a rig that is on.
// Returning a list makes a test fail both when no rig is active and when two are on at once.
std::vector<std::string> ActiveRigs() {
    std::vector<std::string> active;
    for (const char* name : {"Standing Still Rig", "Walking Rig", "Running Rig", "Crouching Rig"})
        if (GameObject::Find(name)) active.push_back(name);
    return active;
}

}  // namespace

TEST_P(Speeds, ReachTheStateSpeedAndItsRig) {
    const SpeedCase& c = GetParam();
    Hold(KeyCode::W, true);
    for (KeyCode k : c.keys) Hold(k, true);
    Step(60);  // 1.2 s: the speed has eased in and the body is up to speed
    EXPECT_EQ(Movement()->currentMovementState, c.state);
    // Three speeds are checked in turn: the target, set outright by the state; the current speed,
    // which eases towards it; and the body's real speed, which follows with the widest tolerance.
    EXPECT_FLOAT_EQ(Movement()->currentTargetMovementSpeed, c.speed);
    EXPECT_NEAR(Movement()->currentMovementSpeed, c.speed, 0.01f);
    EXPECT_NEAR(HorizontalSpeed(), c.speed, 0.05f);
    EXPECT_GT(Body()->transform()->Position().z, 1.0f);  // forward is +z, the camera's yaw 0
    EXPECT_EQ(ActiveRigs(), std::vector<std::string>{c.rig});
}

INSTANTIATE_TEST_SUITE_P(
    OnFoot, Speeds,
    ::testing::Values(SpeedCase{"Walk", {}, MovementState::walking, 5.0f, "Walking Rig"},
                      SpeedCase{"Sprint", {KeyCode::LeftShift}, MovementState::running, 9.0f, "Running Rig"},
                      SpeedCase{"Crouch", {KeyCode::LeftControl}, MovementState::crouching, 3.0f, "Crouching Rig"},
                      // Crouching wins over sprinting.
                      SpeedCase{"CrouchSprint",
                                {KeyCode::LeftControl, KeyCode::LeftShift},
                                MovementState::crouching,
                                3.0f,
                                "Crouching Rig"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaygroundTest, ReleasingMoveStopsAbruptlyAndSprintAloneStaysIdle) {
    Hold(KeyCode::W, true);
    Step(50);
    Hold(KeyCode::W, false);
    // Sprint goes down as Move is released, to show that the sprint key without movement leaves
    // the state idle.
    Hold(KeyCode::LeftShift, true);
    Step(2);  // "Move" is read one frame after it is posted
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle);
    EXPECT_FLOAT_EQ(Rb()->drag, 30.0f);
    // While idle the target stays at the walking speed of 5, yet the current speed falls to 0. The
    // target alone does not tell whether the body is meant to move.
    EXPECT_FLOAT_EQ(Movement()->currentTargetMovementSpeed, 5.0f);
    EXPECT_LT(Movement()->currentMovementSpeed, 5.0f);
    Step(30);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle);
    EXPECT_NEAR(Movement()->currentMovementSpeed, 0.0f, 0.01f);
    EXPECT_LT(HorizontalSpeed(), 0.05f);
    EXPECT_EQ(ActiveRigs(), std::vector<std::string>{"Standing Still Rig"});
}

TEST_F(PlaygroundTest, SprintToWalkIsClippedToTheWalkingSpeedAtOnce) {
    Hold(KeyCode::W, true);
    Hold(KeyCode::LeftShift, true);
    Step(60);
    ASSERT_NEAR(HorizontalSpeed(), 9.0f, 0.05f);
    Hold(KeyCode::LeftShift, false);
    // A single frame takes the body from 9 to at most 5, so the cap must use the new target.
    // Capping with the eased speed, still above 5 here, would let the body overshoot.
    Step();
    EXPECT_LE(HorizontalSpeed(), 5.0f + 1e-4f);
    EXPECT_GT(Movement()->currentMovementSpeed, 5.0f);  // the eased speed lags, the cap does not
}

TEST_F(PlaygroundTest, ALowCeilingKeepsTheBodyCrouchedAndGroundedWithoutJumping) {
    Teleport({-8, 0.02f, 0});
    Hold(KeyCode::LeftControl, true);
    Step(30);
    ASSERT_NEAR(Body()->transform()->LocalScale().y, 0.5f, 0.01f);
    Hold(KeyCode::W, true);
    // Under the ceiling (it spans z 3 to 7).
    for (int i = 0; i < 200 && Body()->transform()->Position().z < 4.5f; ++i) Step();
    // The loop gives up after 200 frames, so this tells arriving from being blocked. At crouch
    // speed 3 the 4.5 units take about 1.5 s, or 75 frames.
    ASSERT_GE(Body()->transform()->Position().z, 4.5f);
    Hold(KeyCode::W, false);
    Hold(KeyCode::LeftControl, false);
    // Crouch is let go and jump pressed together, so the ceiling alone has to hold back both
    // standing up and jumping.
    Hold(KeyCode::Space, true);
    Step(30);
    EXPECT_TRUE(Movement()->isHeadStuck);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::crouching);
    EXPECT_NEAR(Body()->transform()->LocalScale().y, 0.5f, 0.01f);
    EXPECT_TRUE(Movement()->readyToJump);  // never jumped
    EXPECT_TRUE(Movement()->grounded);
    Hold(KeyCode::Space, false);
    // Still at crouch speed while walking on under it, standing up once out from under it.
    Hold(KeyCode::W, true);
    Step(25);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::crouching);
    EXPECT_FLOAT_EQ(Movement()->currentTargetMovementSpeed, 3.0f);
    EXPECT_LE(HorizontalSpeed(), 3.0f + 1e-4f);
    for (int i = 0; i < 200 && Movement()->isHeadStuck; ++i) Step();
    EXPECT_FALSE(Movement()->isHeadStuck);
    EXPECT_GT(Body()->transform()->Position().z, 6.0f);
    // W is still held, so once the body has had 0.8 s to rise it should be walking, not idle.
    Step(40);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking);
    EXPECT_NEAR(Body()->transform()->LocalScale().y, 1.0f, 0.01f);
}

TEST_F(PlaygroundTest, TheRampHoldsTheBodyStillAndIsClimbed) {
    // On the ramp, halfway up.
    Teleport({8, 1.2f, 7.5f});
    auto* constantForce = Body()->GetComponent<ConstantForce>();
    Step(5);
    EXPECT_TRUE(Movement()->grounded);
    EXPECT_EQ(Movement()->currentGroundTag, "Cement");
    // Gravity and the constant force are both off on the ramp; left on, their downhill part would
    // pull the standing body down the slope.
    EXPECT_FALSE(Rb()->useGravity);
    EXPECT_FALSE(constantForce->enabled());
    // The y of a unit normal is the cosine of the tilt, about 0.94 for this ramp of 20 degrees.
    EXPECT_NEAR(Movement()->slopeHit.normal.y, std::cos(20.0f * math::Deg2Rad), 1e-3f);
    Vector3 before = Body()->transform()->Position();
    Step(50);
    EXPECT_LT(math::Magnitude(Body()->transform()->Position() - before), 0.02f);  // no sliding down
    // Walking up gains height.
    Hold(KeyCode::W, true);
    Step(25);
    // Half a second at walking speed 5 is at most 2.5 units along the ramp, or about 0.85 in
    // height, so 0.5 leaves room for getting up to speed.
    EXPECT_GT(Body()->transform()->Position().y, before.y + 0.5f);
    EXPECT_TRUE(Movement()->grounded);
    // Back on the flat floor gravity and the constant force are on again.
    Hold(KeyCode::W, false);
    Teleport({0, 0.02f, -5});
    // No Step stands between the teleport and these checks, so they rely on Teleport itself to
    // bring the ground state up to date.
    EXPECT_TRUE(Rb()->useGravity);
    EXPECT_TRUE(constantForce->enabled());
    EXPECT_EQ(Movement()->currentGroundTag, "Ground");
}

TEST_F(PlaygroundTest, HoldingJumpJumpsAgainOnlyAfterTheCooldown) {
    // A low jump lands well before the cooldown ends.
    Movement()->jumpForce = 7.0f;
    Hold(KeyCode::Space, true);
    std::vector<float> jumps;
    bool wasReady = true;
    bool airborne = false;
    float landedAt = -1.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        // A jump is seen as readyToJump going from true to false between two frames, and is timed
        // at the end of that frame.
        if (wasReady && !Movement()->readyToJump) jumps.push_back(Time::TimeSinceStart());
        wasReady = Movement()->readyToJump;
        if (!Movement()->grounded) airborne = true;
        // The body is grounded before its first jump as well, so a landing counts only after it
        // has been airborne. The negative start value keeps the first landing and ignores later
        // ones.
        if (airborne && Movement()->grounded && landedAt < 0) landedAt = Time::TimeSinceStart();
    }
    ASSERT_GE(jumps.size(), 3u);
    ASSERT_GT(landedAt, 0.0f);
    // Without this the gaps below could come from the length of the flight instead of the
    // cooldown.
    EXPECT_LT(landedAt - jumps[0], 0.45f);  // it did land inside the cooldown
    for (size_t i = 1; i < jumps.size(); ++i) {
        EXPECT_GE(jumps[i] - jumps[i - 1], 0.45f - 1e-4f) << i;
        // The upper limit allows two frames of 0.02 s plus a little rounding, as 0.45 s is not a
        // whole number of frames: 23 frames make 0.46 s.
        EXPECT_LE(jumps[i] - jumps[i - 1], 0.45f + 0.041f) << i;  // the next frame or so after it
    }
}

TEST_F(PlaygroundTest, AJumpLeavesTheGroundWithTheImpulseAndKeepsTheHorizontalVelocity) {
    Hold(KeyCode::W, true);
    Step(50);
    float speed = HorizontalSpeed();
    Hold(KeyCode::Space, true);
    Step();
    ASSERT_FALSE(Movement()->readyToJump);
    EXPECT_NEAR(Rb()->velocity().y, 12.0f, 0.01f);
    EXPECT_NEAR(HorizontalSpeed(), speed, 0.05f);
    Hold(KeyCode::Space, false);
    Step(10);
    EXPECT_FALSE(Movement()->grounded);
    EXPECT_EQ(Movement()->currentGroundTag, "");
    // The air drag of 0.4 replaces the ground value; the 30 used for stopping would kill the
    // horizontal speed in mid-jump.
    EXPECT_FLOAT_EQ(Rb()->drag, 0.4f);
}

namespace {

struct SlopeCase {
    float degrees;
    bool slope;
};

class SlopeAngles : public murel::test::WorldTest, public ::testing::WithParamInterface<SlopeCase> {};

}  // namespace

TEST_P(SlopeAngles, CountAsASlopeBelowTheLimitAndAboveFlat) {
    RegisterPlayerTypes();
    float a = GetParam().degrees;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetEulerAngles({a, 0, 0});
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* body = GameObject::Create("Body");
    // The box is 1 thick, so its top lies 0.5 from the centre along its own up axis. Rotating that
    // offset puts the body on the surface at any tilt: at 20 degrees it is about (0, 0.47, 0.17).
    body->transform()->SetPosition(ground->transform()->Rotation() * Vector3(0, 0.5f, 0));
    auto* movement = body->AddComponent<PlayerMovementManagerFirstPerson>();
    movement->isHeadBobEnabled = false;
    // No frame is stepped in this test, so the transforms just set must be handed to physics
    // before OnSlope casts against them.
    Physics::SyncTransforms();
    EXPECT_EQ(movement->OnSlope(), GetParam().slope) << a;
    // Expected for every angle, including those that are no slope. It tells a ground that was
    // found and rejected from one that was missed.
    EXPECT_NE(movement->slopeHit.collider, nullptr);
}

// The rows at 39.9 and 40 pin the limit as exclusive, and the one at 0 shows that flat ground is
// no slope.
INSTANTIATE_TEST_SUITE_P(Limit40, SlopeAngles,
                         ::testing::Values(SlopeCase{0.0f, false}, SlopeCase{20.0f, true}, SlopeCase{39.9f, true},
                                           SlopeCase{40.0f, false}, SlopeCase{55.0f, false}),
                         [](const auto& info) {
                             // Scaling by 10 keeps the decimal without a dot, which test names may
                             // not contain: 39.9 gives Degrees399 and 40 gives Degrees400.
                             return "Degrees" + std::to_string(static_cast<int>(info.param.degrees * 10));
                         });

// Sprint and crouch set to toggle for one test; the preference store outlives it, and the other
// tests hold their buttons.
struct ToggledSprintAndCrouch {
    ToggledSprintAndCrouch() {
        hold_or_toggle::Store(hold_or_toggle::CrouchKey, true);
        hold_or_toggle::Store(hold_or_toggle::SprintKey, true);
    }
    ~ToggledSprintAndCrouch() {
        hold_or_toggle::Store(hold_or_toggle::CrouchKey, false);
        hold_or_toggle::Store(hold_or_toggle::SprintKey, false);
    }
};

// Toggled sprint and crouch: a tap turns the action on and the next tap off; a toggled sprint
// ends when the player stops and does not come back with the next step.
TEST_F(PlaygroundTest, ToggledCrouchAndSprintFollowTapsNotTheHeldButton) {
    ToggledSprintAndCrouch toggled;
    TapKey(KeyCode::LeftControl);
    Step(20);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::crouching) << "crouched after the button is let go";
    TapKey(KeyCode::C);
    Step(2);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle) << "the second tap stands up";

    Hold(KeyCode::W, true);
    Step(5);
    TapKey(KeyCode::LeftShift);
    Step(30);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running) << "sprinting with the button up";
    TapKey(KeyCode::LeftShift);
    Step(2);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking) << "the second tap walks";
    TapKey(KeyCode::LeftShift);
    Step(5);
    ASSERT_EQ(Movement()->currentMovementState, MovementState::running);
    Hold(KeyCode::W, false);
    Step(3);
    Hold(KeyCode::W, true);
    Step(5);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking) << "stopping ended the sprint";

    // Held again: the action lasts as long as the button.
    hold_or_toggle::Store(hold_or_toggle::CrouchKey, false);
    TapKey(KeyCode::LeftControl);
    Step(2);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking);
}

// A pad plays the body with the same option: its left stick walks past the dead zone, and with
// sprint and crouch toggled a tap of its buttons turns them on and the next tap off.
TEST_F(PlaygroundTest, APadWalksPastTheDeadZoneAndItsTapsToggleSprintAndCrouch) {
    ToggledSprintAndCrouch toggled;
    auto stick = [&](Vector2 v) { Gamepad::State(world()).leftStick = v; };
    stick({0.1f, 0.15f});
    Step(10);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle) << "a stick resting off centre walks nowhere";
    TapKey(KeyCode::PadEast);
    Step(20);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::crouching) << "crouched after East is let go";
    TapKey(KeyCode::PadRightStick);
    Step(2);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle) << "the other crouch button stands up";
    stick({0.0f, 1.0f});
    Step(5);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking);
    TapKey(KeyCode::PadLeftStick);
    Step(30);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running) << "sprinting with the stick click up";
    TapKey(KeyCode::PadLeftShoulder);
    Step(2);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking) << "the shoulder taps the sprint off";
    stick({0.0f, 0.0f});
}
