/*
 * Boots small scenes and drives the introduction skip, the scene-entry fade and the move to the
 * next scene through input and stepped frames, then checks flags, opacity and the active scene.
 * Scene contents go into the build table before booting, because booting loads the scene at index
 * 0. Wait turns seconds into frames of 0.02 s, so time limits are tested a few frames to either
 * side.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/world/WorldFixture.h"
#include "world/DoIFYouAlreadyPassedCinematicOnce.h"
#include "world/FromIntroToNextSceneManager.h"
#include "world/OnEnterSceneBlackOutManager.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class SceneFlowTest : public WorldScriptTest {};

struct SkipCase {
    const char* name;
    bool watchedBefore;
    float holdSeconds;
    bool skips;
};

// Both hold times are tested from below and above: 4 s on a first viewing, 1 s once the cinematic
// has been watched. At 0.02 s a frame, 3.9 s is 195 frames and 4.1 s is 205, five either side of
// the 200 that make 4 s.
TEST_F(SceneFlowTest, SkippingTheIntroductionNeedsAnUnbrokenHoldOfTheHoldTime) {
    const SkipCase cases[] = {
        {"first viewing, held 3.9 s", false, 3.9f, false},
        {"first viewing, held 4.1 s", false, 4.1f, true},
        {"watched before, held 0.9 s", true, 0.9f, false},
        {"watched before, held 1.1 s", true, 1.1f, true},
    };
    BootScenes({"Intro"});
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the component exists, because its own flag and hold time are expected to
        // follow the save after the first Step.
        Save().passedCinematicOnce = c.watchedBefore;
        GameObject* skipObject = Make("Skip");
        skipObject->SetActive(false);
        auto* skip = Make("Skipper")->AddComponent<DoIFYouAlreadyPassedCinematicOnce>();
        skip->objectToTurnOnIfSkipedCinematic = skipObject;
        int startEvents = 0;
        skip->doOnStartIfPassedCinematicOnce.AddListener([&] { ++startEvents; });
        Step();
        EXPECT_EQ(skip->passedCinematicOnce, c.watchedBefore);
        EXPECT_EQ(startEvents, c.watchedBefore ? 1 : 0);
        EXPECT_FLOAT_EQ(skip->timeToPressSpaceToSkip, c.watchedBefore ? 1.0f : 4.0f);

        Hold(KeyCode::Space, true);
        Wait(c.holdSeconds);
        Hold(KeyCode::Space, false);
        Wait(5.0f);  // letting go cancels a pending skip for good
        EXPECT_EQ(skipObject->activeSelf(), c.skips);
        Object::Destroy(skip->gameObject());
        Step();
    }
}

TEST_F(SceneFlowTest, TappingSpaceRepeatedlyNeverSkips) {
    BootScenes({"Intro"});
    Save().passedCinematicOnce = true;
    GameObject* skipObject = Make("Skip");
    skipObject->SetActive(false);
    Make("Skipper")->AddComponent<DoIFYouAlreadyPassedCinematicOnce>()->objectToTurnOnIfSkipedCinematic = skipObject;
    Step();
    // Ten presses of 0.6 s add up to 6 s, far past the 1 s limit, but no single press reaches it.
    // A timer that kept its value across releases would fail here.
    for (int tap = 0; tap < 10; ++tap) {
        Hold(KeyCode::Space, true);
        Wait(0.6f);
        Hold(KeyCode::Space, false);
        Wait(0.2f);
    }
    Wait(2.0f);
    EXPECT_FALSE(skipObject->activeSelf());
}

TEST_F(SceneFlowTest, SceneEntryFadeIsClearAfterItsWaitAndFadeThenRemovesItself) {
    build["Level"] = [](Scene& scene) {
        GameObject* black = GameObject::Create("BlackOut", &scene);
        auto* fade = black->AddComponent<OnEnterSceneBlackOutManager>();
        fade->blackOutGroup = black->AddComponent<CanvasGroup>();
        fade->blackOutGroup->alpha = 0.3f;  // the start opacity replaces whatever the scene had
    };
    BootScenes({"Level"});
    GameObject* black = GameObject::Find("BlackOut");
    ASSERT_NE(black, nullptr);
    Ref<CanvasGroup> group = black->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Wait(0.24f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // still waiting
    Wait(0.5f);
    // Opacity 1 at 0.24 s and about 0.5 at 0.74 s mean a fall of one unit per second; 0.03 allows
    // a frame and a half of drift.
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
    Wait(0.48f);  // 1.22 s in
    EXPECT_TRUE(group);
    EXPECT_GT(group->alpha, 0.0f);
    Wait(0.06f);
    EXPECT_FALSE(group);
}

TEST_F(SceneFlowTest, NegativeSpeedFadesInAndStopsAtTheTarget) {
    BootScenes({"Level"});
    GameObject* black = Make("FadeIn");
    auto* group = black->AddComponent<CanvasGroup>();
    auto* fade = black->AddComponent<OnEnterSceneBlackOutManager>();
    // Fields set after creation, as a scene would have set them before it: start over by hand.
    fade->blackOutGroup = group;
    group->alpha = 0.0f;
    fade->blackOutSpeed = -1.0f;
    fade->shoudHaveTargetAlpha = true;
    fade->targetAlpha = 0.6f;
    fade->StartDeblaking();
    Wait(2.0f);
    // Two seconds leave ample time to rise from 0 to 0.6, so the exact match shows that the fade
    // ends on the target and does not overshoot by part of a frame.
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
    EXPECT_FALSE(black->IsDestroyed());
}

TEST_F(SceneFlowTest, IntroductionGoesOnToTheNextSceneInBuildOrder) {
    build["Intro"] = [](Scene& scene) {
        GameObject::Create("Flow", &scene)->AddComponent<FromIntroToNextSceneManager>();
    };
    build["Forest"] = build["Intro"];
    BootScenes({"Intro", "Forest"});
    GameObject::Find("Flow")->GetComponent<FromIntroToNextSceneManager>()->GoToNextScene();
    Step();
    EXPECT_EQ(ActiveSceneName(), "Forest");
    // Looked up again because the first Flow belonged to the scene that was just left.
    GameObject::Find("Flow")->GetComponent<FromIntroToNextSceneManager>()->GoToNextScene();
    Step();
    EXPECT_EQ(ActiveSceneName(), "Forest");  // the last scene has nothing after it
    EXPECT_FALSE(tw.Errors().empty());
}

}  // namespace
