/*
 * Drives small worlds frame by frame and checks which component hooks run, in what order and in
 * which frame. Recording behaviours append texts such as "a.Update" to a list owned by the test,
 * which is mostly compared with an exact sequence, so an extra hook fails as well as a missing
 * one. Activation and immediate destruction run hooks inside the call, while Start, the updates
 * and deferred destruction wait for Step. Hooks that run inside AddComponent come before any
 * pointer set on the returned component, which decides how each recorder gets its list.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

// Appends every hook it receives, tagged with its label, to a shared list.
struct Recorder : Behaviour {
    // Null until the test sets it; hooks received before that are dropped, not queued.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Note(const char* hook) {
        if (log) log->push_back(label + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, while the log is still null, so
// they never show up. On an inactive object they come later and are recorded. The list must
// outlive the component, which keeps a plain pointer to it.
Recorder* AddRecorder(GameObject* go, std::vector<std::string>& log, std::string label) {
    // Attach first with no log so that Awake is recorded only once the label is set.
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    r->label = std::move(label);
    return r;
}

using Log = std::vector<std::string>;

}  // namespace

TEST_F(WorldTest, CreationOnActiveObjectRunsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
    Log log;
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // The log cannot show Awake here, since it ran before the log was set, so the flag is checked
    // instead, before any frame has passed.
    EXPECT_TRUE(r->IsAwake());
    r->log = &log;
    r->label = "a";
    Step(1, 0.01f);  // no fixed step yet
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
    Log log;
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = AddRecorder(go, log, "a");
    EXPECT_FALSE(r->IsAwake());
    Step(1, 0.01f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // Both hooks ran inside SetActive, with no Step between. Start is missing because it waits for
    // a frame.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    // Switching off and on again repeats OnEnable but not Awake, which runs once in a component's
    // life.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(WorldTest, DeactivatingAnAncestorDisablesTheWholeActiveSubtree) {
    Log log;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* grand = GameObject::Create("grand");
    GameObject* off = GameObject::Create("off");
    child->transform()->SetParent(root->transform());
    grand->transform()->SetParent(child->transform());
    off->transform()->SetParent(root->transform());
    // Off by its own flag, so toggling the root changes nothing for it: its recorder must appear
    // in neither of the lists below.
    off->SetActive(false);
    AddRecorder(child, log, "child");
    AddRecorder(grand, log, "grand");
    AddRecorder(off, log, "off");
    log.clear();

    root->SetActive(false);
    EXPECT_EQ(log, (Log{"child.OnDisable", "grand.OnDisable"}));
    EXPECT_FALSE(grand->activeInHierarchy());
    // The object's own flag is untouched by an ancestor, which is how reactivating the root brings
    // this one back without a call on it.
    EXPECT_TRUE(grand->activeSelf());
    log.clear();
    root->SetActive(true);
    EXPECT_EQ(log, (Log{"child.OnEnable", "grand.OnEnable"}));
}

TEST_F(WorldTest, DisablingABehaviourStopsItsUpdatesButNotItsSiblings) {
    Log log;
    GameObject* go = GameObject::Create("a");
    auto* a = AddRecorder(go, log, "a");
    AddRecorder(go, log, "b");
    // Gets both Start calls out of the way, so that the next frame shows updates only. The tiny
    // frame time keeps the total far below one 0.02 s fixed step.
    Step(1, 0.001f);
    log.clear();
    a->SetEnabled(false);
    Step(1, 0.001f);
    EXPECT_EQ(log, (Log{"a.OnDisable", "b.Update", "b.LateUpdate"}));
}

TEST_F(WorldTest, DeferredDestroyRunsDisableAndDestroyAtTheEndOfTheFrame) {
    Log log;
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(go->transform());
    AddRecorder(go, log, "a");
    AddRecorder(child, log, "c");
    Ref<GameObject> handle(go);
    Ref<GameObject> childHandle(child);
    // Start must be over before the log is cleared, or it would turn up in the frame under test.
    Step(1, 0.001f);
    log.clear();

    // Only marks the object. It still gets its Update and LateUpdate in the coming frame, and the
    // destruction follows those.
    Object::Destroy(go);
    EXPECT_TRUE(handle);  // still there until the end of the frame
    EXPECT_TRUE(handle->IsDestroyPending());
    Step(1, 0.001f);
    // The whole subtree is disabled before the first OnDestroy runs, parent before child in both
    // passes.
    EXPECT_EQ(log, (Log{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "a.OnDisable", "c.OnDisable",
                        "a.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(handle);
    // Only the parent was passed to Destroy; the child goes with it.
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(WorldTest, ImmediateDestroyOfAComponentRunsItsHooksAtOnce) {
    Log log;
    GameObject* go = GameObject::Create("a");
    auto* r = AddRecorder(go, log, "a");
    Ref<Recorder> handle(r);
    log.clear();
    Object::DestroyImmediate(r);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // A later frame must add nothing: the two entries from the immediate destruction stay the only
    // ones.
    Step();
    EXPECT_EQ(log.size(), 2u);
}

// A component whose object was never active has not run Awake, so its destruction skips both
// OnDisable and OnDestroy.
TEST_F(WorldTest, NeverAwokenComponentGetsNoOnDestroy) {
    Log log;
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    AddRecorder(go, log, "a");
    Object::Destroy(go);
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> h(go);
    Object::Destroy(go, 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay; the fifth reaches it and the object goes
    // in that same frame.
    Step(4, 0.02f);
    EXPECT_TRUE(h);
    Step(1, 0.02f);
    EXPECT_FALSE(h);
}

namespace {
// Adds one Recorder from inside its own Update. The flag keeps the second frame from adding
// another, and the new component's Awake and OnEnable are missing from the log because they run
// before it is set.
struct Spawner : Behaviour {
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* r = gameObject()->AddComponent<Recorder>();
        r->log = log;
        r->label = "late";
    }
};
}  // namespace

TEST_F(WorldTest, ComponentCreatedDuringUpdateStartsBeforeItsFirstUpdateInTheNextFrame) {
    Log log;
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    s->log = &log;
    Step(1, 0.01f);
    // Created in Update of frame 1: no Update or LateUpdate in that frame.
    EXPECT_TRUE(log.empty());
    Step(1, 0.01f);
    EXPECT_EQ(log, (Log{"late.Start", "late.Update", "late.LateUpdate"}));
}

namespace {
// Execution order is set per type, so these exist only to give the same recording hooks two
// different orders.
struct Early : Recorder {};
struct Late : Recorder {};
}  // namespace

TEST_F(WorldTest, HooksRunByExecutionOrderThenCreationOrder) {
    World::SetExecutionOrder<Early>(-100);
    World::SetExecutionOrder<Late>(50);
    Log log;
    GameObject* go = GameObject::Create("x");
    auto add = [&](Recorder* r, const char* label) {
        r->log = &log;
        r->label = label;
    };
    // Added in the order late, plain1, early, plain2, so that neither creation order nor its
    // reverse gives the expected result. The two plain ones share an order and fall back on
    // creation order.
    add(go->AddComponent<Late>(), "late");
    add(go->AddComponent<Recorder>(), "plain1");
    add(go->AddComponent<Early>(), "early");
    add(go->AddComponent<Recorder>(), "plain2");
    Step(1, 0.01f);
    Log updates;
    for (auto& l : log)
        if (l.ends_with(".Update")) updates.push_back(l);
    EXPECT_EQ(updates, (Log{"early.Update", "plain1.Update", "plain2.Update", "late.Update"}));
    // The order belongs to the type and is set without naming a world, so it is put back rather
    // than left for the tests that follow.
    World::SetExecutionOrder<Early>(0);
    World::SetExecutionOrder<Late>(0);
}

// A fixed step is 0.02 s, and time left over in a frame carries into the next. In the capped case
// each frame counts as 1/3 s, or 16.67 steps: dropping the remainder would give 3 * 16 = 48, while
// carrying it gives the expected 50.
TEST_F(WorldTest, FixedStepsPerFrameFollowScaledTime) {
    struct Case {
        const char* what;
        float frameTime;
        int frames;
        // Total over all the frames of the case, not per frame.
        int expectedSteps;
    };
    const Case cases[] = {
        {"one step per 0.02 s frame", 0.02f, 10, 10},
        {"two steps per 0.04 s frame", 0.04f, 5, 10},
        {"a step every other 0.01 s frame", 0.01f, 10, 5},
        {"long frames are capped at a third of a second", 1.0f, 3, 50},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so that no leftover fixed time from one case adds a step to
        // the next.
        murel::test::TestWorld local;
        Log log;
        AddRecorder(GameObject::Create("f"), log, "f");
        // A frame of zero length lets the recorder start without using up any fixed time, so the
        // count begins from nothing.
        local.Step(1, 0.0f);  // start it
        log.clear();
        local.Step(c.frames, c.frameTime);
        int steps = static_cast<int>(std::count(log.begin(), log.end(), "f.FixedUpdate"));
        EXPECT_EQ(steps, c.expectedSteps) << c.what;
    }
}

TEST_F(WorldTest, TimeScaleZeroStopsFixedStepsAndScaledTimeButNotHooks) {
    Log log;
    AddRecorder(GameObject::Create("f"), log, "f");
    Step(1, 0.02f);
    Time::SetTimeScale(0.0f);
    log.clear();
    // Both clocks are read after the scale change: the scaled one must stay at this value, while
    // the unscaled one gains 5 * 0.02 = 0.1 s.
    float t = Time::TimeSinceStart();
    float u = Time::UnscaledTime();
    Step(5, 0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "f.Update"), 5);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), t);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledTime(), u + 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
}

TEST_F(WorldTest, FrameCounterAndTimeAdvancePerStep) {
    EXPECT_EQ(Time::FrameCount(), 0);
    Step(3, 0.05f);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.15f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.15f, 1e-5f);
    Time::SetTimeScale(0.5f);
    Step(1, 0.1f);
    // Half of the 0.1 s frame, as the scale is 0.5.
    EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6f);
}

namespace {

class DeferredHookProbe : public engine::Behaviour {
public:
    // Static because Awake can run inside AddComponent, before a member could be set. It is used
    // without a null check and points at a list local to the test, so each test sets it before
    // adding a probe.
    static inline std::vector<std::string>* log = nullptr;
    // Written into the Awake entry, which shows whether the hook ran before or after the creating
    // code assigned it.
    int value = 0;
    void Awake() override { log->push_back(gameObject()->Name() + ".Awake value=" + std::to_string(value)); }
    void OnEnable() override { log->push_back(gameObject()->Name() + ".OnEnable"); }
};

class CreationScopeTest : public murel::test::WorldTest {};

TEST_F(CreationScopeTest, HooksWaitUntilTheOutermostScopeCloses) {
    std::vector<std::string> log;
    DeferredHookProbe::log = &log;
    {
        engine::World::CreationScope outer(world());
        auto* parent = engine::GameObject::Create("Parent");
        auto* child = engine::GameObject::Create("Child");
        child->transform()->SetParent(parent->transform(), false);
        {
            engine::World::CreationScope inner(world());
            // Outside a scope Awake would run within AddComponent and record value=0. The expected
            // value=2 proves that it waited for this assignment.
            child->AddComponent<DeferredHookProbe>()->value = 2;
        }
        EXPECT_TRUE(log.empty());  // the inner scope does not wake anything
        parent->AddComponent<DeferredHookProbe>()->value = 1;
        auto* hidden = engine::GameObject::Create("Hidden");
        hidden->AddComponent<DeferredHookProbe>();
        // Switched off before the outer scope closes, so it does not wake and has no entry in the
        // final list.
        hidden->SetActive(false);
        EXPECT_TRUE(log.empty());
    }
    // The child's probe was added first, yet the parent wakes first: the order follows the
    // hierarchy. Each object finishes Awake and OnEnable before the next one begins.
    EXPECT_EQ(log, (std::vector<std::string>{"Parent.Awake value=1", "Parent.OnEnable", "Child.Awake value=2",
                                             "Child.OnEnable"}));
}

TEST_F(CreationScopeTest, AssetScenesAreNeverSearchedNorWoken) {
    std::vector<std::string> log;
    DeferredHookProbe::log = &log;
    engine::Scene* assets = world().CreateAssetScene("Templates");
    // Active and carrying a probe, so only the scene it is created in keeps it from waking or
    // being found.
    auto* stored = engine::GameObject::Create("Stored", assets);
    stored->AddComponent<DeferredHookProbe>();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine::GameObject::Find("Stored"), nullptr);
    EXPECT_EQ(world().FindObjectOfType<DeferredHookProbe>(true), nullptr);
    Step(2);
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

class EarlyProbe : public engine::Behaviour {
public:
    // Shared with LateProbe, so that entries of both types land in one sequence. It must be set
    // before either type wakes.
    static inline std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back(gameObject()->Name() + ".EarlyProbe.Awake"); }
    void OnEnable() override { log->push_back(gameObject()->Name() + ".EarlyProbe.OnEnable"); }
};
class LateProbe : public engine::Behaviour {
public:
    void Awake() override { EarlyProbe::log->push_back(gameObject()->Name() + ".LateProbe.Awake"); }
};

class SceneWakeOrderTest : public murel::test::WorldTest {};

// A loaded scene wakes by execution order across all its objects, then in hierarchy order.
TEST_F(SceneWakeOrderTest, LowerOrdersWakeFirstAcrossTheScene) {
    std::vector<std::string> log;
    EarlyProbe::log = &log;
    engine::World::SetExecutionOrder<EarlyProbe>(-100);
    // The child is created last and sits deepest, so hierarchy order alone would wake it last.
    // Only its lower execution order can bring it to the front.
    world().BuildList().push_back({"Ordered", "", [](engine::Scene& scene) {
                                       auto* first = engine::GameObject::Create("First", &scene);
                                       first->AddComponent<LateProbe>();
                                       auto* second = engine::GameObject::Create("Second", &scene);
                                       second->AddComponent<LateProbe>();
                                       auto* child = engine::GameObject::Create("Child", &scene);
                                       child->transform()->SetParent(second->transform(), false);
                                       child->AddComponent<EarlyProbe>();
                                   }});
    // Index 0 is the entry just pushed, which counts on the build list having been empty. The
    // scene has woken by the time the call returns, so the order can be reset on the next line.
    world().LoadSceneNow(0);
    engine::World::SetExecutionOrder<EarlyProbe>(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Child.EarlyProbe.Awake", "Child.EarlyProbe.OnEnable",
                                             "First.LateProbe.Awake", "Second.LateProbe.Awake"}));
}

}  // namespace

namespace {

// Wakes on an object that was inactive when the scene started; its order is the lower one.
class EarlyWaker : public engine::Behaviour {
public:
    // Can be a plain member here, since the object is inactive when the component is added and the
    // test sets this before Awake runs. There is no null check, so it must be set before
    // activation.
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back(gameObject()->Name() + ".EarlyWaker.Awake"); }
    void OnEnable() override { log->push_back(gameObject()->Name() + ".EarlyWaker.OnEnable"); }
};
class LateWaker : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back(gameObject()->Name() + ".LateWaker.Awake"); }
};

}  // namespace

// An object switched on after start wakes like a loaded scene: by execution order across the
// subtree, so a low-order component (the translation mark) runs before those that read its work.
TEST_F(SceneWakeOrderTest, ActivationAfterStartWakesLowerOrdersFirst) {
    std::vector<std::string> log;
    engine::World::SetExecutionOrder<EarlyWaker>(-100);
    auto* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    holder->AddComponent<LateWaker>()->log = &log;
    // Active by its own flag but held inactive by its parent, so switching on the holder alone
    // wakes both objects.
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(holder->transform(), false);
    child->AddComponent<LateWaker>()->log = &log;
    child->AddComponent<EarlyWaker>()->log = &log;
    Step();
    // Wakes the subtree inside the call, so the lower order must still be in force here and is
    // reset only afterwards.
    holder->SetActive(true);
    engine::World::SetExecutionOrder<EarlyWaker>(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Child.EarlyWaker.Awake", "Child.EarlyWaker.OnEnable",
                                             "Holder.LateWaker.Awake", "Child.LateWaker.Awake"}));
}

namespace {

// Runs a hook body given by the test, and records the hooks it receives.
struct Reentrant : Recorder {
    // May be empty, in which case the hook is only recorded.
    std::function<void(Reentrant&)> onDestroy;
    // Only the hooks of the destruction are recorded.
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
    void OnDestroy() override {
        // Recorded before the body runs, so anything the body sets off is logged after this entry.
        Recorder::OnDestroy();
        if (onDestroy) onDestroy(*this);
    }
};

}  // namespace

// Hooks that run during a destruction and try to undo or repeat it: each object that received
// OnDestroy is gone afterwards, and its hooks ran once.
TEST_F(WorldTest, DestructionHooksCannotRepeatOrEscapeTheirDestruction) {
    struct Case {
        const char* what;
        bool deferred;  // Destroy at the end of the frame, else DestroyImmediate
        bool moves;     // the hook tries to move an object out: refused with an error
        // Bodies for OnDestroy of the child and of the parent; nullptr leaves that hook to record
        // only.
        std::function<void(Reentrant&, GameObject& parent, GameObject& elsewhere)> onChildDestroy;
        std::function<void(Reentrant&, GameObject& parent, GameObject& elsewhere)> onParentDestroy;
    };
    const Case cases[] = {
        {"the child destroys itself again", false, false,
         [](Reentrant& r, GameObject&, GameObject&) { Object::DestroyImmediate(r.gameObject()); }, nullptr},
        {"the parent destroys itself again", false, false, nullptr,
         [](Reentrant& r, GameObject&, GameObject&) { Object::DestroyImmediate(r.gameObject()); }},
        {"the child destroys its component", true, false,
         [](Reentrant& r, GameObject&, GameObject&) { Object::DestroyImmediate(&r); }, nullptr},
        {"the parent moves the child away", true, true, nullptr,
         [](Reentrant&, GameObject& parent, GameObject& elsewhere) {
             // The parent's OnDestroy runs before the child's, so the child is still attached and
             // can be fetched by index.
             parent.transform()->GetChild(0)->SetParent(elsewhere.transform());
         }},
        {"the child moves itself away", false, true,
         [](Reentrant& r, GameObject&, GameObject& elsewhere) { r.transform()->SetParent(elsewhere.transform()); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        GameObject* elsewhere = GameObject::Create("elsewhere");
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(parent->transform());
        auto* pr = parent->AddComponent<Reentrant>();
        pr->log = &log;
        pr->label = "parent";
        // Captures the loop's locals by reference, which holds because the destruction runs within
        // the same iteration.
        if (c.onParentDestroy) pr->onDestroy = [&](Reentrant& self) { c.onParentDestroy(self, *parent, *elsewhere); };
        auto* cr = child->AddComponent<Reentrant>();
        cr->log = &log;
        cr->label = "child";
        if (c.onChildDestroy) cr->onDestroy = [&](Reentrant& self) { c.onChildDestroy(self, *parent, *elsewhere); };
        // The raw pointers cannot be used once the objects are destroyed; these handles turn false
        // instead.
        Ref<GameObject> childRef(child);
        Ref<Reentrant> childHooks(cr);
        Step();
        log.clear();
        if (c.deferred) {
            Object::Destroy(parent);
            Step();
        } else {
            Object::DestroyImmediate(parent);
        }
        // The same four entries are expected in every case, whatever the hook body tried. A
        // repeated destruction would add entries, and an escaped child would lack its OnDestroy.
        EXPECT_EQ(log, (Log{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
        EXPECT_FALSE(childRef) << "every object that got OnDestroy is destroyed";
        EXPECT_TRUE(elsewhere->transform()->Children().empty());
        // A refused move reports exactly one error; destroying something again during its own
        // destruction reports none.
        EXPECT_EQ(tw.Errors().size(), c.moves ? 1u : 0u);
        Step(2);
        EXPECT_FALSE(childHooks);
        // The cases share one world, so the surviving object is removed and the error log emptied,
        // letting the next case count its errors from zero.
        Object::DestroyImmediate(elsewhere);
        tw.Log().Clear();
    }
}
