// The Playground played through the player rig template: a door that closes and one that
// stays open, the screwdriver-only panel before and after taking the screwdriver, the ladder up
// to the platform, and the drop into the pit that shows the death screen.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/data/EventList.h"
#include "engine/graphics/Graphics.h"
#include "tests/player/PlayerFixture.h"

using namespace engine;
using playertest::PlaygroundTest;

namespace {

class PlaygroundTourTest : public PlaygroundTest {
protected:
    // Stands at `feet` looking along the yaw with the given pitch (positive looks down).
    void Look(Vector3 feet, float yaw, float pitch) {
        Teleport(feet);
        Camera()->xRotation = pitch;
        Camera()->yRotation = yaw;
        Step(20);  // the holder eases to the view
    }
    void Tap() {
        Hold(KeyCode::E, true);
        Step();
        Hold(KeyCode::E, false);
        Step();
    }
    InteractableObject* Target() const {
        auto* hands = PlayerInteractionsManager::Instance();
        return hands ? hands->interactableBeingLokedAt.Get() : nullptr;
    }
    InteracteableDoorScript* Door(const char* name) const {
        return GameObject::Find(name)->GetComponentInChildren<InteracteableDoorScript>();
    }
};

}  // namespace

TEST_F(PlaygroundTourTest, DoorsOpenAndTheStuckOneStaysOpen) {
    Look({-4.4f, 0.02f, 6.6f}, 0, 0);
    ASSERT_NE(Target(), nullptr);
    EXPECT_EQ(Target()->gameObject()->Name(), "Panel");
    InteracteableDoorScript* door = Door("Door");
    Tap();
    EXPECT_TRUE(door->isOpen);
    // Swung open, the panel is out of the way: close it from beside it.
    Step(30);
    Look({-6.5f, 0.02f, 8.6f}, 90, 0);
    ASSERT_NE(Target(), nullptr);
    Tap();
    EXPECT_FALSE(door->isOpen);

    Look({-1.4f, 0.02f, 6.6f}, 0, 0);
    InteracteableDoorScript* stuck = Door("Stuck Door");
    Tap();
    Step(30);
    Tap();
    EXPECT_TRUE(stuck->isOpen);
}

TEST_F(PlaygroundTourTest, ThePanelNeedsTheScrewdriverFromTheTable) {
    GameObject* light = nullptr;
    for (Light* l : World::Current().FindObjectsOfType<Light>(true))
        if (l->gameObject()->Name() == "Fuse Panel Light") light = l->gameObject();
    ASSERT_NE(light, nullptr);
    Look({1.5f, 0.02f, 8.6f}, 0, 0);
    ASSERT_NE(Target(), nullptr);
    Tap();
    EXPECT_FALSE(light->activeSelf());

    Look({4, 0.02f, 6.1f}, 0, 40);
    ASSERT_NE(Target(), nullptr);
    EXPECT_EQ(Target()->gameObject()->Name(), "Screwdriver");
    Tap();
    auto* hands = PlayerInteractionsManager::Instance();
    EXPECT_TRUE(hands->hasScrewdriver);
    EXPECT_FALSE(GameObject::Find("Screwdriver"));  // taken off the table
    EXPECT_TRUE(hands->screwdriverInHand->activeSelf());

    Look({1.5f, 0.02f, 8.6f}, 0, 0);
    Tap();
    EXPECT_TRUE(light->activeSelf());
}

TEST_F(PlaygroundTourTest, TheLadderLeadsUpToThePlatform) {
    Look({-12, 0.02f, 8.6f}, 0, 0);
    ASSERT_NE(Target(), nullptr);
    Tap();
    auto* climber = World::Current().FindObjectOfType<PlayerLadderMovementManager>(true);
    ASSERT_NE(climber, nullptr);
    Step(50);
    EXPECT_FALSE(Body()->activeSelf());
    EXPECT_FALSE(climber->gameObject()->activeSelf());
    Step(110);  // 3.2 s after the press
    EXPECT_TRUE(climber->gameObject()->activeSelf());
    Hold(KeyCode::W, true);
    for (int i = 0; i < 400 && !Body()->activeSelf(); ++i) Step();
    Hold(KeyCode::W, false);
    ASSERT_TRUE(Body()->activeSelf()) << "climbing never reached the top";
    EXPECT_FALSE(climber->gameObject()->activeSelf());
    Settle();
    EXPECT_NEAR(Body()->transform()->Position().y, 3.0f, 0.1f);  // standing on the platform
    EXPECT_TRUE(Movement()->grounded);
}

TEST_F(PlaygroundTourTest, TheDropIntoThePitShowsTheDeathScreen) {
    GameObject* screen = GameObject::Find("Player")->transform()->Find("Death Screen")->gameObject();
    EXPECT_FALSE(screen->activeSelf());
    Body()->transform()->SetPosition({13, 0.5f, -13});
    Step(100);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_LT(Body()->transform()->Position().y, -3.0f);
}

TEST_F(PlaygroundTourTest, WalkingStepsSoundFromTheBodysClipsByGround) {
    auto steps = [] {
        std::vector<std::string> clips;
        for (AudioSource* s : World::Current().FindObjectsOfType<AudioSource>())
            if (s->gameObject()->Name() == "StepSound" && s->clip) clips.push_back(s->clip->Name());
        return clips;
    };
    Look({0, 0.02f, -5}, 0, 0);
    ASSERT_TRUE(steps().empty());
    Hold(KeyCode::W, true);
    Step(100);  // two seconds of the walking clip: two steps a cycle
    Hold(KeyCode::W, false);
    std::vector<std::string> onGrass = steps();
    EXPECT_GE(onGrass.size(), 3u);
    for (const std::string& clip : onGrass) EXPECT_TRUE(clip == "Step1" || clip == "Step2") << clip;
    Step(200);  // the sounds go away after their clips
    ASSERT_TRUE(steps().empty());
    Look({8, 1.2f, 6.5f}, 0, 0);  // up the ramp, tagged "Cement"
    ASSERT_EQ(Movement()->currentGroundTag, "Cement");
    Hold(KeyCode::W, true);
    Step(45);
    Hold(KeyCode::W, false);
    EXPECT_GT(Body()->transform()->Position().z, 8.0f);  // still on the ramp
    std::vector<std::string> onCement = steps();
    ASSERT_FALSE(onCement.empty());
    for (const std::string& clip : onCement) EXPECT_EQ(clip, "CementStep1");
}

TEST_F(PlaygroundTourTest, EventListsPlayBodyStatesByNameWithTheirLayerAndForce) {
    PlayerVisualsController* visuals = PlayerVisualsController::Instance();
    ASSERT_NE(visuals, nullptr);
    EventList list;
    PersistentCall call;
    call.target = visuals;
    call.typeName = "PlayerVisualsController";
    call.methodName = "ChangeAnimationTo";
    call.mode = PersistentCallMode::Arguments;
    call.arguments = {Value(std::string("PlayerGrab")), Value(1), Value(true)};
    list.calls = {call};
    list.Invoke();
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors()[0];
    Animator* body = visuals->animator.Get();
    EXPECT_EQ((body->IsInTransition(1) ? body->GetNextAnimatorStateInfo(1) : body->GetCurrentAnimatorStateInfo(1)).name,
              "PlayerGrab");
}
