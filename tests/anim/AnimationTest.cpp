/*
 * Advances small scenes frame by frame and checks what playback does to them: the pose of an
 * object, the state the animator reports, the events that fire and the lines that are logged. The
 * animator tests share the rig from MakeRig, pick a state by name and read the results between
 * calls of Step, which takes a frame count and the seconds per frame. Two event tests replace the
 * world's method invoker and must reset it before their locals go away. The last test loads its
 * clips and controllers from files and calls a registered method instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

// A clip that moves the child "Body" up from `from` to `to` over one second.
AnimationClip* Rise(const char* name, float from, float to, bool loop) {
    auto* clip = AnimationClip::Create(name);
    clip->length = 1.0f;
    clip->loop = loop;
    clip->SetCurve("Body", CurveProperty::PositionY, AnimationCurve({{0, from}, {1, to}}));
    return clip;
}

// Plain pointers to what a test reads or drives; the rig itself frees nothing. The body member is
// the child's transform, the one the clips move.
struct Rig {
    GameObject* root;
    Transform* body;
    Animator* animator;
};

// The child must be called "Body" and sit under the animator's object, because the clips find it
// by that path. The states keep the order Idle, Walk, Jump, and the event tests reach Walk as
// states[1].
Rig MakeRig() {
    auto* controller = AnimatorController::Create("player");
    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";
    base.states.push_back({"Idle", Rise("idle", 0, 0, true), 1.0f, {}});
    base.states.push_back({"Walk", Rise("walk", 0, 1, true), 1.0f, {}});
    // Jump holds height 10 and Idle holds 0, so a blend of the two shows as a height in between.
    // Its only transition leads to Idle at exit time 1.0, the end of the one-second clip.
    base.states.push_back({"Jump", Rise("jump", 10, 10, false), 1.0f, {{"Idle", 0.0f, true, 1.0f}}});
    controller->layers.push_back(base);
    GameObject* root = GameObject::Create("Player");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Animator>();
    a->runtimeAnimatorController = controller;
    return {root, body->transform(), a};
}

}  // namespace

// The keys are given out of order, so the curve has to sort them by time. At 0.5 it is halfway
// from 0 to 10, and at 1.5 halfway back, both 5; times -1 and 3 take the value of the nearest end
// key.
TEST(AnimationCurveTest, InterpolatesLinearlyAndHoldsTheEnds) {
    AnimationCurve c({{1, 10}, {0, 0}, {2, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 0);
}

TEST_F(WorldTest, AnimatorPlaysStatesByNameAndReportsThem) {
    Rig r = MakeRig();
    // A frame of zero length lets the animator enter its default state without moving any clock.
    Step(1, 0.0f);
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    r.animator->Play("Walk");
    Step(25, 0.02f);  // half a second
    // 25 frames of 0.02 s make 0.5 s, and Walk rises from 0 to 1 in one second, so both the height
    // and the normalized time are 0.5.
    EXPECT_NEAR(r.body->LocalPosition().y, 0.5f, 1e-3f);
    AnimatorStateInfo info = r.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    // Playing the running state again does not restart it; an explicit time does.
    r.animator->Play("Walk");
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    r.animator->Play("Walk", 0, 0.0f);
    // No frame runs between Play and this check, so the restart must show in the reported state at
    // once.
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
    // Speed 0 holds the pose; a missing state warns and changes nothing.
    r.animator->speed = 0;
    Step(10);
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
    r.animator->Play("Fly");
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Warning, "Animator.GotoState: State could not be found: Fly"));
}

TEST_F(WorldTest, CrossFadeBlendsOverItsDurationAndExitTimeTransitionsFire) {
    Rig r = MakeRig();
    r.animator->Play("Jump");
    Step(1, 0.02f);
    EXPECT_NEAR(r.body->LocalPosition().y, 10.0f, 1e-4f);
    r.animator->CrossFadeInFixedTime("Idle", 0.5f);
    EXPECT_TRUE(r.animator->IsInTransition(0));
    Step(12, 0.02f);  // 0.24 s of 0.5 s
    // The fade is 0.24 / 0.5 = 48% done, so the height is about 10 * 0.52 = 5.2.
    EXPECT_GT(r.body->LocalPosition().y, 4.0f);
    EXPECT_LT(r.body->LocalPosition().y, 6.0f);
    EXPECT_TRUE(r.animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    // 26 frames make 0.52 s, just past the fade's 0.5 s. Jump has then run about 0.54 s, short of
    // its exit time, so it is the fade alone that leads to Idle.
    Step(14, 0.02f);
    EXPECT_FALSE(r.animator->IsInTransition(0));
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(r.body->LocalPosition().y, 0.0f, 1e-4f);

    // Jump's exit time (1.0) switches to Idle by itself.
    r.animator->Play("Jump", 0, 0.0f);
    // 49 frames reach 0.98 s, still before the exit time. Two more reach 1.02 s, which avoids a
    // check at exactly 1.00, where rounding could decide the result.
    Step(49, 0.02f);
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Step(2, 0.02f);
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(WorldTest, ClipEventsCallMethodsWhenPlaybackPassesThemAndPauseStopsEverything) {
    std::vector<std::string> calls;
    // The invoker returns true when it ran the method and false when the behaviour has none. Each
    // call is recorded with its frame number, so the test checks when an event fires as well as
    // that it does.
    World::SetMethodInvoker([&](Behaviour& b, std::string_view m) {
        if (!dynamic_cast<Animator*>(&b)) return false;  // only the animator "has" the method here
        calls.push_back(std::string(m) + "@" + std::to_string(Time::FrameCount()));
        return true;
    });
    Rig r = MakeRig();
    AnimatorController* controller = r.animator->runtimeAnimatorController;
    AnimationClip* steps = controller->layers[0].states[1].clip;  // Walk, looping, one second
    steps->events = {{0.25f, "PlayStepSound"}, {0.75f, "PlayStepSound"}};
    r.animator->Play("Walk");
    Step(50, 0.02f);
    // An event fires in the frame whose step passes its time: 12 frames reach 0.24 s and the 13th
    // 0.26 s, passing 0.25. Likewise frame 37 reaches 0.74 s and frame 38 passes 0.75.
    EXPECT_EQ(calls, (std::vector<std::string>{"PlayStepSound@13", "PlayStepSound@38"}));
    Time::SetTimeScale(0.0f);
    // Frames go on but scaled time stands still, so neither event may fire again.
    Step(50, 0.02f);
    EXPECT_EQ(calls.size(), 2u);
    Time::SetTimeScale(1.0f);
    steps->events.push_back({0.5f, "Unheard"});
    World::SetMethodInvoker([](Behaviour&, std::string_view) { return false; });
    // The loop has just completed one second, so 30 frames carry it to 0.6 s and past the new
    // event at 0.5. With the invoker refusing every call, that event must be logged as an error.
    Step(30, 0.02f);
    EXPECT_TRUE(
        tw.Log().Contains(LogLevel::Error, "'Player' AnimationEvent 'Unheard' on animation 'walk' has no receiver!"));
    World::SetMethodInvoker(nullptr);
}

TEST_F(WorldTest, AFailingClipEventIsLoggedAndTheNextEventOfTheFrameStillFires) {
    std::vector<std::string> calls;
    World::SetMethodInvoker([&](Behaviour& b, std::string_view m) {
        if (m == "Fail") throw std::runtime_error("no sound");
        calls.push_back(std::string(m));
        return true;
    });
    Rig r = MakeRig();
    // Both times lie between 0.24 s and 0.26 s, so the two events fall in the 13th frame, the
    // failing one first.
    r.animator->runtimeAnimatorController->layers[0].states[1].clip->events = {{0.25f, "Fail"}, {0.255f, "Step"}};
    r.animator->Play("Walk");
    Step(15, 0.02f);
    // The invoker holds a reference to the local list of calls, so it must be removed before the
    // test returns.
    World::SetMethodInvoker(nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"Step"});
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception),
              std::vector<std::string>{"AnimationEvent 'Fail' on 'Player' failed: no sound"});
}

TEST_F(WorldTest, SingleClipAnimationPlaysOnceAndStops) {
    GameObject* panel = GameObject::Create("Panel");
    auto* anim = panel->AddComponent<Animation>();
    auto* clip = AnimationClip::Create("comeOff");
    clip->length = 0.5f;
    clip->SetCurve("", CurveProperty::EulerX, AnimationCurve({{0, 0}, {0.5f, 90}}));
    anim->clip = clip;
    anim->playAutomatically = false;
    // With automatic play off, these frames must leave the animation stopped until Play is called.
    Step(5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play());
    // 13 frames make 0.26 s of the half-second clip; the next 13 bring it to 0.52 s, past the end.
    // The animation then stops but leaves the last pose, 90 degrees, in place.
    Step(13, 0.02f);
    EXPECT_TRUE(anim->isPlaying());
    Step(13, 0.02f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(panel->transform()->LocalEulerAngles().x, 90.0f, 0.1f);
}

namespace {
struct Body : Behaviour {
    std::vector<std::string> heard;
    // Joins the arguments into one string, so a single comparison checks their values and order:
    // "PlayerGrab", 1 and true give "PlayerGrab 1 forced".
    void Hang(std::string state, int layer, bool force) {
        heard.push_back(state + " " + std::to_string(layer) + (force ? " forced" : ""));
    }
};
}  // namespace

TEST(AnimationAssetsTest, ClipsAndControllersLoadFromFilesAndEventsPassTheirArguments) {
    namespace fs = std::filesystem;
    fs::path root = murel::test::TempDir("animation-assets");
    murel::test::WriteFile(root / "Resources/Animations/Wave.anim", R"({
        "length": 0.5, "loop": true,
        "bindings": [{"path": "Arm", "property": "EulerZ", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}}],
        "events": [{"time": 0.25, "functionName": "Hang", "arguments": ["PlayerGrab", 1, true]}]})");
    // A clip is named by its path below Resources, without the extension.
    murel::test::WriteFile(root / "Resources/Animations/Body.controller", R"({"layers": [
        {"name": "Base", "defaultState": "Wave", "states": [{"name": "Wave", "clip": {"asset": "Animations/Wave"}}]}]})");
    murel::test::WriteFile(root / "Resources/Animations/Broken.controller", R"({"layers": [
        {"name": "Base", "states": [{"name": "Gone", "clip": {"asset": "Animations/Missing"}}]}]})");
    {
        // The files must exist before this world opens them, and the inner block ends the world
        // before the folder is removed.
        murel::test::TestWorld tw(murel::test::AssetsAt(root));
        RegisterAnimationTypes();
        // The clip event finds Hang by its registered name, so the class must be registered before
        // playback.
        Reflect::Class<Body>("animtest.Body").Base<Behaviour>().Method("Hang", &Body::Hang);
        auto* controller = Resources::Load<AnimatorController>("Animations/Body");
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->layers.size(), 1u);
        const AnimatorState* wave = controller->FindState(0, "Wave");
        ASSERT_NE(wave, nullptr);
        ASSERT_TRUE(wave->clip);
        // Loading the same path again must give the same clip object, not a copy.
        EXPECT_EQ(wave->clip.Get(), Resources::Load<AnimationClip>("Animations/Wave"));
        EXPECT_FLOAT_EQ(wave->clip->length, 0.5f);

        GameObject* player = GameObject::Create("Player");
        GameObject* arm = GameObject::Create("Arm");
        arm->transform()->SetParent(player->transform());
        auto* body = player->AddComponent<Body>();
        player->AddComponent<Animator>()->runtimeAnimatorController = controller;
        // Ten frames of 0.05 s make exactly the clip's 0.5 s, so the loop wraps and the arm is
        // back at 0 degrees instead of 90.
        tw.Step(10, 0.05f);  // one pass of the loop: the event at 0.25 s fires once
        EXPECT_EQ(body->heard, (std::vector<std::string>{"PlayerGrab 1 forced"}));
        EXPECT_NEAR(arm->transform()->LocalEulerAngles().z, 0.0f, 1e-3f);  // back at the loop's start

        // A state naming a clip that is not there loads without one, and says so.
        auto* broken = Resources::Load<AnimatorController>("Animations/Broken");
        ASSERT_NE(broken, nullptr);
        ASSERT_EQ(broken->layers.size(), 1u);
        EXPECT_FALSE(broken->layers[0].states[0].clip);
        // The list is compared whole, so it also shows that loading and playing the good
        // controller logged no error.
        EXPECT_EQ(tw.Errors(),
                  (std::vector<std::string>{"Animations/Broken: the asset 'Animations/Missing' was not found"}));
    }
    fs::remove_all(root);
}
