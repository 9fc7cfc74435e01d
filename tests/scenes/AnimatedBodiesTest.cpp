// The animated bodies as the story's scenes place them: a crow's take-off beats its wings, and the
// chase's monster climbs, reaches for the player and screams, each clip moving the parts it names.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/scenes/GameWorldFixture.h"
#include "world/Ambient.h"
#include "world/MonsterInChaseManager.h"

using namespace engine;

namespace {

class AnimatedBodiesTest : public murel::test::GameWorldFixture {
protected:
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world_->Step(1.0f / 60.0f);
    }
    static Quaternion Turn(GameObject* root, const char* part) {
        Transform* t = root->transform()->Find(part);
        EXPECT_NE(t, nullptr) << part;
        return t ? t->LocalRotation() : Quaternion(1, 0, 0, 0);
    }
    static float Apart(const Quaternion& a, const Quaternion& b) { return 1.0f - std::abs(glm::dot(a, b)); }
};

TEST_F(AnimatedBodiesTest, ACrowTakingOffBeatsItsWings) {
    world_->LoadSceneNow(world_->BuildIndexOf("ForestScene"));
    auto crows = world_->FindObjectsOfType<CrowManager>();
    ASSERT_FALSE(crows.empty());
    GameObject* crow = crows.front()->gameObject();
    auto* animator = crow->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    Run(0.2f);
    Quaternion folded = Turn(crow, "Left Wing");
    animator->Play("root_TakeOff");
    Quaternion seen[3];
    for (auto& q : seen) {
        Run(0.09f);
        q = Turn(crow, "Left Wing");
    }
    EXPECT_GT(Apart(seen[0], folded), 0.05f);                                    // spread
    EXPECT_GT(Apart(seen[1], seen[0]) + Apart(seen[2], seen[1]), 0.01f);         // and beating
    EXPECT_GT(Apart(Turn(crow, "Right Wing"), Turn(crow, "Left Wing")), 0.01f);  // mirrored, not copied
}

TEST_F(AnimatedBodiesTest, TheChaseMonsterClimbsReachesAndScreams) {
    world_->LoadSceneNow(world_->BuildIndexOf("ChaseScene"));
    auto managers = world_->FindObjectsOfType<MonsterInChaseManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    GameObject* monster = managers.front()->gameObject();
    monster->SetActive(true);
    auto* animator = monster->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Run(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("MonsterClimb"));
    Quaternion right = Turn(monster, "Right Arm"), left = Turn(monster, "Left Arm");
    Run(0.6f);  // half a climbing cycle: the arms have swapped
    EXPECT_GT(Apart(Turn(monster, "Right Arm"), right), 0.05f);
    EXPECT_GT(Apart(Turn(monster, "Left Arm"), left), 0.05f);
    // The chase's own call: the reach plays, then the scream follows with the player in hand.
    managers.front()->GrabPlayerFromLadder();
    Run(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("MonsterGrabPlayer"));
    Quaternion head = Turn(monster, "Head");
    Run(1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("MonsterScream"));
    EXPECT_GT(Apart(Turn(monster, "Head"), head), 0.01f);
}

}  // namespace
