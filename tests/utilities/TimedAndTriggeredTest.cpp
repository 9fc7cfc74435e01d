/*
 * Drives the timed, triggered and input-driven components frame by frame and compares what they
 * did with exact counts. The usual pattern is to build objects, point an event list at a Bell,
 * call Step with a chosen frame length, then read the bell's count or an object's active state.
 * Tables of cases share one world within a test, so each case makes its own bell or objects, and
 * some remove what would disturb the next. Step counts are chosen to land clearly before and after
 * a deadline. Several tests leave fields at the component's defaults, so changing those defaults
 * changes the expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "tests/utilities/UtilitiesFixture.h"
#include "utilities/ChooseRandomTransformToEnableFromList.h"
#include "utilities/DestroyAfterXSeconds.h"
#include "utilities/ExecuteEventAfterXSeconds.h"
#include "utilities/ExecuteEventAtYLevel.h"
#include "utilities/ListToTurnOffOnStart.h"
#include "utilities/PlayerController.h"
#include "utilities/TriggerColliderUtility.h"
#include "utilities/TurnOffIfCameraTooFarAway.h"
#include "utilities/TurnOnOffSceneObjectsWithThisObjectEnableAndDisable.h"

using namespace engine;
using murel::test::Bell;
using TimedAndTriggeredTest = murel::test::UtilitiesTest;

TEST_F(TimedAndTriggeredTest, DestroyAfterXSecondsCountsDownScaledFrameTime) {
    struct Case {
        const char* name;
        float seconds;
        int framesAlive;  // whole frames of 0.25 s the object survives
    };
    // The object goes in the frame where the elapsed time reaches the limit. For 3 s that is frame
    // 12 (12 x 0.25), so it survives 11; for 0.6 s it is frame 3 (0.75), so it survives 2. Frames
    // of 0.25 s add up exactly in binary, which keeps the equality case free of rounding.
    for (const Case& c : {Case{"zero goes in the first frame", 0.0f, 0}, Case{"negative too", -1.0f, 0},
                          Case{"three seconds", 3.0f, 11}, Case{"between frames", 0.6f, 2}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Timed");
        go->AddComponent<DestroyAfterXSeconds>()->timeToDestroyObject = c.seconds;
        // The Ref turns false once the object is destroyed, whereas the raw pointer would be left
        // dangling.
        Ref<GameObject> ref(go);
        Step(c.framesAlive, 0.25f);
        EXPECT_TRUE(ref);
        Step(1, 0.25f);
        EXPECT_FALSE(ref);
    }
}

TEST_F(TimedAndTriggeredTest, DestroyAfterXSecondsSpawnsItsTemplateAndSwitchesAnObjectOnAsItGoes) {
    // The template sits in an asset scene, apart from the objects being played. Its 90 degree turn
    // is there to show that the copy keeps the template's rotation while taking the crate's
    // position.
    Scene* templates = world().CreateAssetScene("Templates");
    GameObject* puff = GameObject::Create("Puff", templates);
    puff->transform()->SetEulerAngles({0, 90, 0});
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);

    GameObject* go = GameObject::Create("Crate");
    go->transform()->SetPosition({1, 2, 3});
    auto* timer = go->AddComponent<DestroyAfterXSeconds>();
    timer->timeToDestroyObject = 0.09f;
    timer->thingToSpawnOnDestroy = puff;
    timer->thingToTurnOnOnDestroy = lamp;
    // Four frames make 0.08 s, just short of 0.09; the fifth makes 0.10 and triggers the spawn,
    // the switch and the removal together.
    Step(4, 0.02f);
    EXPECT_EQ(CountLive("Puff(Clone)"), 0);
    EXPECT_FALSE(lamp->activeSelf());
    Step(1, 0.02f);
    ASSERT_EQ(CountLive("Puff(Clone)"), 1);
    GameObject* copy = Live("Puff(Clone)");
    EXPECT_NEAR(glm::distance(copy->transform()->Position(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(CountLive("Crate"), 0);
    Step(3);
    EXPECT_EQ(CountLive("Puff(Clone)"), 1);  // spawned once only
}

TEST_F(TimedAndTriggeredTest, ExecuteEventAfterXSecondsFiresPerTriggerAfterTheWait) {
    struct Case {
        const char* name;
        bool onStart, onEnable;
        int fires;
    };
    for (const Case& c : {Case{"start only", true, false, 1}, Case{"enable only", false, true, 1},
                          Case{"both: the enabling and the start each schedule one", true, true, 2},
                          Case{"neither", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        Bell* bell = NewBell();
        {
            // Fields are set before the component wakes, as a scene sets them.
            World::CreationScope scope(world());
            auto* ev = GameObject::Create("Timer")->AddComponent<ExecuteEventAfterXSeconds>();
            ev->secondsToWaitBeforeTriggering = 1.0f;
            ev->triggerOnStartFunction = c.onStart;
            ev->triggerOnEnableFunction = c.onEnable;
            ev->eventToTrigger = RingsBell(bell);
        }
        Step(45, 0.02f);  // 0.9 s
        EXPECT_EQ(bell->Count(), 0);
        // The total is now 60 frames, or 1.2 s, past the 1 s wait. In the "both" case two
        // independent calls have come due, hence two rings.
        Step(15, 0.02f);
        EXPECT_EQ(bell->Count(), c.fires);
    }
}

TEST_F(TimedAndTriggeredTest, ReEnablingRestartsTheWaitWhileEventListCallsAddUp) {
    Bell* bell = NewBell();
    auto* ev = GameObject::Create("Timer")->AddComponent<ExecuteEventAfterXSeconds>();
    // No creation scope is used here, so the component is already awake with its default flags.
    // The start trigger is switched off before the first frame, and the off-and-on below supplies
    // the first enabling that sees the new flag.
    ev->triggerOnStartFunction = false;
    ev->triggerOnEnableFunction = true;
    ev->eventToTrigger = RingsBell(bell);
    ev->SetEnabled(false);
    ev->SetEnabled(true);  // schedules the first wait
    Step(25, 0.02f);       // 0.5 s in: switched off and on again, which drops the pending call
    ev->SetEnabled(false);
    ev->SetEnabled(true);
    // The dropped call would be 1.3 s old at this point and the restarted one 0.8 s. The wait is
    // left at its default, which these checks place between 0.8 s and 1.1 s after the restart.
    Step(40, 0.02f);  // 0.8 s after the restart: the dropped call would have rung by now
    EXPECT_EQ(bell->Count(), 0);
    Step(15, 0.02f);
    EXPECT_EQ(bell->Count(), 1);

    // Two calls from a scene event list: two firings, neither cancels the other.
    EventList fromScene;
    PersistentCall call;
    call.target = ev;
    call.typeName = "ExecuteEventAfterXSeconds";
    call.methodName = "CallEventToTriggerAfterXSeconds";
    // The same call is listed twice, so one Invoke schedules two waits. With the earlier ring the
    // count goes from 1 to 3 after another 1.1 s.
    fromScene.calls = {call, call};
    fromScene.Invoke();
    Step(55, 0.02f);
    EXPECT_EQ(bell->Count(), 3);
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(TimedAndTriggeredTest, ExecuteEventAtYLevelFiresAtOrBelowTheLevel) {
    struct Case {
        const char* name;
        bool onlyOnce, turnOff;
        float startY;
        int fires;
        bool activeAfter;
    };
    // The trigger level is the component's default: a height of 2.0 fires and 2.01 does not. The
    // first case also shows that `turnOfOnTrigger` has no effect unless `triggerOnlyOnce` is set,
    // since the object stays active and rings in each of the 4 frames.
    for (const Case& c :
         {Case{"every frame at or below", false, true, 2.0f, 4, true},
          Case{"once, then off", true, true, 1.0f, 1, false}, Case{"once, staying on", true, false, 1.0f, 1, true},
          Case{"above the level", true, true, 2.01f, 0, true}}) {
        SCOPED_TRACE(c.name);
        Bell* bell = NewBell();
        GameObject* go = GameObject::Create("Faller");
        go->transform()->SetPosition({0, c.startY, 0});
        auto* ev = go->AddComponent<ExecuteEventAtYLevel>();
        ev->triggerOnlyOnce = c.onlyOnce;
        ev->turnOfOnTrigger = c.turnOff;
        ev->eventToTrigger = RingsBell(bell);
        Step(4);
        EXPECT_EQ(bell->Count(), c.fires);
        EXPECT_EQ(go->activeSelf(), c.activeAfter);
        EXPECT_EQ(ev->wasTrigered, c.fires > 0);
    }
}

TEST_F(TimedAndTriggeredTest, TriggerColliderUtilityReactsToBodiesOnItsLayersOnly) {
    struct Case {
        const char* name;
        int ballLayer;
        bool destroyOnEnter, destroyOnExit;
        int enters, exits;
        bool zoneRemains;
    };
    // Each set bit admits one layer, here 9 and 0. The ball on layer 8 has bit 256, which is not
    // in 513 (512 + 1), so it passes unnoticed.
    const int mask = (1 << 9) | (1 << 0);
    // In the first case the exit count stays 0 because the zone is removed on entry, before the
    // ball can leave it.
    for (const Case& c : {Case{"watched layer, removed on entering", 9, true, false, 1, 0, false},
                          Case{"layer outside the mask", 8, true, true, 0, 0, true},
                          Case{"watched layer, removed on leaving", 0, false, true, 1, 1, false},
                          Case{"watched layer, kept", 9, false, false, 1, 1, true}}) {
        SCOPED_TRACE(c.name);
        Bell* entered = NewBell("Entered");
        Bell* left = NewBell("Left");
        GameObject* zone = GameObject::Create("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        // A trigger reports contact without holding the ball up, so the ball can fall through and
        // produce an exit as well.
        box->isTrigger = true;
        box->size = {4, 0.5f, 4};
        auto* util = zone->AddComponent<TriggerColliderUtility>();
        util->otherColiderLayer = mask;
        util->destroyThisAfterEntering = c.destroyOnEnter;
        util->destroyThisAfterExiting = c.destroyOnExit;
        util->onTrigerEnterEvent = RingsBell(entered);
        util->onTrigerExitEvent = RingsBell(left);
        Ref<GameObject> zoneRef(zone);

        // A ball drops through the thin volume under gravity.
        GameObject* ball = GameObject::Create("Ball");
        ball->SetLayer(c.ballLayer);
        ball->transform()->SetPosition({0, 2, 0});
        ball->AddComponent<SphereCollider>()->radius = 0.25f;
        ball->AddComponent<Rigidbody>();
        Step(75, 0.02f);
        // Guards the counts below: the box spans y from -0.25 to 0.25, so a ball of radius 0.25
        // centred below -1 has passed right through. Zero rings then mean that the zone ignored
        // it, not that it never arrived.
        ASSERT_LT(ball->transform()->Position().y, -1.0f);
        EXPECT_EQ(entered->Count(), c.enters);
        EXPECT_EQ(left->Count(), c.exits);
        EXPECT_EQ(static_cast<bool>(zoneRef), c.zoneRemains);
        Object::Destroy(ball);
        // The raw `zone` pointer is used only while the Ref says the object still exists, since
        // two of the cases have already destroyed it. The Step afterwards lets both removals take
        // effect before the next case builds at the same place.
        if (zoneRef) Object::Destroy(zone);
        Step();
    }
}

TEST_F(TimedAndTriggeredTest, ListsOfSceneObjectsFollowStartAndTheComponentsEnabling) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* gone = GameObject::Create("Gone");
    auto* offAtStart = GameObject::Create("Switcher")->AddComponent<ListToTurnOffOnStart>();
    // The list mixes a live object, one destroyed before the first frame and a null. The last
    // check of the test requires that the dead entries cause no error.
    offAtStart->toTurnOffOnStart = {a, gone, nullptr};
    Object::DestroyImmediate(gone);
    // Nothing is switched off until a frame runs, which leaves time to fill the list after adding
    // the component.
    EXPECT_TRUE(a->activeSelf());
    Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    GameObject* holder = GameObject::Create("Holder");
    // The holder is inactive before the component is added, so its first enabling happens at
    // SetActive(true), when the list is already filled. `a` is still off from the first half, so
    // its switching on can be seen.
    holder->SetActive(false);
    auto* tied = holder->AddComponent<TurnOnOffSceneObjectsWithThisObjectEnableAndDisable>();
    tied->goToSetOnOff = {a, b, nullptr};
    holder->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    tied->SetEnabled(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Enabling again puts the objects back on, so the final check sees the holder's deactivation
    // switch them off rather than the earlier SetEnabled(false).
    tied->SetEnabled(true);
    holder->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(TimedAndTriggeredTest, TurnOffIfCameraTooFarAwayComparesOnlyTheVerticalDistance) {
    struct Case {
        const char* name;
        Vector3 camera;
        bool activeBefore, activeAfter;
    };
    // The default distance is 5 and the limit itself counts as too far: 4.9 keeps the object on, 5
    // turns it off. Height difference counts in either direction, so -5 behaves like 5. The camera
    // at (100, 0, 100) is level with the object, a vertical distance of 0, and so switches it on.
    for (const Case& c :
         {Case{"close", {0, 4.9f, 0}, true, true}, Case{"exactly at the distance turns it off", {0, 5, 0}, true, false},
          Case{"exactly at the distance leaves it off", {0, -5, 0}, false, false},
          Case{"far sideways but level", {100, 0, 100}, false, true}, Case{"far below", {0, -30, 0}, true, false}}) {
        SCOPED_TRACE(c.name);
        Camera* cam = MainCamera(c.camera);
        GameObject* thing = GameObject::Create("Thing");
        thing->SetActive(c.activeBefore);
        // The component lives on a separate object, so it keeps running while `thing` is inactive
        // and can switch it back on.
        auto* cull = GameObject::Create("Culler")->AddComponent<TurnOffIfCameraTooFarAway>();
        cull->thingtoTurnOnOff = thing;
        Step();
        // The field was never assigned here; the component finds the main camera by itself.
        EXPECT_EQ(cull->mainCamTransform.Get(), cam->transform());
        EXPECT_EQ(thing->activeSelf(), c.activeAfter);
        // Removed at once so that the next case's component finds the new camera and not this one.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(TimedAndTriggeredTest, ChooseRandomTransformToEnableFromListSwitchesOneOn) {
    std::vector<GameObject*> options;
    for (int i = 0; i < 3; ++i) options.push_back(GameObject::Create("Option" + std::to_string(i)));
    std::vector<int> chosen(3, 0);
    for (unsigned seed = 0; seed < 60; ++seed) {
        // Fixed seeds make the 60 picks repeatable, so the distribution check below cannot fail by
        // chance from run to run.
        Random::InitState(seed);
        auto* pick = GameObject::Create("Picker")->AddComponent<ChooseRandomTransformToEnableFromList>();
        for (GameObject* o : options) pick->transformsToChooseFrom.emplace_back(o->transform());
        Step();
        int on = 0;
        for (int i = 0; i < 3; ++i)
            if (options[i]->activeSelf()) {
                ++on;
                ++chosen[i];
            }
        // The options are shared between rounds, so exactly one active object also proves that the
        // previous round's choice was switched off first, which is the default behaviour.
        ASSERT_EQ(on, 1);
        Object::Destroy(pick->gameObject());
    }
    // An even spread gives each option about 20 of the 60 picks. Requiring at least 9 catches an
    // option that is rarely or never chosen without demanding an exact share.
    for (int n : chosen) EXPECT_GT(n, 8);

    // Without the flag the others keep their state.
    for (GameObject* o : options) o->SetActive(false);
    options[0]->SetActive(true);
    auto* keep = GameObject::Create("Picker")->AddComponent<ChooseRandomTransformToEnableFromList>();
    keep->turnOffAllTransformsBeforeTurningARandomOneOn = false;
    keep->transformsToChooseFrom = {options[1]->transform(), options[2]->transform()};
    Step();
    EXPECT_TRUE(options[0]->activeSelf());
    // Both start inactive, so differing states mean that exactly one of the two was switched on.
    // Option 0 is not in the list and has to stay as it was.
    EXPECT_NE(options[1]->activeSelf(), options[2]->activeSelf());

    GameObject::Create("Empty")->AddComponent<ChooseRandomTransformToEnableFromList>();
    Step();
    // Comparing the whole list shows that the empty list is reported once, and that the earlier
    // rounds logged no errors.
    EXPECT_EQ(tw.Errors(), std::vector<std::string>{
                               "ChooseRandomTransformToEnableFromList on 'Empty': the list to choose from is empty."});
}

TEST_F(TimedAndTriggeredTest, EachPressGrowsOneIvyAtTheMarkersPose) {
    auto* caster = GameObject::Create("Ivy")->AddComponent<IvyCaster>();
    GameObject* marker = GameObject::Create("IvyPoint");
    marker->transform()->SetPosition({1, 2, 3});
    marker->transform()->SetEulerAngles({0, 90, 0});
    auto* controller = GameObject::Create("Controller")->AddComponent<PlayerController>();
    controller->ivyCaster = caster;
    // The marker is a different object from the caster, so the pose checked below must come from
    // `trIvy` and not from the caster's own transform.
    controller->trIvy = marker->transform();
    Step();
    world().SetKey(KeyCode::Mouse0, true);
    Step(3);  // held: one press
    // The release needs a frame of its own; otherwise the key would seem held throughout and the
    // second press would not count as new.
    world().SetKey(KeyCode::Mouse0, false);
    Step();
    ASSERT_EQ(caster->Grown().size(), 1u);
    EXPECT_NEAR(glm::distance(caster->Grown()[0].position, Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(math::EulerAngles(caster->Grown()[0].rotation).y, 90.0f, 1e-3f);
    // The exact match also shows that three held frames produced a single log message.
    EXPECT_EQ(tw.Log().Messages(LogLevel::Log),
              std::vector<std::string>{"Ivy grown at (1.00, 2.00, 3.00) facing (0.0, 90.0, 0.0)."});
    world().SetKey(KeyCode::Mouse0, true);
    Step();
    EXPECT_EQ(caster->Grown().size(), 2u);
}
