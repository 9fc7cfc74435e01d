/*
 * Runs the ambient scripts frame by frame in a booted scene and checks their public state after
 * each stretch of time. The crow and shadow scripts react to the main camera, so the tests move or
 * turn it, advance with Step or Wait, then read the result. Objects that are due to disappear are
 * held through Ref, which tests false once they are gone. A default frame is 0.02 s of game time,
 * so waits and frame counts convert into each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/world/WorldFixture.h"
#include "world/Ambient.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class AmbientTest : public WorldScriptTest {
protected:
    // The base set-up must come first, since booting scenes and making objects rely on it. The
    // camera at (0, 2, 0) is the player's eye point from which the distances in these tests are
    // measured.
    void SetUp() override {
        WorldScriptTest::SetUp();
        BootScenes({"Forest"});
        camera = MakeMainCamera(Vector3(0, 2, 0));
    }
    CrowManager* Crow(Vector3 at) {
        GameObject* go = Make("Crow", nullptr, at);
        auto* crow = go->AddComponent<CrowManager>();
        // Counting the calls, rather than setting a flag, lets a test tell one take-off from a
        // trigger that fires again in later frames.
        crow->toDoOnTrigger.AddListener([this] { ++takeOffs; });
        return crow;
    }
    Camera* camera = nullptr;
    int takeOffs = 0;
};

TEST_F(AmbientTest, CrowTakesOffOnceWhenThePlayerComesNearAndIsRemovedLater) {
    // Held by Ref because the crow is destroyed during the test; a raw pointer could not be
    // checked afterwards.
    Ref<CrowManager> crow = Crow(Vector3(0, 2, 10));
    Step(5);
    EXPECT_FALSE(crow->crowFliyingAway);
    // The gap shrinks from 10 units, where five frames left the crow sitting, to 7.5, where a
    // single frame is enough.
    camera->transform()->SetPosition(Vector3(0, 2, 2.5f));
    Step();
    EXPECT_TRUE(crow->crowFliyingAway);
    EXPECT_EQ(takeOffs, 1);
    // Away from a point 3.5 below the camera: up and forward.
    Vector3 dir = crow->directionToFlyAway;
    // From (0, -1.5, 2.5) to the crow at (0, 2, 10) is (0, 3.5, 7.5), which normalises to about
    // (0, 0.42, 0.91).
    EXPECT_NEAR(glm::length(dir), 1.0f, 0.01f);
    EXPECT_GT(dir.y, 0.0f);
    EXPECT_GT(dir.z, 0.0f);
    Wait(2.0f);
    EXPECT_EQ(takeOffs, 1);
    EXPECT_NEAR(crow->currentFlySpeed, 4.0f, 0.05f);
    EXPECT_GT(crow->transform()->Position().z, 10.0f);
    Wait(8.1f);
    EXPECT_FALSE(crow);
}

TEST_F(AmbientTest, CrowWithAFlightDirectionFliesAlongItWhereverThePlayerIs) {
    CrowManager* crow = Crow(Vector3(2, 2, 0));
    GameObject* heading = Make("Heading");
    heading->transform()->SetEulerAngles(Vector3(0, -90, 0));  // facing -x, toward... and past the player
    crow->specificFlightDirection = heading->transform();
    Step();
    EXPECT_NEAR(glm::distance(crow->directionToFlyAway, Vector3(-1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(AmbientTest, CrowAtTheOffsetPointSinksStraightDown) {
    // The crow sits exactly on the point it flees from, so the vector away from it is zero and has
    // no direction to normalise. Straight down is the expected fallback, and the exact comparisons
    // with zero also fail on a NaN.
    CrowManager* crow = Crow(Vector3(0, 2 - 3.5f, 0));
    Wait(3.0f);
    EXPECT_EQ(crow->directionToFlyAway.x, 0.0f);
    EXPECT_EQ(crow->directionToFlyAway.z, 0.0f);
    EXPECT_LT(crow->directionToFlyAway.y, 0.0f);
    Vector3 p = crow->transform()->Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LT(p.y, -1.5f);
}

class ForestShadowsTest : public AmbientTest {
protected:
    // One shadow straight ahead of the camera at `distance`.
    ForestShadowsManager* Shadows(int count, float distance) {
        GameObject* root = Make("Shadows");
        // The root stays inactive until its children and manager are in place, so the manager
        // wakes with the shadows already there to collect.
        root->SetActive(false);
        for (int i = 0; i < count; ++i) Make("Shadow", root, Vector3(0, 2, distance));
        auto* m = root->AddComponent<ForestShadowsManager>();
        root->SetActive(true);
        return m;
    }
    // Turns the camera `degrees` away from the shadows, about its up axis.
    void LookAway(float degrees) { camera->transform()->SetEulerAngles(Vector3(0, degrees, 0)); }
};

TEST_F(ForestShadowsTest, ShadowsVanishByDistanceGazeAndSteadyStare) {
    // The rows bracket each limit from both sides: at 30 units 20 degrees off counts as looking
    // and 23 does not, while at 50 units a look 5 degrees off must last between 0.9 and 1.1 s.
    struct Row {
        const char* name;
        float distance;
        float awayDegrees;
        float seconds;
        bool vanishes;
    } rows[] = {
        {"close, looking away", 15.0f, 120.0f, 0.04f, true},
        {"30 away, looked at within 21.6 degrees", 30.0f, 20.0f, 0.04f, true},
        {"30 away, 23 degrees off", 30.0f, 23.0f, 3.0f, false},
        {"50 away, glanced at", 50.0f, 20.0f, 3.0f, false},
        {"50 away, stared at for 0.9 s", 50.0f, 5.0f, 0.9f, false},
        {"50 away, stared at for 1.1 s", 50.0f, 5.0f, 1.1f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LookAway(r.awayDegrees);
        ForestShadowsManager* m = Shadows(1, r.distance);
        Ref<GameObject> shadow = m->shadowsObjectsList[0];
        EXPECT_TRUE(shadow->activeSelf());
        Wait(r.seconds);
        EXPECT_EQ(!shadow, r.vanishes);
        EXPECT_EQ(m->shadowsObjectsList.empty(), r.vanishes);
        // Destroy is deferred, so the step lets this row's manager go before the next row builds
        // its own.
        Object::Destroy(m->gameObject());
        Step();
    }
}

TEST_F(ForestShadowsTest, ShadowsFaceThePlayerOneAtATimeUntilNoneAreLeft) {
    LookAway(180.0f);
    ForestShadowsManager* m = Shadows(3, 25.0f);
    int shown = 0;
    for (auto& s : m->shadowsObjectsList) shown += s->activeSelf();
    EXPECT_EQ(shown, 1);
    Step();
    Transform* current = m->shadowsObjectsList[m->currentShadowIndex]->transform();
    // The shadow stands at z = 25 and the camera at z = 0, so facing the player means a forward of
    // -z, whichever way the camera itself is turned.
    EXPECT_NEAR(glm::distance(current->Forward(), Vector3(0, 0, -1)), 0.0f, 1e-3f);

    camera->transform()->SetPosition(Vector3(0, 2, 20));  // close to all of them
    // The camera still looks away, but at 5 units closeness alone is enough, and three frames must
    // clear all three shadows although one is shown at a time.
    Step(3);
    EXPECT_TRUE(m->shadowsObjectsList.empty());
    Step(3);  // nothing left to do, and nothing goes wrong
    EXPECT_TRUE(m->shadowsObjectsList.empty());
}

TEST_F(ForestShadowsTest, KeptShadowsAreOnlyHiddenAndMayComeBack) {
    GameObject* root = Make("Shadows");
    root->SetActive(false);
    Make("Shadow", root, Vector3(0, 2, 5));
    auto* m = root->AddComponent<ForestShadowsManager>();
    // Set before the root is activated, so the manager never runs with the other setting.
    m->destroyShadowAfterUse = false;
    root->SetActive(true);
    m->DestroyCurrentShadow();
    ASSERT_EQ(m->shadowsObjectsList.size(), 1u);
    EXPECT_TRUE(m->shadowsObjectsList[0]->activeSelf());  // hidden, then chosen again
}

TEST_F(AmbientTest, BirdsCircleAtTheirRate) {
    GameObject* flock = Make("Flock");
    flock->AddComponent<RotatingBirdsManager>();
    Wait(2.0f);
    EXPECT_NEAR(flock->transform()->EulerAngles().y, 18.0f, 0.2f);
}

}  // namespace

// Two lights on one mast, the second half a cycle later: over two cycles each is lit for its
// share of the time and never at once with the other, and a paused game holds them as they are.
TEST_F(AmbientTest, WarningLightsBlinkInTurn) {
    GameObject* mast = Make("Mast");
    std::vector<GameObject*> lamps;
    for (float phase : {0.0f, 1.0f}) {
        GameObject* lamp = Make("Lamp", mast);
        // The script sits on the mast and not on the lamp it switches, because a script on an
        // inactive object gets no updates and could not turn its lamp on again.
        auto* blink = mast->AddComponent<BlinkingLight>();
        blink->thingToBlink = lamp;
        blink->period = 2.0f;
        blink->onTime = 0.5f;
        blink->phase = phase;
        lamps.push_back(lamp);
    }
    int lit[2] = {0, 0}, together = 0, frames = 0;
    for (; frames < 200; ++frames) {
        Step();
        lit[0] += lamps[0]->activeSelf(), lit[1] += lamps[1]->activeSelf();
        together += lamps[0]->activeSelf() && lamps[1]->activeSelf();
    }
    // 200 frames are 4 s, or two cycles of 2 s, and 0.5 s lit in each gives 50 frames. The margin
    // of 2 covers the frames at the switching edges.
    EXPECT_NEAR(lit[0], frames / 4, 2);
    EXPECT_NEAR(lit[1], frames / 4, 2);
    EXPECT_EQ(together, 0);
    // 12 frames are 0.24 s into the third cycle, about the middle of the 0.5 s the first lamp is
    // lit.
    Step(12);  // into the first lamp's lit quarter
    ASSERT_TRUE(lamps[0]->activeSelf());
    Time::SetTimeScale(0.0f);
    Step(100);
    EXPECT_TRUE(lamps[0]->activeSelf());
    // The time scale is global and does not belong to this scene's objects, so it is put back
    // before the test ends.
    Time::SetTimeScale(1.0f);
}
