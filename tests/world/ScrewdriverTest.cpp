/*
 * Checks what holding the screwdriver changes: the player's hands and ladder movement, screws that
 * need the tool, a trigger that waits for it and a shadow that also depends on the view. The tests
 * call grab and leave directly, and the other scripts see the result through the hands' shared
 * state, some at once and some on the next frame. Since that state outlives a loop round, tests
 * that loop set it again for each case.
 */
#include <gtest/gtest.h>

#include "player/InteractableObject.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerLadderMovementManager.h"
#include "tests/world/WorldFixture.h"
#include "world/Screwdriver.h"
#include "world/ScrewsToRemoveManager.h"
#include "world/ShadowInTrapdoorTriggerer.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class ScrewdriverTest : public WorldScriptTest {
protected:
    // The Tower contents are registered before booting, and the two player managers are fetched
    // afterwards, since booting is what creates them. The screwdriver itself is added to the scene
    // that is then active.
    void SetUp() override {
        WorldScriptTest::SetUp();
        build["Tower"] = [](Scene& scene) {
            GameObject::Create("Hands", &scene)->AddComponent<PlayerInteractionsManager>();
            GameObject::Create("Climber", &scene)->AddComponent<PlayerLadderMovementManager>();
        };
        BootScenes({"Tower"});
        hands = PlayerInteractionsManager::Instance();
        ladder = PlayerLadderMovementManager::Instance();
        screwdriver = Make("Screwdriver")->AddComponent<ScrewdriverManager>();
    }
    // A call as the scene data writes it: target, component type and method by name.
    static PersistentCall Call(Object* target, std::string type, std::string method) {
        PersistentCall c;
        c.target = target;
        c.typeName = std::move(type);
        c.methodName = std::move(method);
        return c;
    }
    PlayerInteractionsManager* hands = nullptr;
    PlayerLadderMovementManager* ladder = nullptr;
    ScrewdriverManager* screwdriver = nullptr;
};

TEST_F(ScrewdriverTest, TakingTheScrewdriverHoldsTheLadderAndLeavingItFreesIt) {
    ASSERT_NE(hands, nullptr);
    ASSERT_NE(ladder, nullptr);
    screwdriver->GrabScrewdriver();
    EXPECT_TRUE(hands->hasScrewdriver);
    EXPECT_FALSE(ladder->canMove);
    screwdriver->LeaveScrewdriver();
    EXPECT_FALSE(hands->hasScrewdriver);
    EXPECT_TRUE(ladder->canMove);
}

TEST_F(ScrewdriverTest, ScrewsBoundInSceneDataComeOutOnlyWithTheScrewdriverInHand) {
    GameObject* holder = Make("Screws");
    std::vector<InteractableObject*> screws;
    for (int i = 0; i < 3; ++i) screws.push_back(Make("Screw", holder)->AddComponent<InteractableObject>());
    GameObject* panelObject = Make("Panel");
    // The panel stays inactive until its holder and listener are set, so that its start-up code
    // finds them in place when it is activated.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<ScrewsToRemoveManager>();
    panel->screwHolder = holder->transform();
    int opened = 0;
    panel->onFinishedTakingOutAllScrews.AddListener([&] { ++opened; });
    panelObject->SetActive(true);
    for (InteractableObject* s : screws) {
        s->canOnlyBeInteractedWithScredriverInHand = true;
        s->interactionCooldown = 100.0f;  // one use each
        s->onInteractEvent.calls.push_back(Call(panel, "ScrewsToRemoveManager", "TakeOutScrew"));
    }

    EXPECT_FALSE(screws[0]->InteractWithObject());
    // The test never sets this count. Three screws hang under the holder, and the figure has to be
    // right before a single frame has been stepped; the refused attempt has not lowered it.
    EXPECT_EQ(panel->ammountOfScrewsToTakeOut, 3);
    screwdriver->GrabScrewdriver();
    EXPECT_TRUE(screws[0]->InteractWithObject());
    EXPECT_TRUE(screws[1]->InteractWithObject());
    screwdriver->LeaveScrewdriver();
    EXPECT_FALSE(screws[2]->InteractWithObject());  // the count stays where it was
    // Extra frames give the panel a chance to open too early: two of three screws are out, so the
    // count must rest at 1.
    Step(3);
    EXPECT_EQ(panel->ammountOfScrewsToTakeOut, 1);
    EXPECT_EQ(opened, 0);
    screwdriver->GrabScrewdriver();
    EXPECT_TRUE(screws[2]->InteractWithObject());
    Step();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});  // every bound call found its method
}

// Four frames with the tool in hand give 1 call when the trigger destroys itself and 4 when it is
// kept, one per frame.
TEST_F(ScrewdriverTest, GrabTriggerFiresOnceOrEveryFrameItIsKept) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        auto* trigger = Make("Trigger")->AddComponent<TriggerWhenPlayerGrabsScrewdriver>();
        trigger->destroyOnTrigger = destroy;
        Ref<GameObject> object = trigger->gameObject();
        int fired = 0;
        trigger->triggerOnGrabScrewdriver.AddListener([&] { ++fired; });
        Step(3);
        EXPECT_EQ(fired, 0);
        screwdriver->GrabScrewdriver();
        Step(4);
        EXPECT_EQ(fired, destroy ? 1 : 4);
        EXPECT_EQ(!object, destroy);
        // Empty hands keep the next round's trigger from firing during its first three frames. The
        // kept trigger is destroyed too, because its listener refers to this round's counter,
        // which goes away with the round.
        screwdriver->LeaveScrewdriver();
        if (object) Object::Destroy(object.Get());
        Step();
    }
}

TEST_F(ScrewdriverTest, TrapdoorShadowNeedsTheScrewdriverAndAnUpwardLook) {
    Camera* cam = MakeMainCamera(Vector3(0, 1.7f, 0));
    auto* watcher = Make("Trapdoor")->AddComponent<ShadowInTrapdoorTriggerer>();
    int shown = 0;
    watcher->eventToTrigger.AddListener([&] { ++shown; });
    // With the tool in hand, -45 degrees fires and -15 does not, so a slight upward tilt is not
    // enough. At -105 the view has tipped past the vertical but still points upward, and that
    // counts as well.
    struct Row {
        float pitch;  // negative looks up
        bool screwdriver;
        bool fires;
    } rows[] = {{-45.0f, false, false}, {-45.0f, true, true}, {-15.0f, true, false},
                {-105.0f, true, true},  {30.0f, true, false}, {0.0f, true, false}};
    for (const Row& r : rows) {
        if (r.screwdriver)
            screwdriver->GrabScrewdriver();
        else
            screwdriver->LeaveScrewdriver();
        cam->transform()->SetEulerAngles(Vector3(r.pitch, 0, 0));
        // Cleared for each row because one watcher serves the whole table; a row that fires then
        // gives 2 calls for its two frames.
        shown = 0;
        Step(2);
        EXPECT_EQ(shown, r.fires ? 2 : 0) << "pitch " << r.pitch << (r.screwdriver ? " with" : " without");
    }
}

}  // namespace
