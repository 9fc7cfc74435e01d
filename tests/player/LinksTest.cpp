// What the movement reaches beyond the body: the stamina store and the sound component, the
// objects it switches with itself, its Instance, and the repeatability of a played sequence.
#include <gtest/gtest.h>

#include "tests/player/PlayerFixture.h"

using namespace engine;
using playertest::PlaygroundTest;

using LinkTest = PlaygroundTest;

TEST_F(LinkTest, SprintingDrawsOnTheStaminaStoreAndWalksWhenItIsEmpty) {
    StaminaManager* store = StaminaManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->gameObject(), GameObject::Find("Player"));  // on the rig, shared by both bodies
    // Sprint held while standing still drains nothing.
    Hold(KeyCode::LeftShift, true);
    Step(10);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::idle);
    EXPECT_FLOAT_EQ(store->currentStaminaLeft, 10.0f);
    Hold(KeyCode::W, true);
    Step(11);  // "Move" arrives one frame late: 10 sprinting frames of 0.02 s at 1 per second
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running);
    EXPECT_NEAR(store->currentStaminaLeft, 9.8f, 1e-4f);
    store->currentStaminaLeft = 0.0f;
    Step(30);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking);
    EXPECT_FLOAT_EQ(Movement()->currentTargetMovementSpeed, 5.0f);
    EXPECT_NEAR(HorizontalSpeed(), 5.0f, 1e-3f);
    EXPECT_EQ(store->currentStaminaLeft, 0.0f);  // still inside the pause before refilling
    // A store that does not limit sprinting is not asked.
    Movement()->isRunningEnabled = false;
    Step(30);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running);
    EXPECT_NEAR(HorizontalSpeed(), 9.0f, 0.05f);
    EXPECT_EQ(store->currentStaminaLeft, 0.0f);
}

TEST_F(LinkTest, WithoutAStoreSprintingIsUnlimitedAndJumpsAskForTheirSound) {
    Object::DestroyImmediate(StaminaManager::Instance());
    ASSERT_EQ(StaminaManager::Instance(), nullptr);
    Hold(KeyCode::W, true);
    Hold(KeyCode::LeftShift, true);
    Step(100);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running);
    ASSERT_TRUE(Movement()->playerSoundsManager);
    ASSERT_EQ(GameObject::Find("JumpSound"), nullptr);
    Hold(KeyCode::Space, true);
    Step();
    EXPECT_NE(GameObject::Find("JumpSound"), nullptr);
    EXPECT_TRUE(tw.Errors().empty()) << tw.Errors()[0];
}

TEST_F(LinkTest, TheObjectsItSwitchesFollowItsLifecycle) {
    GameObject* a = GameObject::Create("Arms");
    GameObject* b = GameObject::Create("Shadow");
    a->SetActive(false);
    Movement()->thingsToTurnOffOnDisableAndDestroyedOnDestroyed = {a, b};
    Movement()->SetEnabled(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    Object::Destroy(b);
    Step();
    Movement()->SetEnabled(true);  // a destroyed entry is passed over
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(PlayerMovementManagerFirstPerson::Instance(), Movement());
    Ref<GameObject> arms(a);
    Object::Destroy(Body());
    Step(2);  // the body goes at the end of the frame, what it destroys at the end of the next
    EXPECT_FALSE(arms);
    EXPECT_EQ(PlayerMovementManagerFirstPerson::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("CameraHolder"), nullptr);  // the camera took its holder along
}

namespace {
std::uint64_t PlayScript() {
    struct Run : PlaygroundTest {
        void TestBody() override {}
        std::uint64_t Go() {
            SetUp();
            const struct {
                int frames;
                std::vector<KeyCode> keys;
                Vector2 drag;
            } script[] = {{40, {KeyCode::W}, {60, 0}},
                          {30, {KeyCode::W, KeyCode::LeftShift}, {0, -20}},
                          {20, {KeyCode::D, KeyCode::Space}, {-30, 10}},
                          {30, {KeyCode::LeftControl, KeyCode::A}, {0, 0}},
                          {40, {}, {5, 5}}};
            for (const auto& part : script) {
                ReleaseAll();
                for (KeyCode k : part.keys) Hold(k, true);
                for (int i = 0; i < part.frames; ++i) {
                    Drag(part.drag);
                    Step();
                }
            }
            return playertest::PoseHash(Body()->transform(), Rb(), Holder());
        }
    };
    Run run;
    return run.Go();
}
}  // namespace

TEST(PlayerDeterminism, TheSameInputsGiveTheSamePose) {
    std::uint64_t first = PlayScript();
    std::uint64_t second = PlayScript();
    EXPECT_EQ(first, second);
}
