// The player's step and jump sounds (through the Playground's sound component and one-shot
// sound objects) and the body model's animation (a small rig with a two-layer controller).
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraRig.h"
#include "tests/player/PlayerFixture.h"
#include "utilities/DestroyAfterXSeconds.h"

using namespace engine;
using playertest::PlaygroundTest;

namespace {

// Works on the sound component that the Playground's movement component refers to, so the settings
// changed here are the ones real jumps use.
class SoundsTest : public PlaygroundTest {
protected:
    void SetUp() override {
        PlaygroundTest::SetUp();
        sounds = Movement()->playerSoundsManager.Get();
        // A fatal failure during set-up keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(sounds, nullptr);
        // The random clip test expects to hear both Step1 and Step2.
        ASSERT_EQ(sounds->stepClips.size(), 2u);
    }
    // Finds played sounds by the name of their objects. The result is a snapshot: its pointers are
    // dead once those objects are destroyed, so the tests search again after each change.
    std::vector<AudioSource*> Named(const std::string& name) const {
        std::vector<AudioSource*> out;
        for (AudioSource* s : World::Current().FindObjectsOfType<AudioSource>())
            if (s->gameObject()->Name() == name) out.push_back(s);
        return out;
    }
    PlayerSoundsManager* sounds = nullptr;
};

}  // namespace

TEST_F(SoundsTest, AStepPlaysARandomClipAtAVariedPitchAndGoesAwayAfterIt) {
    // The shift applies both ways around a pitch of 1, which gives the range 0.8 to 1.2 checked
    // below.
    sounds->stepsPitchShift = 0.2f;
    sounds->shoudAddDistortionFilter = true;
    sounds->distortionForDistortionFilter = 0.3f;
    sounds->invokeStepShakeOnStep = true;
    // The shake travels from an impulse source to a listener, so both must exist. The listener is
    // checked at rest first, to tie the later movement to the steps.
    sounds->shakeSource = GameObject::Create("Shake")->AddComponent<ImpulseSource>();
    auto* listener = GameObject::Create("Listener")->AddComponent<ImpulseListener>();
    EXPECT_EQ(listener->Displacement(), Vector3(0.0f));
    // No frame runs between the calls, so all 20 sound objects exist together and none has
    // expired. If both clips are equally likely, the chance of hearing only one is 2 in 2^20,
    // about one in 500,000.
    for (int i = 0; i < 20; ++i) sounds->PlayStepSound();
    EXPECT_GT(glm::length(listener->Displacement()), 0.0f);  // each step shakes the view
    std::vector<AudioSource*> steps = Named("StepSound");
    ASSERT_EQ(steps.size(), 20u);
    std::set<std::string> clips;
    float longest = 0.0f;
    for (AudioSource* s : steps) {
        // The clips may differ in length; the longest one decides how long to wait at the end.
        longest = std::max(longest, s->clip->length());
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->volume, sounds->stepsSource->volume);
        EXPECT_GE(s->pitch, 0.8f);
        EXPECT_LE(s->pitch, 1.2f);
        EXPECT_TRUE(s->clip->Name() == "Step1" || s->clip->Name() == "Step2");
        clips.insert(s->clip->Name());
        EXPECT_EQ(s->transform()->Position(), Body()->transform()->Position());
        // By default the sound stays in the world where the step fell instead of moving with the
        // player.
        EXPECT_EQ(s->transform()->Parent(), nullptr);
        ASSERT_NE(s->gameObject()->GetComponent<AudioDistortionFilter>(), nullptr);
        EXPECT_FLOAT_EQ(s->gameObject()->GetComponent<AudioDistortionFilter>()->distortionLevel, 0.3f);
        // The object outlives its clip by 1.75 seconds.
        EXPECT_NEAR(s->gameObject()->GetComponent<DestroyAfterXSeconds>()->timeToDestroyObject,
                    s->clip->length() + 1.75f, 1e-5f);
    }
    EXPECT_EQ(clips.size(), 2u);
    // Turns the lifetime into frames of 0.02 s. A clip of 1 s would give 2.75 / 0.02 = 137.5, cut
    // to 137, plus 3 for the rounding and the removal itself: 140 frames, or 2.8 s.
    Step(static_cast<int>((longest + 1.75f) / 0.02f) + 3);
    EXPECT_TRUE(Named("StepSound").empty());
}

TEST_F(SoundsTest, GroundAndAirDecideTheStep) {
    // On cement: the cement clips at the cement volume and spatial blend, parented when asked.
    Movement()->currentGroundTag = "Cement";
    sounds->cementSpatialBlend = 0.5f;
    // With this on, the sound becomes a child of the body at local zero and so moves along with
    // it.
    sounds->changeParentToPositionAndZeroLocal = true;
    sounds->PlayStepSound();
    std::vector<AudioSource*> steps = Named("StepSound");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->clip->Name(), "CementStep1");
    EXPECT_FLOAT_EQ(steps[0]->volume, sounds->cementVolume);
    EXPECT_FLOAT_EQ(steps[0]->spatialBlend, 0.5f);
    EXPECT_EQ(steps[0]->transform()->Parent(), Body()->transform());
    EXPECT_EQ(steps[0]->transform()->LocalPosition(), Vector3(0.0f));
    // Removed at once, since no frames run here to expire it and the next search must find just
    // the new sound.
    Object::DestroyImmediate(steps[0]->gameObject());
    // Cement without cement clips: the ordinary clips at the source's volume.
    sounds->cementStepClips.clear();
    sounds->PlayStepSound();
    steps = Named("StepSound");
    ASSERT_EQ(steps.size(), 1u);
    // Which ordinary clip plays is random, so the check only rules out the cement one.
    EXPECT_NE(steps[0]->clip->Name(), "CementStep1");
    EXPECT_FLOAT_EQ(steps[0]->volume, sounds->stepsSource->volume);
    EXPECT_FLOAT_EQ(steps[0]->spatialBlend, sounds->stepsSource->spatialBlend);
    Object::DestroyImmediate(steps[0]->gameObject());
    // Airborne: silent; with no movement component at all (a ladder rig): steps always play.
    Movement()->grounded = false;
    // Called with no frame in between, so the movement component cannot work out the grounded flag
    // again.
    sounds->PlayStepSound();
    EXPECT_TRUE(Named("StepSound").empty());
    // Without the component there is no grounded flag to consult, so the silence of the line above
    // must not carry over.
    Object::DestroyImmediate(Movement());
    sounds->PlayStepSound();
    EXPECT_EQ(Named("StepSound").size(), 1u);
}

TEST_F(SoundsTest, JumpsSoundAndTheSwitchSilencesEverythingForGood) {
    Hold(KeyCode::Space, true);
    // One frame with the key held is enough to start the jump and its sound.
    Step();
    std::vector<AudioSource*> jumps = Named("JumpSound");
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_TRUE(jumps[0]->isPlaying());
    EXPECT_EQ(jumps[0]->clip->Name(), "Jump1");
    EXPECT_FLOAT_EQ(jumps[0]->volume, sounds->jumpVolume);
    EXPECT_FLOAT_EQ(jumps[0]->spatialBlend, sounds->jumpSpatialBlend);
    // The pitch may vary by 0.05 either way; the extra millionth absorbs float rounding.
    EXPECT_NEAR(jumps[0]->pitch, 1.0f, 0.05f + 1e-6f);
    // A jump sound lasts 1.5 seconds past its clip, a little less than a step sound.
    EXPECT_NEAR(jumps[0]->gameObject()->GetComponent<DestroyAfterXSeconds>()->timeToDestroyObject,
                jumps[0]->clip->length() + 1.5f, 1e-5f);
    Hold(KeyCode::Space, false);
    Object::DestroyImmediate(jumps[0]->gameObject());
    // The player has to land again, or the second jump below would be silent merely because it
    // never started.
    Settle();

    // Wired as an event list would call it, by name.
    ASSERT_TRUE(World::InvokeMethod(*sounds, "MakeItStopProducingAnySounds"));
    EXPECT_TRUE(sounds->stopSoundsComplitly);
    // Direct calls come first, then a real key press over 30 frames, so both ways to a sound are
    // shown to be closed.
    sounds->PlayStepSound();
    sounds->PlayJumpSound();
    Hold(KeyCode::Space, true);
    Step(30);
    EXPECT_TRUE(Named("StepSound").empty());
    EXPECT_TRUE(Named("JumpSound").empty());
    EXPECT_TRUE(sounds->stopSoundsComplitly);
    EXPECT_TRUE(tw.Errors().empty());
}

namespace {

// A camera, a player rig with the body model under it (model -> first child "Mesh"), a body
// animator and a shadow animator sharing one controller, and a movement component (disabled,
// its state set by hand).
class VisualsTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        // Both animators share this controller. Its state names must equal the strings the visuals
        // component asks for.
        auto* controller = AnimatorController::Create("body");
        AnimatorLayer base;
        base.name = "Base";
        base.defaultState = "PlayerIdle";
        for (const char* s : {"PlayerIdle", "PlayerWalking", "PlayerRunning", "PlayerCrouching", "PlayerCrouchingIdle"})
            base.states.push_back({s, {}, 1.0f, {}});
        AnimatorLayer actions;
        actions.name = "Actions";
        actions.defaultState = "Empty";
        for (const char* s : {"Empty", "PlayerInteract", "PlayerGrab"}) actions.states.push_back({s, {}, 1.0f, {}});
        // The order sets the layer numbers used by the tests: 0 for movement, 1 for actions.
        controller->layers = {base, actions};

        cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(1.0f, 1.6f, 2.0f));
        // The camera has both pitch and yaw, so the test can tell a model that takes only the yaw
        // from one that copies the full rotation.
        cam->transform()->SetEulerAngles(Vector3(30.0f, 70.0f, 0.0f));
        rig = GameObject::Create("Rig");
        model = GameObject::Create("Body Model");
        model->transform()->SetParent(rig->transform(), false);
        // An offset that the component must clear; starting at zero would prove nothing.
        model->transform()->SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
        mesh = GameObject::Create("Mesh");
        mesh->transform()->SetParent(model->transform(), false);
        shadow = GameObject::Create("Shadow")->AddComponent<Animator>();
        shadow->runtimeAnimatorController = controller;
        GameObject* mover = GameObject::Create("Mover");
        movement = mover->AddComponent<PlayerMovementManagerFirstPerson>();
        // Left enabled, the component could overwrite the state that the tests set.
        movement->SetEnabled(false);
        animator = model->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        visuals = model->AddComponent<PlayerVisualsController>();
        // The component is enabled as soon as it is added, before these references are set, but
        // they must be in place by the first frame.
        visuals->animator = animator;
        visuals->shadowsAnimator = shadow;
        visuals->playerMovement = movement;
        Set(MovementState::idle, false);
    }
    // Sets the state and the pressed flag together, because the animation depends on both:
    // crouching has one animation for moving and another for standing.
    void Set(MovementState state, bool moving) {
        movement->currentMovementState = state;
        movement->isPressingMoveButton = moving;
    }
    // The state a layer plays or is blending to.
    std::string Playing(Animator* a, int layer = 0) const {
        return (a->IsInTransition(layer) ? a->GetNextAnimatorStateInfo(layer) : a->GetCurrentAnimatorStateInfo(layer))
            .name;
    }

    GameObject *cam, *rig, *model, *mesh;
    Animator *animator, *shadow;
    PlayerMovementManagerFirstPerson* movement;
    PlayerVisualsController* visuals;
};

}  // namespace

TEST_F(VisualsTest, TheModelHangsUnderTheCameraTurningWithItsYawAndDiesWithTheRig) {
    EXPECT_EQ(model->transform()->LocalPosition(), Vector3(0.0f));  // zeroed when enabled
    Step();
    // The rig is remembered before the model leaves it, since the parent link is lost afterwards.
    EXPECT_EQ(visuals->oldParentPlayer.Get(), rig);
    EXPECT_EQ(model->transform()->Parent(), cam->transform());
    EXPECT_LT(glm::length(model->transform()->Position() - cam->transform()->Position()), 1e-5f);
    Vector3 e = model->transform()->EulerAngles();
    // These are world angles: the camera's 30 degrees of pitch are cancelled and its 70 degrees of
    // yaw remain.
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 70.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_EQ(PlayerVisualsController::Instance(), visuals);
    // This reference turns false when the object is destroyed, which a plain pointer could not
    // show.
    Ref<GameObject> alive(model);
    // The model is no longer a child of the rig, so destroying the rig does not take it along. The
    // component has to notice the loss and remove the model itself, hence the two frames.
    Object::Destroy(rig);
    Step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(PlayerVisualsController::Instance(), nullptr);
}

TEST_F(VisualsTest, TheMovementStatePicksTheStateOnBothBodies) {
    const struct {
        MovementState state;
        bool moving;
        const char* anim;
        // Expected local height of the mesh: crouching lifts it by 0.5 and other states put it
        // back.
        float meshY;
    } cases[] = {
        {MovementState::crouching, false, "PlayerCrouchingIdle", 0.5f},
        {MovementState::crouching, true, "PlayerCrouching", 0.5f},
        {MovementState::walking, true, "PlayerWalking", 0.0f},
        {MovementState::running, true, "PlayerRunning", 0.0f},
        {MovementState::running, false, "PlayerIdle", 0.0f},
    };
    // The rows run in order on the same rig, so the walking row also checks that the mesh returns
    // from 0.5 to 0.
    for (const auto& c : cases) {
        Set(c.state, c.moving);
        // 20 frames of 0.02 s make 0.4 s.
        Step(20);  // past the 0.25 s blend
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.anim);
        EXPECT_EQ(shadow->GetCurrentAnimatorStateInfo(0).name, c.anim);
        EXPECT_FALSE(animator->IsInTransition(0));
        EXPECT_EQ(mesh->transform()->LocalPosition(), Vector3(0.0f, c.meshY, 0.0f)) << c.anim;
    }
    // Moving while "idle" has no animation: logged, nothing changes.
    Set(MovementState::idle, true);
    Step();
    // Idle is left over from the last row of the table, which shows that the request for a missing
    // animation kept the old one.
    EXPECT_EQ(Playing(animator), "PlayerIdle");
    EXPECT_EQ(tw.Log().Messages(LogLevel::Log).back(), "No animation state, THIS SHOUD NOT HAPPEN");
}

TEST_F(VisualsTest, ChangesBlendAndOnlyForcedOnesCutIn) {
    Step();
    // The arguments are the state, the layer and whether to force the change. Each request goes to
    // the body and its shadow alike.
    visuals->ChangeAnimationTo("PlayerWalking", 0, false);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(shadow->IsInTransition(0));
    EXPECT_EQ(Playing(animator), "PlayerWalking");
    // A transition runs: an unforced request waits, a forced one takes over.
    visuals->ChangeAnimationTo("PlayerRunning", 0, false);
    EXPECT_EQ(Playing(animator), "PlayerWalking");
    // Actions play on layer 1, so the blend still running on layer 0 does not hold them up.
    visuals->PlayInteractAnimation();
    EXPECT_EQ(Playing(animator, 1), "PlayerInteract");
    EXPECT_EQ(Playing(shadow, 1), "PlayerInteract");
    // An empty state name is ignored even when forced; the action goes on.
    visuals->ChangeAnimationTo("", 1, true);  // nothing
    EXPECT_EQ(Playing(animator, 1), "PlayerInteract");
    // The blend finishes and the action then stays: the movement requests made each frame do not
    // reset layer 1.
    Step(20);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "PlayerInteract");
    visuals->PlayGrabAnimation();
    EXPECT_EQ(Playing(animator, 1), "PlayerGrab");
}

TEST_F(VisualsTest, AStoppedAnimatorEntersTheStateAtOnce) {
    Step();
    // At speed 0 a blend would make no progress, so the state has to be entered directly.
    animator->speed = 0.0f;
    visuals->ChangeAnimationTo("PlayerRunning", 0, false);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "PlayerRunning");
    EXPECT_FALSE(animator->IsInTransition(0));
    // The shadow still runs at its normal speed, yet it cuts as well: the body's animator decides
    // for both, which keeps them in step.
    EXPECT_EQ(shadow->GetCurrentAnimatorStateInfo(0).name, "PlayerRunning");
    // Running again, requests blend as usual.
    animator->speed = 1.0f;
    visuals->ChangeAnimationTo("PlayerWalking", 0, false);
    // No frame has run since the speed was restored, so the choice between cutting and blending is
    // made anew at each request.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Playing(animator), "PlayerWalking");
    EXPECT_EQ(Playing(shadow), "PlayerWalking");
}
