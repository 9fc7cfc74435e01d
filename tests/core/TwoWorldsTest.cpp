// Two Worlds alive at once in one process (tests, tools) are independent: each steps its own
// objects, counts its own input frames and keeps its own stores, and either may go first.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/ExecutionOrder.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "input/InputTimer.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* SharedFile = "/idbfs/murel/who.txt";

// Holds the "Fire" button down from its first frame on, in the controls' slot of the frame.
struct HeldButton : InputBase {
    HeldButton() { World::SetExecutionOrder<HeldButton>(engine::order::Controls); }
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Update() override { PostValue(true); }
    std::string key = "Fire";

protected:
    void Release() override { PostValue(false); }
};

// A game script of one World: what it reads each frame through the static facades, and, in its
// first two frames, what it writes to its World's stores.
struct Probe : Behaviour {
    void Update() override {
        ++updates;
        frame = Time::FrameCount();
        buttons += InputCtrl::GetButtonDown("Fire") ? 'd' : InputCtrl::GetButton("Fire") ? 'h' : '-';
        if (updates == 1) {
            PlayerPrefs::SetString("who", Name());
            FileWebGL::WriteAllText(SharedFile, Name());  // commits the store
        } else {
            seenFile = FileWebGL::ReadAllText(SharedFile);
            seenPref = PlayerPrefs::GetString("who", "<absent>");
            if (updates == 2) PlayerPrefs::SetString("pending", Name());  // committed only by the quit
        }
    }
    int updates = 0, frame = 0, pings = 0;
    std::string buttons, seenFile, seenPref;
};

// "The one" script of its World, as the game's settings holder and managers are.
struct Keeper : Behaviour {
    static inline PerWorldRef<Keeper> instance;
    void Awake() override { instance = this; }
    void Update() override { sawItself = instance.Get() == this; }
    bool sawItself = false;
};

class TwoWorlds : public ::testing::Test {
protected:
    // A World set up as the game sets its own up: its preference store in its own file, the
    // storage core and the input registry started by its boot, an input timer and one scene
    // holding a button and a probe named `name`. Each World is the newest one while it is made.
    struct Game {
        std::unique_ptr<murel::test::TestWorld> tw;
        std::string file;
        Probe* probe = nullptr;
        World& world() { return tw->world(); }
    };
    Game Make(const std::string& name) {
        Game g;
        g.tw = std::make_unique<murel::test::TestWorld>();
        g.file = (std::filesystem::path(dir) / (name + ".db")).string();
        InstallPlayerPrefs(g.world(), g.file);
        InnerCore::OfferSubstituteStore(InnerCore::EnginePreferenceStore());
        InnerCore::RegisterStartup(g.world());
        InputCtrl::RegisterStartup(g.world());
        g.world().Boot();
        Scene* scene = g.world().CreateScene(name);
        InputTimer::Instance();
        GameObject::Create("Button", scene)->AddComponent<HeldButton>();
        g.probe = GameObject::Create(name, scene)->AddComponent<Probe>();
        return g;
    }
    void SetUp() override {
        dir = murel::test::TempDir("worlds");
        a = Make("A");
        b = Make("B");
    }
    void TearDown() override {
        a.tw.reset();
        b.tw.reset();
        PlayerPrefs::SetCurrent(nullptr);
        InnerCore::OfferSubstituteStore(std::nullopt);
        World::SetMethodInvoker(nullptr);
        std::filesystem::remove_all(dir);
    }
    // What a later process finds in a World's store file: only what was committed.
    static std::string Committed(const Game& g, const std::string& key) {
        return OpenSqlitePreferenceStore(g.file)->GetString(key, "<absent>");
    }

    std::string dir;
    Game a, b;
};

}  // namespace

TEST_F(TwoWorlds, ObjectsStayWithTheWorldTheyWereMadeIn) {
    // B is the newest World, so it is the current one outside any frame; A's objects still
    // belong to A, and everything done to them goes to A.
    Scene* sceneA = a.probe->gameObject()->scene();
    Ref<GameObject> late = GameObject::Create("Late", sceneA);
    Ref<Probe> lateProbe = late->AddComponent<Probe>();
    EXPECT_EQ(&late->world(), &a.world());
    EXPECT_EQ(lateProbe->world(), &a.world());
    EXPECT_EQ(&sceneA->world(), &a.world());
    EXPECT_EQ(&b.probe->gameObject()->world(), &b.world());
    GameObject* free = GameObject::Create("Free");
    EXPECT_EQ(&free->world(), &b.world()) << "without a scene, an object goes to the current World";

    World::SetMethodInvoker([](Behaviour& target, std::string_view method) {
        auto* p = dynamic_cast<Probe*>(&target);
        if (!p || method != "Ping") return false;
        ++p->pings;
        return true;
    });
    lateProbe->Invoke("Ping", 0.05f);
    b.tw->Step(10);
    EXPECT_EQ(lateProbe->updates, 0) << "B's frames do not run A's objects";
    EXPECT_EQ(lateProbe->pings, 0) << "a delayed call waits for its own World's time";
    a.tw->Step(3);
    ASSERT_TRUE(lateProbe);
    EXPECT_EQ(lateProbe->updates, 3);
    EXPECT_EQ(lateProbe->frame, 3) << "A's scripts read A's frame counter";
    EXPECT_EQ(lateProbe->pings, 1);
    EXPECT_EQ(b.probe->frame, 10);

    late->SetActive(false);
    a.tw->Step();
    EXPECT_EQ(lateProbe->updates, 3) << "deactivated in A";
    Object::Destroy(late);
    b.tw->Step();
    EXPECT_TRUE(late) << "destroyed at the end of A's frame, not B's";
    a.tw->Step();
    EXPECT_FALSE(lateProbe);
}

TEST_F(TwoWorlds, EachCountsItsOwnInputFrames) {
    // Frames interleaved A, B, A, A, B, A: A steps four times, B twice.
    a.tw->Step();
    b.tw->Step();
    a.tw->Step(2);
    b.tw->Step();
    a.tw->Step();

    InputTimer* timerA = a.world().FindObjectOfType<InputTimer>();
    InputTimer* timerB = b.world().FindObjectOfType<InputTimer>();
    ASSERT_NE(timerA, nullptr);
    ASSERT_NE(timerB, nullptr) << "B made a timer of its own";
    EXPECT_EQ(InputTimer::Instance(), timerB) << "the current World's timer";
    EXPECT_EQ(timerA->FrameCount(), 4);
    EXPECT_EQ(timerB->FrameCount(), 2);
    EXPECT_EQ(a.probe->frame, 4);
    EXPECT_EQ(a.probe->buttons, "dhhh") << "pressed once in A's first frame, held since";
    EXPECT_EQ(b.probe->buttons, "dh") << "B's press edge is its own";

    // B goes on alone once A is gone.
    a.tw.reset();
    b.tw->Step();
    EXPECT_EQ(timerB->FrameCount(), 3);
    EXPECT_EQ(b.probe->buttons, "dhh");
}

TEST_F(TwoWorlds, EachKeepsItsOwnStores) {
    a.tw->Step();
    b.tw->Step();
    a.tw->Step();
    b.tw->Step();

    EXPECT_EQ(a.probe->seenFile, "A");
    EXPECT_EQ(a.probe->seenPref, "A");
    EXPECT_EQ(b.probe->seenFile, "B");
    EXPECT_EQ(b.probe->seenPref, "B");
    EXPECT_EQ(Committed(a, "who"), "A");
    EXPECT_EQ(Committed(b, "who"), "B");

    // Quitting A commits A's store and nothing of B's.
    a.world().Quit();
    EXPECT_EQ(Committed(a, "pending"), "A");
    EXPECT_EQ(Committed(b, "pending"), "<absent>");

    // B goes on alone once A is gone.
    a.tw.reset();
    b.tw->Step();
    EXPECT_EQ(b.probe->seenFile, "B");
    EXPECT_EQ(b.probe->seenPref, "B");
    b.world().Quit();
    EXPECT_EQ(Committed(b, "pending"), "B");
    EXPECT_EQ(b.tw->Errors(), std::vector<std::string>{});
}

TEST_F(TwoWorlds, EachKeepsItsOwnSingleScripts) {
    auto* keeperA = GameObject::Create("Keeper", a.probe->gameObject()->scene())->AddComponent<Keeper>();
    auto* keeperB = GameObject::Create("Keeper", b.probe->gameObject()->scene())->AddComponent<Keeper>();
    a.tw->Step();
    b.tw->Step();
    EXPECT_TRUE(keeperA->sawItself) << "B's keeper, made later, is not A's";
    EXPECT_TRUE(keeperB->sawItself);
    EXPECT_EQ(Keeper::instance.Get(), keeperB) << "outside any frame: the current World's";
    Object::DestroyImmediate(keeperB->gameObject());
    EXPECT_EQ(Keeper::instance.Get(), nullptr);
    a.tw->Step();
    EXPECT_TRUE(keeperA->sawItself);
}
