/*
 * Covers smaller engine services: random numbers, key state, start-up phases, quitting, object
 * handles, guarded callbacks, the choice of current world and the error types. The fixture tests
 * drive a world by stepping, booting or quitting it and then read the public state. Failures are
 * provoked by throwing from a callback and checked through the test world's log, while counters
 * show that the remaining work was still done. The last two tests need no fixture; one of them
 * creates its own worlds, because their order of destruction is what it tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

TEST_F(WorldTest, RandomRangesAndSeeding) {
    Random::InitState(7);
    std::set<int> ints;
    float lo = 1, hi = 0;
    // The fixed seed makes the run repeatable. The checks on lo and hi each need a draw in the
    // outer 0.01 of a range 2 wide, about 1 in 200, so 4000 draws should give some 20 at each end.
    for (int i = 0; i < 4000; ++i) {
        // The integer range leaves out its upper bound, so 3 must not appear; the float range
        // below may return either end.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ints.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    // An empty integer range gives back its bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(99);
    float a = Random::Value();
    Random::InitState(99);
    EXPECT_EQ(Random::Value(), a);
}

TEST_F(WorldTest, KeysReportHeldPressedAndReleasedPerFrame) {
    world().SetKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The press edge lasts for one step, while the held state stays until the release.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    world().SetKey(KeyCode::Space, false);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // A click between two frames still shows its press edge.
    world().SetKey(KeyCode::Mouse0, true);
    world().SetKey(KeyCode::Mouse0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Both edges are reported for the same frame, but the held state follows the last event, which
    // is the release.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(KeyCodeFromName("LeftShift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeName(KeyCode::F3), "F3");
}

TEST_F(WorldTest, StartupPhasesRunInPhaseThenOrderAndQuitNotifiesOnce) {
    std::vector<std::string> order;
    auto& s = world().Startup();
    // Registered out of order on purpose. The phase decides first and the number sorts within it,
    // so storage (-1) precedes loader (5), and input (-3) precedes translator (0) although it is
    // registered last of the four.
    s.Register(StartupPhase::BeforeSceneLoad, 0, "translator", [&] { order.push_back("translator"); });
    s.Register(StartupPhase::SubsystemRegistration, 5, "loader", [&] { order.push_back("loader"); });
    s.Register(StartupPhase::SubsystemRegistration, -1, "storage", [&] { order.push_back("storage"); });
    s.Register(StartupPhase::BeforeSceneLoad, -3, "input", [&] { order.push_back("input"); });
    // Throws ahead of "after" in the same phase, to show that a failing step is logged and the
    // later ones still run.
    s.Register(StartupPhase::AfterSceneLoad, 0, "failing", [] { throw std::runtime_error("boom"); });
    s.Register(StartupPhase::AfterSceneLoad, 1, "after", [&] { order.push_back("after"); });
    world().BuildList().push_back({"Only", "", [&](Scene&) { order.push_back("scene"); }});
    world().Boot();
    EXPECT_EQ(order, (std::vector<std::string>{"storage", "loader", "input", "translator", "scene", "after"}));
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Exception, "start-up step 'failing' failed: boom"));

    struct Quitter : Behaviour {
        int* n;
        void OnApplicationQuit() override { ++*n; }
    };
    int quits = 0, handlers = 0;
    GameObject::Create("q")->AddComponent<Quitter>()->n = &quits;
    Application::AddQuitHandler([&] { ++handlers; });
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    world().Quit();
    // A repeated quit must not notify again: the hook and the handler are each counted once over
    // all these calls.
    world().Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(handlers, 1);
}

TEST_F(WorldTest, HandlesReadAbsentAfterDestructionAndCompareByObject) {
    GameObject* go = GameObject::Create("x");
    Transform* t = go->transform();
    Ref<Transform> rt(t);
    // A handle converts to one of a base type and still compares equal, since comparison goes by
    // the object referred to. RefCast goes the other way.
    Ref<Component> rc = rt;
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.WasAssigned());
    EXPECT_TRUE(rc == rt);
    EXPECT_EQ(RefCast<Transform>(rc).Get(), t);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(rc);
    // Tells a handle whose object was destroyed from one that never had an object, as both test
    // false.
    EXPECT_TRUE(rt.WasAssigned());
    EXPECT_EQ(rt.Get(), nullptr);
}

TEST_F(WorldTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    struct Bad : Behaviour {
        void Update() override { throw std::runtime_error("broken"); }
    };
    struct Good : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    GameObject::Create("b")->AddComponent<Bad>();
    auto* g = GameObject::Create("g")->AddComponent<Good>();
    Step(2);
    EXPECT_EQ(g->updates, 2);
    // One exception per step: a component that throws is not switched off and gets its Update
    // again in the next frame.
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception).size(), 2u);
}

// Every kind of World handler: one that throws is logged and the frame (and the others) go on;
// one that removes itself while it runs finishes safely and is not called again.
TEST_F(WorldTest, WorldHandlersAreGuardedAndMayRemoveThemselves) {
    // Gives the handler kinds one shape: add wraps a plain callback in the signature that kind
    // needs and returns its id, and raise causes one dispatch.
    struct Kind {
        const char* what;
        std::function<int(World&, std::function<void()>)> add;
        std::function<void(World&)> raise;
    };
    // The checks count one call per raise, so a step of 0.02 has to contain exactly one fixed
    // step.
    const Kind kinds[] = {
        {"frame start", [](World& w, auto fn) { return w.AddFrameStartHandler(std::move(fn)); },
         [](World& w) { w.Step(0.02f); }},
        {"fixed step", [](World& w, auto fn) { return w.AddFixedStepHandler([fn](float) { fn(); }); },
         [](World& w) { w.Step(0.02f); }},
        {"render", [](World& w, auto fn) { return w.AddRenderHandler(std::move(fn)); },
         [](World& w) { w.Step(0.02f); }},
        {"scene loaded", [](World& w, auto fn) { return w.AddSceneLoadedHandler([fn](Scene&) { fn(); }); },
         [](World& w) { w.LoadSceneNow(0); }},
    };
    // Gives LoadSceneNow(0) something to load. The scene builds nothing, so counter does not come
    // back after the load.
    world().BuildList().push_back({"Empty", "", [](Scene&) {}});
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        tw.Log().Clear();
        int failing = k.add(world(), [] { throw std::runtime_error("host command failed"); });
        int after = 0;
        int later = k.add(world(), [&] { ++after; });
        // Removes itself, then uses what it captured: the closure must outlive the removal.
        auto token = std::make_shared<int>(7);
        // Once the local token is reset below, the closure holds the only owner, so watch expires
        // exactly when the closure is freed.
        std::weak_ptr<int> watch = token;
        int selfId = 0, selfRuns = 0;
        bool aliveAfterRemoval = false;
        // selfId is captured by reference because the id is known only after add returns; a copy
        // would still hold 0 when the handler removes itself.
        selfId = k.add(world(), [&, token] {
            ++selfRuns;
            world().RemoveHandler(selfId);
            aliveAfterRemoval = !watch.expired() && *token == 7;
        });
        token.reset();
        int updatesBefore = counter->updates;
        k.raise(world());
        EXPECT_EQ(after, 1) << "the handler after the failing one still runs";
        // Checked before the second raise, in which the failing handler throws again and adds
        // another message.
        ASSERT_EQ(tw.Log().Messages(LogLevel::Exception).size(), 1u);
        EXPECT_NE(tw.Log().Messages(LogLevel::Exception)[0].find("host command failed"), std::string::npos);
        EXPECT_TRUE(aliveAfterRemoval);
        k.raise(world());
        EXPECT_EQ(selfRuns, 1) << "a removed handler is not called again";
        EXPECT_TRUE(watch.expired()) << "and is freed once no dispatch runs";
        // The two raises were two frames for the step-driven kinds. A scene load runs no frame and
        // destroys the object counter points to, so it must not be read here.
        if (std::string(k.what) != "scene loaded") {
            EXPECT_EQ(counter->updates, updatesBefore + 2) << "the frame went on";
        } else {
            counter = GameObject::Create("counter")->AddComponent<Counter>();  // the load replaced it
        }
        world().RemoveHandler(failing);
        // This callback refers to after, a local of this pass of the loop, so it has to be
        // unregistered before the pass ends.
        world().RemoveHandler(later);
    }
}

TEST(WorldLifetimeTest, TheCurrentWorldIsTheNewestLiveOneWhateverTheDestructionOrder) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    auto third = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), third.get());
    // Destroying a world that is not current changes nothing now, but it must be gone from the
    // fallback order: once third dies, first takes over.
    second.reset();
    EXPECT_EQ(&World::Current(), third.get());
    third.reset();
    EXPECT_EQ(&World::Current(), first.get()) << "the one destroyed earlier is skipped";
    first.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(ErrorsTest, KindsCarryMessagesArgumentNamesValuesAndCauses) {
    try {
        try {
            throw IOError("文件夹不存在");
        } catch (...) {
            // The actual value is kept as text, so 5 reads back as "5". With no message given,
            // what() is the bare parameter name.
            throw ArgumentOutOfRangeError("searchOption", 5);
        }
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "searchOption");
        EXPECT_EQ(e.ActualValue(), "5");
        EXPECT_STREQ(e.what(), "searchOption");
    }
    ArgumentNullError n("path");
    EXPECT_EQ(n.ParamName(), "path");
    EXPECT_STREQ(n.what(), "path");
    ArgumentNullError named("destFileName", "ArgumentNull_FileName");
    EXPECT_STREQ(named.what(), "ArgumentNull_FileName");
    // ArgumentError takes the message first and the parameter name second, the reverse of
    // ArgumentNullError above.
    ArgumentError a("Argument_EmptyFileName", "destFileName");
    EXPECT_EQ(a.ParamName(), "destFileName");
    const Error& base = a;
    EXPECT_EQ(base.Message(), "Argument_EmptyFileName");

    auto cause = std::make_exception_ptr(IOError("disk"));
    // The cause is held as an exception pointer, so rethrowing it restores the original type and
    // an IOError handler can catch it.
    Error wrapped("outer", cause);
    try {
        std::rethrow_exception(wrapped.Cause());
    } catch (const IOError& e) {
        EXPECT_STREQ(e.what(), "disk");
    }
}
