/*
 * Builds a wire box in code and plays it as a player would: hold the key, pick a start socket,
 * look at an end socket, let go. The first frame after a box is built shuffles its end sockets, so
 * tests that need other settings change them before that Step. From then on the selected colour,
 * the looked-at colour and the key decide whether a wire is dragged, dropped or connected, and the
 * tests read the outcome from the wires in the world, the finished flags and the fix event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/view/Screen.h"
#include "tests/world/WorldFixture.h"
#include "world/WireBoxManager.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

const WireColor Colors[] = {WireColor::red, WireColor::green, WireColor::blue, WireColor::yellow};

class WireBoxTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        BootScenes({"Tower"});
        // The template lives in a scene of its own kind, apart from the played one. Wires() counts
        // on that: tests expect 0 wires while the template exists.
        Scene* templates = world().CreateAssetScene("Templates");
        wireTemplate = GameObject::Create("Wire", templates);
        auto* line = wireTemplate->AddComponent<LineRenderer>();
        // Local space lets the wire's two points be compared directly with the local positions of
        // sockets and plug, which hang under the same box.
        line->useWorldSpace = false;
        line->SetPositionCount(2);
    }
    // A box at (0, 0, 1) facing the camera, with start sockets on its left, end sockets on its
    // right and the four places for them in the middle column.
    WireBoxManager* Box() {
        GameObject* box = Make("WireBox", nullptr, Vector3(0, 0, 1));
        // Inactive until the lists, template and listener are filled in, so that the box's
        // start-up code does not run on empty lists.
        box->SetActive(false);
        auto* m = box->AddComponent<WireBoxManager>();
        for (int k = 0; k < 4; ++k) {
            // Gives rows at 0.3, 0.1, -0.1 and -0.3. Sockets start at x = 0.3 and places lie at x
            // = 0.1, so x alone tells whether a socket has been moved.
            const float y = 0.3f - 0.2f * k;
            m->colorPositionsInOrder.push_back(Make("Start", box, Vector3(-0.3f, y, 0))->transform());
            m->endColorTransforms.push_back(Make("End", box, Vector3(0.3f, y, 0))->transform());
            m->possibleEndColorPositions.push_back(Make("Place", box, Vector3(0.1f, y, 0))->transform());
            m->wireColors.push_back(Color(k * 0.25f, 0, 0, 1));
        }
        m->wireEndConnection = Make("Plug", box)->transform();
        m->lineRendererTemplate = wireTemplate;
        m->onFixAllWiresEvent.AddListener([this] { ++fixes; });
        box->SetActive(true);
        return m;
    }
    // Wires shown; with `hidden`, also the ones kept out of sight for the next pick.
    static int Wires(bool hidden = false) {
        int n = 0;
        World::Current().ForEachGameObject([&](GameObject& go) { n += go.GetComponent<LineRenderer>() != nullptr; },
                                           hidden);
        return n;
    }
    // Presses "Interact" on a start socket, then lets go while looking at `lookedAt`.
    void Drag(WireBoxManager* m, WireColor color, WireColor lookedAt) {
        // The key goes down a frame before the colour is picked, and the looked-at socket is set
        // before the key goes up, because the release is judged by what is looked at then.
        // Clearing it at the end keeps one drag from affecting the next.
        Hold(KeyCode::E, true);
        Step();
        m->ChangeSelectedColor(color);
        Step(3);
        m->ChangeLookedAtColor(lookedAt);
        Hold(KeyCode::E, false);
        Step(2);
        m->ChangeLookedAtColor(WireColor::none);
    }
    GameObject* wireTemplate = nullptr;
    int fixes = 0;
};

TEST_F(WireBoxTest, EndSocketsTakeEveryPlaceOnceInRandomOrder) {
    std::set<std::vector<int>> orders;
    std::vector<std::set<int>> placesSeen(4);
    for (unsigned seed = 0; seed < 150; ++seed) {
        // Seeded before the box exists, so each round's shuffle is repeatable.
        Random::InitState(seed);
        WireBoxManager* m = Box();
        std::vector<float> placeYs;
        // Read before Step, because the shuffle uses up the list of places and leaves it empty.
        for (auto& p : m->possibleEndColorPositions) placeYs.push_back(p->Position().y);
        Step();
        EXPECT_TRUE(m->possibleEndColorPositions.empty());
        EXPECT_TRUE(m->endColorTransformsList.empty());
        std::vector<int> order;
        for (int k = 0; k < 4; ++k) {
            Vector3 p = m->endColorTransforms[k]->LocalPosition();
            EXPECT_FLOAT_EQ(p.x, 0.1f);
            // World heights can be matched with local ones because the box sits at height 0
            // without rotation. The tolerance absorbs rounding in the conversion; a match at 0.1,
            // for example, gives place index 1.
            auto at = std::find_if(placeYs.begin(), placeYs.end(), [&](float y) { return std::abs(y - p.y) < 1e-5f; });
            ASSERT_NE(at, placeYs.end());
            order.push_back(static_cast<int>(at - placeYs.begin()));
            placesSeen[k].insert(order.back());
        }
        // The set drops repeats, so four entries mean that no place was used twice.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u) << "two sockets share a place";
        orders.insert(order);
        Object::Destroy(m->gameObject());
        Step();
    }
    // Each step keeps the place index and the socket index apart, so a socket never lands on the
    // place that shares its index in both lists until they are the last two: some pairings are
    // rare or absent, but every socket still moves about.
    for (int k = 0; k < 4; ++k) EXPECT_GE(placesSeen[k].size(), 3u) << "socket " << k;
    // Four sockets have 24 possible orders; 8 different ones in 150 seeds is a loose bound that
    // still fails for a shuffle stuck on a few results.
    EXPECT_GE(orders.size(), 8u);
}

TEST_F(WireBoxTest, MismatchedPlaceCountLeavesTheSocketsWhereTheyAre) {
    WireBoxManager* m = Box();
    // Removed after the box is set up but before the first Step, which is when the two lists are
    // compared.
    m->possibleEndColorPositions.pop_back();
    Step();
    EXPECT_EQ(m->endColorTransforms[0]->LocalPosition().x, 0.3f);
    EXPECT_EQ(ScriptErrors(),
              std::vector<std::string>{
                  "WireBoxManager on 'WireBox': 4 end sockets but 3 places for them; the sockets stay where they are"});
}

TEST_F(WireBoxTest, ReleasesAreJudgedByTheLookedAtSocket) {
    WireBoxManager* m = Box();
    Step();
    Drag(m, WireColor::red, WireColor::green);  // another colour's socket
    EXPECT_EQ(Wires(), 0);
    EXPECT_FALSE(m->hasFinishedThisColorCorrectly[0]);
    Drag(m, WireColor::red, WireColor::none);  // nothing
    EXPECT_EQ(Wires(), 0);
    EXPECT_EQ(m->currentSelectedColor, WireColor::none);
    // Dropped wires are kept for the next pick, not made anew: one per colour in the box.
    EXPECT_EQ(Wires(true), WireBoxManager::ColorCount);

    Drag(m, WireColor::red, WireColor::red);
    EXPECT_TRUE(m->hasFinishedThisColorCorrectly[0]);
    ASSERT_EQ(Wires(), 1);
    LineRenderer* connected = nullptr;
    // Wires kept for the next pick are inactive, so the activity check leaves the connected one.
    for (Transform* child : m->transform()->Children())
        if (auto* l = child->gameObject()->GetComponent<LineRenderer>(); l && child->gameObject()->activeSelf())
            connected = l;
    ASSERT_NE(connected, nullptr);
    // The wire must end exactly on the socket, not where the plug happened to be on release.
    EXPECT_EQ(connected->GetPosition(1), m->endColorTransforms[0]->LocalPosition());
    EXPECT_EQ(connected->startColor, m->wireColors[0]);
    EXPECT_FALSE(m->lineRenderer);
    EXPECT_FALSE(m->isFixed);
}

TEST_F(WireBoxTest, ConnectedColourStartsNoWireAndOnlyDropsTheDraggedOne) {
    WireBoxManager* m = Box();
    Step();
    Drag(m, WireColor::red, WireColor::red);
    // Drag() is not used here, because the colour has to change while the key stays down.
    Hold(KeyCode::E, true);
    m->ChangeSelectedColor(WireColor::blue);
    Step();
    ASSERT_TRUE(m->lineRenderer);
    m->ChangeSelectedColor(WireColor::red);
    Step();
    EXPECT_FALSE(m->lineRenderer);
    EXPECT_EQ(Wires(), 1);  // the red wire
    // Everything else for a blue connection is in place, the matching socket and the release, so
    // the missing wire alone must prevent it.
    m->ChangeLookedAtColor(WireColor::blue);
    Hold(KeyCode::E, false);
    Step(2);
    EXPECT_FALSE(m->hasFinishedThisColorCorrectly[2]) << "blue connected without a wire";
}

TEST_F(WireBoxTest, FourConnectionsFixTheBoxOnceWithTheFinishSound) {
    WireBoxManager* m = Box();
    auto* source = Make("OneShots")->AddComponent<AudioSource>();
    source->volume = 0.3f;
    m->oneShotSource = source;
    // 480 samples at 48000 per second are 10 ms of silence; the test needs a clip to play, not a
    // sound.
    auto* clip = AudioClip::Create("Click", std::vector<float>(480, 0.0f), 1, 48000);
    m->connectCableClips = {clip};
    m->finishWireboxClips = {clip};
    Step();
    // Connected out of socket order, and with three of four done the box must not count as fixed.
    for (WireColor c : {WireColor::yellow, WireColor::green, WireColor::red}) Drag(m, c, c);
    EXPECT_FALSE(m->isFixed);
    EXPECT_EQ(fixes, 0);
    Drag(m, WireColor::blue, WireColor::blue);
    EXPECT_TRUE(m->isFixed);
    EXPECT_EQ(fixes, 1);
    std::multiset<float> volumes;
    world().ForEachGameObject(
        [&](GameObject& go) {
            if (go.Name() == "StepSound") volumes.insert(go.GetComponent<AudioSource>()->volume);
        },
        true);
    // Four connections play at the source's own 0.3, and the finish adds one sound at 0.75. A
    // multiset keeps the repeats and ignores the order in which objects are visited.
    EXPECT_EQ(volumes, (std::multiset<float>{0.3f, 0.3f, 0.3f, 0.3f, 0.75f}));
}

TEST_F(WireBoxTest, PlugFollowsTheViewInsideItsLimitsAndTheHumStopsWhilePaused) {
    Screen::SetSize(800, 600);
    MakeMainCamera(Vector3(0, 0, -5));
    // Centred at z = 1.05 and 0.1 thick, the wall has its front face at z = 1, the depth of the
    // box.
    GameObject* wall = Make("Wall", nullptr, Vector3(0, 0, 1.05f));
    wall->AddComponent<BoxCollider>()->size = Vector3(10, 10, 0.1f);
    WireBoxManager* m = Box();
    m->wireEndLerpSpeed = 1000.0f;  // straight to the view point
    m->constantWireAudioSource = Make("Hum")->AddComponent<AudioSource>();
    m->constantWireAudioClip = AudioClip::Create("Hum", std::vector<float>(48000, 0.0f), 1, 48000);
    Step();
    Hold(KeyCode::E, true);
    m->ChangeSelectedColor(WireColor::green);
    // No frame has passed since the pick: selecting a colour puts the plug on its start socket at
    // once.
    EXPECT_EQ(m->wireEndConnection->LocalPosition(), m->colorPositionsInOrder[1]->LocalPosition());

    // The pointer is not where the player aims (touch screens and a captured mouse have none):
    // the plug follows the middle of the view, the wall at (0, 0, 1).
    world().SetMousePosition(Vector2(10, 10));
    Step(2);
    // The view meets the wall at the box's origin, and the plug is held 0.05 in front of it,
    // towards the camera.
    EXPECT_NEAR(glm::distance(m->wireEndConnection->LocalPosition(), Vector3(0, 0, -0.05f)), 0.0f, 1e-3f);
    EXPECT_EQ(m->lineRenderer->GetPosition(0), m->colorPositionsInOrder[1]->LocalPosition());
    EXPECT_EQ(m->lineRenderer->GetPosition(1), m->wireEndConnection->LocalPosition());
    EXPECT_TRUE(m->constantWireAudioSource->isPlaying());
    EXPECT_GE(m->constantWireCurrentTargetPitch, 0.75f);
    EXPECT_LE(m->constantWireCurrentTargetPitch, 1.05f);

    Camera::main()->transform()->SetEulerAngles(Vector3(-20, 20, 0));  // looking up and right: held at the limits
    Step(2);
    // Unlimited, a 20 degree turn from 6 units away would put the plug about 2.2 to the side (6 *
    // tan 20), still on the wall, which reaches 5 out. The 0.4 is therefore the limit at work.
    EXPECT_NEAR(m->wireEndConnection->LocalPosition().x, 0.4f, 1e-4f);
    EXPECT_NEAR(m->wireEndConnection->LocalPosition().y, 0.4f, 1e-4f);

    Time::SetTimeScale(0.0f);
    Step();
    EXPECT_FALSE(m->constantWireAudioSource->isPlaying());
    // The time scale is set through a static call and not through this box, so it is put back
    // before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(WireBoxTest, StartSocketAtTheBoxOriginShowsNoDragging) {
    MakeMainCamera(Vector3(0, 0, -5));
    WireBoxManager* m = Box();
    m->colorPositionsInOrder[0]->SetLocalPosition(Vector3(0.0f));
    Step();
    Hold(KeyCode::E, true);
    m->ChangeSelectedColor(WireColor::red);
    // Taken right after the pick as the reference: three more frames of holding the key must leave
    // the wire's end and the plug where they are.
    Vector3 before = m->lineRenderer->GetPosition(1);
    world().SetMousePosition(Vector2(0, 0));
    Step(3);
    EXPECT_EQ(m->wireEndConnection->LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(m->lineRenderer->GetPosition(1), before);
}

}  // namespace
