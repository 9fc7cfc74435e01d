/*
 * Checks how scenes and delayed calls behave as a world is stepped frame by frame. The scene tests
 * share a build list whose objects write their lifecycle callbacks into one log, so comparing the
 * whole log shows both which hooks ran and in what order. The delayed-call tests install an
 * invoker that records the name of each call instead of running a method, so the recorded list
 * plays the same part there. Scene loads and delayed calls are requests that a later Step carries
 * out, which is why the tests ask, step and then compare.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

using Log = std::vector<std::string>;

struct Hooks : Behaviour {
    // Null until the creator sets it; a hook that fires before then is dropped by Note instead of
    // crashing.
    Log* log = nullptr;
    std::string label;
    void Note(const char* h) {
        if (log) log->push_back(label + "." + h);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Build-list entries made in code: each scene holds one object named after it with a Hooks.
class SceneFlowTest : public WorldTest {
protected:
    Log log;
    void SetUp() override {
        // The push order gives the build indexes the tests load by: Menu is 0, Chase 1 and Ending
        // 2.
        for (const char* name : {"Menu", "Chase", "Ending"}) {
            // The builder runs later, when its scene loads. The captured name still points to
            // valid text then, because string literals last for the whole program.
            world().BuildList().push_back({name, std::string("Assets/Scenes/") + name + ".scene", [this, name](Scene&) {
                                               auto* h = GameObject::Create(name)->AddComponent<Hooks>();
                                               h->log = &log;
                                               h->label = name;
                                           }});
        }
    }
};

}  // namespace

TEST_F(SceneFlowTest, BootLoadsTheFirstSceneAndWakesItsObjects) {
    world().Boot();
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene()->Path(), "Assets/Scenes/Menu.scene");
    // Hooks are attached while the scene builds (before the label is set), so Awake comes after building.
    EXPECT_EQ(log, (Log{"Menu.Awake", "Menu.OnEnable"}));
}

TEST_F(SceneFlowTest, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
    world().Boot();
    // Runs Menu's first frame before the log is cleared, so that a late Menu.Start cannot turn up
    // in the exact comparison below.
    Step();
    log.clear();
    int loadedCalls = 0;
    std::string loadedName;
    SceneManager::AddSceneLoadedHandler([&](Scene& s) {
        ++loadedCalls;
        loadedName = s.Name();
    });
    SceneManager::LoadScene("Chase");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");  // not yet
    Step();
    // The old scene is torn down completely before the new one wakes. Chase.Start is missing
    // because the swap comes at the end of the frame; it follows in the next Step.
    EXPECT_EQ(log, (Log{"Menu.OnDisable", "Menu.OnDestroy", "Chase.Awake", "Chase.OnEnable"}));
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_EQ(loadedName, "Chase");
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    ASSERT_NE(GameObject::Find("Chase"), nullptr);
    Step();
    EXPECT_EQ(log.back(), "Chase.Start");
    SceneManager::LoadScene(2);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 2);
}

TEST_F(SceneFlowTest, ObjectsKeptAcrossLoadsSurviveWithoutHooks) {
    world().Boot();
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* child = GameObject::Create("KeeperChild");
    child->transform()->SetParent(keeper->transform());
    auto* h = keeper->AddComponent<Hooks>();
    h->log = &log;
    h->label = "Keeper";
    // Only the parent is handed over; the child must survive because it belongs to the parent's
    // hierarchy.
    GameObject::DontDestroyOnLoad(keeper);
    Step();
    log.clear();
    SceneManager::LoadScene(1);
    Step();
    // The log was cleared after the keeper was set up, so any "Keeper." entry here would mean that
    // the load had disabled, destroyed or woken it again.
    EXPECT_EQ(log, (Log{"Menu.OnDisable", "Menu.OnDestroy", "Chase.Awake", "Chase.OnEnable"}));
    // Comparing pointers shows that these are the same objects, not new ones with the same names.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("KeeperChild"), child);
    EXPECT_EQ(keeper->scene(), world().DontDestroyOnLoadScene());
}

TEST_F(SceneFlowTest, MissingSceneLogsAnErrorAndLoadsNothing) {
    world().Boot();
    Step();
    log.clear();
    // Valid indexes are 0 to 2. Both bad requests end as logged errors, not exceptions, and the
    // empty log shows that Menu was not unloaded for them.
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");
    EXPECT_EQ(tw.Errors(),
              (std::vector<std::string>{"Scene with build index 7 couldn't be loaded: the build list has 3 scene(s).",
                                        "Scene 'Nowhere' couldn't be loaded: it is not in the build list."}));
}

TEST_F(WorldTest, FindByNameAndTypeSeesActiveOnlyUnlessAsked) {
    struct Marker : Behaviour {};
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    b->AddComponent<Marker>();
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(world().FindObjectOfType<Marker>(), b->GetComponent<Marker>());
    // Only the parent is switched off; b becomes inactive through it, which hides b from the name
    // search and from the type searches that do not pass true.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Marker>(true), b->GetComponent<Marker>());
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Marker>(true), nullptr);
}

namespace {
// Has no methods to call by name; a call made on it ends in the fixture's invoker.
struct Caller : Behaviour {
    Log* log = nullptr;
};
}  // namespace

class DelayedCallTest : public WorldTest {
protected:
    Log calls;
    void SetUp() override {
        World::SetMethodInvoker([this](Behaviour& b, std::string_view m) {
            // Returning false tells the world that the target has no such method, which it reports
            // as an error.
            if (m == "Missing") return false;
            // The frame number is part of the entry, so a call to Early in frame 3 becomes
            // "Early@3".
            calls.push_back(std::string(m) + "@" + std::to_string(Time::FrameCount()));
            return true;
        });
    }
    // The invoker is set on World itself, not on one instance, and it captures the fixture, so it
    // must be removed before the fixture goes away.
    void TearDown() override { World::SetMethodInvoker(nullptr); }
};

TEST_F(DelayedCallTest, CallsRunInDueOrderAfterUpdate) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // Scheduled first but due last, so the order of the results must come from the due times.
    // Early and AlsoEarly are due together and keep the order in which they were scheduled.
    c->Invoke("Late", 0.1f);
    c->Invoke("Early", 0.05f);
    c->Invoke("AlsoEarly", 0.05f);
    EXPECT_TRUE(c->IsInvoking("Late"));
    // Two steps reach t = 0.04, just short of the 0.05 at which the first calls are due.
    Step(2, 0.02f);
    EXPECT_TRUE(calls.empty());
    Step(1, 0.02f);  // t = 0.06
    EXPECT_EQ(calls, (Log{"Early@3", "AlsoEarly@3"}));
    Step(2, 0.02f);  // t = 0.10
    EXPECT_EQ(calls, (Log{"Early@3", "AlsoEarly@3", "Late@5"}));
    // Without a name this asks about any pending call; a one-shot call is no longer pending once
    // it has run.
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(DelayedCallTest, TimeScaleZeroHoldsCallsAndCancelRemovesThem) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("A", 0.02f);
    c->Invoke("B", 0.02f);
    Time::SetTimeScale(0.0f);
    // Scaled time stands still, but the frame counter goes on to 10, so A runs in frame 11 once
    // the scale is back at 1.
    Step(10, 0.02f);
    EXPECT_TRUE(calls.empty());
    c->CancelInvoke("B");
    EXPECT_FALSE(c->IsInvoking("B"));
    Time::SetTimeScale(1.0f);
    Step(1, 0.02f);
    EXPECT_EQ(calls, (Log{"A@11"}));
    c->Invoke("C", 0.0f);
    // A delay of zero still waits for the next step, so cancelling without a name can remove C
    // before it runs.
    c->CancelInvoke();
    Step(1, 0.02f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayedCallTest, MissingMethodOrDestroyedTargetIsHandled) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    auto* gone = GameObject::Create("gone")->AddComponent<Caller>();
    c->Invoke("Missing", 0.0f);
    gone->Invoke("Never", 0.05f);
    Object::Destroy(gone->gameObject());
    Step(5);
    EXPECT_TRUE(calls.empty());
    // The single error is for Missing. The call on the destroyed target is dropped without a
    // report.
    ASSERT_EQ(tw.Errors().size(), 1u);
    EXPECT_NE(tw.Errors()[0].find("Missing couldn't be called."), std::string::npos);
}

TEST_F(DelayedCallTest, RepeatingCallsRunEveryPeriod) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // The first call comes after 0.02 and the rest 0.04 apart, which at 0.02 a step means every
    // second frame: 1, 3, 5 and 7.
    c->InvokeRepeating("Tick", 0.02f, 0.04f);
    Step(7, 0.02f);  // due at 0.02, 0.06, 0.10, 0.14
    EXPECT_EQ(calls, (Log{"Tick@1", "Tick@3", "Tick@5", "Tick@7"}));
}

// A call cancelled by another call of the same pass does not run, whether it repeats or not;
// one that ran earlier in the pass is not undone.
TEST_F(DelayedCallTest, ACallCancelledEarlierInTheSamePassDoesNotRun) {
    struct Case {
        const char* what;
        // Both calls are due at once, so the order of scheduling decides which runs first.
        bool victimFirst;
        bool repeating;
        Log expected;
    };
    const Case cases[] = {
        {"one-shot after its canceller", false, false, {"Cancel"}},
        {"repeating after its canceller", false, true, {"Cancel"}},
        {"one-shot before its canceller", true, false, {"Victim", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        auto* target = GameObject::Create("target")->AddComponent<Caller>();
        // Replaces the fixture's invoker, and does so for each case because it refers to that
        // case's own target.
        World::SetMethodInvoker([&](Behaviour& b, std::string_view m) {
            calls.push_back(std::string(m));
            if (m == "Cancel") target->CancelInvoke("Victim");
            return true;
        });
        auto schedule = [&](const char* method) {
            if (c.repeating && std::string_view(method) == "Victim")
                target->InvokeRepeating(method, 0.0f, 0.02f);
            else
                target->Invoke(method, 0.0f);
        };
        schedule(c.victimFirst ? "Victim" : "Cancel");
        schedule(c.victimFirst ? "Cancel" : "Victim");
        // Three steps give a repeating victim that survived its cancellation time to show up in
        // the calls.
        Step(3);
        EXPECT_EQ(calls, c.expected);
        EXPECT_FALSE(target->IsInvoking());
        Object::DestroyImmediate(target->gameObject());
    }
}
