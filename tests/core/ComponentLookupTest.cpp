// Component lookups by type id and the World's lists of live components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

// A small family: Glow <- Lantern <- Torch, and an unrelated Sound.
struct Glow : Behaviour {};
struct Lantern : Glow {};
struct Torch : Lantern {};
// Shares nothing with the Glow family below Behaviour, so lookups by Glow must pass it over.
struct Sound : Behaviour {};
// Derives from Component directly, so a lookup by Behaviour must not match it.
struct Plain : Component {};

// Component as a second base, after a class with data: the pointer must be adjusted.
struct Sizeable {
    // The virtual destructor also matters for layout: on common ABIs a polymorphic first base
    // stays at the front of Crate, which pushes Behaviour to a non-zero offset. A base with plain
    // data only could be placed behind it, and no pointer would need adjusting.
    virtual ~Sizeable() = default;
    double size = 2.0;
};
struct Crate : Sizeable, Behaviour {};
// Adds one more level, so the adjusted pointer is also tested on a type derived from the one asked
// for.
struct BigCrate : Crate {};
// A private base is not "a" that base, as for dynamic_cast.
struct Hidden : private Sizeable, Behaviour {};

template <typename T>
int Id() {
    // Gives an id for classes that are not components as well; the tests use it with Sizeable and
    // Object.
    return ComponentType::IdOf<T>();
}

}  // namespace

TEST_F(WorldTest, TypeIdsMatchWhatDynamicCastSays) {
    GameObject* go = GameObject::Create("box");
    std::vector<Component*> made = {
        go->transform(),           go->AddComponent<Glow>(),     go->AddComponent<Lantern>(),
        go->AddComponent<Torch>(), go->AddComponent<Sound>(),    go->AddComponent<Plain>(),
        go->AddComponent<Crate>(), go->AddComponent<BigCrate>(), go->AddComponent<Hidden>()};
    struct Query {
        const char* name;
        int id;
        bool (*cast)(Component*);
    };
    const Query queries[] = {
        {"Component", Id<Component>(), [](Component* c) { return dynamic_cast<Component*>(c) != nullptr; }},
        {"Behaviour", Id<Behaviour>(), [](Component* c) { return dynamic_cast<Behaviour*>(c) != nullptr; }},
        {"Object", Id<Object>(), [](Component* c) { return dynamic_cast<Object*>(c) != nullptr; }},
        {"Transform", Id<Transform>(), [](Component* c) { return dynamic_cast<Transform*>(c) != nullptr; }},
        {"Glow", Id<Glow>(), [](Component* c) { return dynamic_cast<Glow*>(c) != nullptr; }},
        {"Lantern", Id<Lantern>(), [](Component* c) { return dynamic_cast<Lantern*>(c) != nullptr; }},
        {"Torch", Id<Torch>(), [](Component* c) { return dynamic_cast<Torch*>(c) != nullptr; }},
        {"Sound", Id<Sound>(), [](Component* c) { return dynamic_cast<Sound*>(c) != nullptr; }},
        {"Plain", Id<Plain>(), [](Component* c) { return dynamic_cast<Plain*>(c) != nullptr; }},
        {"Sizeable", Id<Sizeable>(), [](Component* c) { return dynamic_cast<Sizeable*>(c) != nullptr; }},
        {"Crate", Id<Crate>(), [](Component* c) { return dynamic_cast<Crate*>(c) != nullptr; }},
        {"BigCrate", Id<BigCrate>(), [](Component* c) { return dynamic_cast<BigCrate*>(c) != nullptr; }},
        {"Hidden", Id<Hidden>(), [](Component* c) { return dynamic_cast<Hidden*>(c) != nullptr; }},
    };
    for (Component* c : made)
        for (const Query& q : queries) EXPECT_EQ(c->IsA(q.id), q.cast(c)) << TypeNameOf(typeid(*c)) << " as " << q.name;
}

TEST_F(WorldTest, GetComponentFindsDerivedTypesInOrderAndSkipsDestroyedOnes) {
    GameObject* go = GameObject::Create("lights");
    // The order of these four calls matters: the lookups below return matches in the order of
    // attachment.
    auto* sound = go->AddComponent<Sound>();
    auto* lamp = go->AddComponent<Lantern>();
    auto* torch = go->AddComponent<Torch>();
    auto* light = go->AddComponent<Glow>();
    EXPECT_EQ(go->GetComponent<Glow>(), lamp);  // the first that is a Glow, not the exact type
    EXPECT_EQ(go->GetComponent<Torch>(), torch);
    EXPECT_EQ(go->GetComponent<Sound>(), sound);
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    // The unrelated sound was attached first but is left out, and a base-class query returns
    // derived types in the same list.
    EXPECT_EQ(go->GetComponents<Glow>(), (std::vector<Glow*>{lamp, torch, light}));
    EXPECT_EQ(go->GetComponents<Lantern>(), (std::vector<Lantern*>{lamp, torch}));
    // The four attached here; the Transform is a Component but not a Behaviour.
    EXPECT_EQ(go->GetComponents<Behaviour>().size(), 4u);

    // Takes effect at once, so the next match moves up to the torch. The deferred Destroy further
    // down needs a Step before the torch is gone.
    Object::DestroyImmediate(lamp);
    EXPECT_EQ(go->GetComponent<Glow>(), torch);
    Object::Destroy(torch);
    Step();
    // The remaining Glow is a base of Lantern, not a Lantern, so this lookup finds nothing.
    EXPECT_EQ(go->GetComponent<Lantern>(), nullptr);
    EXPECT_EQ(go->GetComponent<Glow>(), light);
}

TEST_F(WorldTest, GetComponentReturnsTheComponentWhereItIsASecondBase) {
    GameObject* go = GameObject::Create("crates");
    auto* crate = go->AddComponent<BigCrate>();
    Crate* asCrate = go->GetComponent<Crate>();
    // The comparison converts BigCrate* to Crate*, so a result with a wrong offset would differ
    // even though it came from the right object.
    ASSERT_EQ(asCrate, crate);
    EXPECT_EQ(asCrate->size, 2.0);  // the pointer reaches the object's own fields
    // A lookup by a class that is not a component still works (by cast).
    Sizeable* asSizeable = go->GetComponent<Sizeable>();
    ASSERT_NE(asSizeable, nullptr);
    EXPECT_EQ(asSizeable, static_cast<Sizeable*>(crate));
    // The search upwards starts at the object itself, which has no parent here. From the child
    // below it climbs one level.
    EXPECT_EQ(go->GetComponentInParent<Crate>(), crate);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    EXPECT_EQ(child->GetComponentInParent<BigCrate>(), crate);
    // The search downwards starts at the object too: both it and the child have a Transform, and
    // its own is returned.
    EXPECT_EQ(go->GetComponentInChildren<Transform>(), go->transform());
}

namespace {
// Classes looked up for the first time only after components of them exist, one of them first
// asked from a base's destructor, where the component is no longer all of its class.
struct Flag {
    virtual ~Flag() = default;
};
struct Badge : Behaviour {};
struct Asker : Behaviour {
    bool* answer = nullptr;
    ~Asker() override {
        if (answer) *answer = IsA<Flag>();
    }
};
struct Flagged : Asker, Flag {};
struct Pinned : Badge {};
struct Repinned : Pinned {};
}  // namespace

TEST_F(WorldTest, ClassesLookedUpLateAreFoundAndATearDownAnswerIsNotKept) {
    GameObject* go = GameObject::Create("late");
    auto* pinned = go->AddComponent<Pinned>();
    auto* repinned = go->AddComponent<Repinned>();
    // Badge gets its id after both classes have learned every id there was; Pinned had an id,
    // but no test, when Repinned learned it.
    EXPECT_EQ(go->GetComponents<Badge>(), (std::vector<Badge*>{pinned, repinned}));
    EXPECT_EQ(go->GetComponents<Pinned>(), (std::vector<Pinned*>{pinned, repinned}));

    bool inDestructor = true;
    auto* flagged = go->AddComponent<Flagged>();
    flagged->answer = &inDestructor;
    Object::DestroyImmediate(flagged);
    Step();                      // the component is deleted at the end of the frame
    EXPECT_FALSE(inDestructor);  // by then only its Asker part is left, as dynamic_cast says
    auto* again = go->AddComponent<Flagged>();
    EXPECT_TRUE(again->IsA<Flag>());
    EXPECT_EQ(go->GetComponent<Flagged>(), again);
}

namespace {
// Copies the live list into a vector, so that a test can compare members and order in one step and
// keep the result while the world changes.
template <typename T>
std::vector<T*> Live(World& w) {
    std::vector<T*> out;
    for (T* c : w.LiveComponents<T>()) out.push_back(c);
    return out;
}
}  // namespace

TEST_F(WorldTest, LiveListsFollowEnableActivationAndDestruction) {
    GameObject* a = GameObject::Create("a");
    auto* early = a->AddComponent<Lantern>();
    auto* off = a->AddComponent<Glow>();
    // Disabled before anybody asks for the list, so the first gathering has to filter it out, just
    // like the torch on the inactive object.
    off->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* asleep = hidden->AddComponent<Torch>();
    // The first request gathers what is live already: enabled, on an active object.
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{early}));

    auto* later = a->AddComponent<Torch>();
    // The list already exists by now, so it has to pick up the new component as it goes live.
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{early, later}));
    EXPECT_EQ(Live<Torch>(world()), (std::vector<Torch*>{later}));
    off->SetEnabled(true);
    hidden->SetActive(true);
    // The order is that of going live, not of creation: off was created before later but enabled
    // after it, so it stands behind.
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{early, later, off, asleep}));
    EXPECT_EQ(Live<Torch>(world()), (std::vector<Torch*>{later, asleep}));

    a->SetActive(false);  // its three leave; the other object's stays
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{asleep}));
    a->SetActive(true);
    // Only the count is checked here. The components that return join behind asleep, which never
    // left, as the next comparison shows for off.
    EXPECT_EQ(Live<Glow>(world()).size(), 4u);

    early->SetEnabled(false);
    Object::DestroyImmediate(later);
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{asleep, off}));
    Object::Destroy(hidden);
    Step();
    EXPECT_EQ(Live<Glow>(world()), (std::vector<Glow*>{off}));
    // A type whose last component is gone and a type that had none in this test both give an empty
    // list.
    EXPECT_TRUE(world().LiveComponents<Torch>().empty());
    EXPECT_TRUE(world().LiveComponents<Sound>().empty());
}

namespace {
// Counts the live glows its hooks see, while its own object goes away.
struct Witness : Glow {
    // Set on the second witness only. It switches on the extra lookup in Note.
    Witness* other = nullptr;
    // Note follows this pointer unchecked, so it must be set before the object is disabled or
    // destroyed.
    std::vector<std::string>* seen = nullptr;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        // Writes lines such as "OnDisable:2". With other set, a lookup through the dying object
        // adds " found" or " none", showing whether its components can still be reached.
        std::string line = std::string(hook) + ":" + std::to_string(World::Current().LiveComponents<Glow>().size());
        if (other) line += GetComponent<Witness>() ? " found" : " none";
        seen->push_back(line);
    }
};
// Turns itself off as it is enabled.
struct Shy : Glow {
    // Disables the component while it is still being enabled, so the live list must not keep it
    // once both calls have returned.
    void OnEnable() override { SetEnabled(false); }
};
}  // namespace

TEST_F(WorldTest, LiveListsDuringDestructionAndSelfDisablingHooks) {
    std::vector<std::string> seen;
    GameObject* keep = GameObject::Create("keep");
    keep->AddComponent<Glow>();
    GameObject* go = GameObject::Create("dying");
    auto* first = go->AddComponent<Witness>();
    auto* second = go->AddComponent<Witness>();
    first->seen = second->seen = &seen;
    second->other = first;
    ASSERT_EQ(world().LiveComponents<Glow>().size(), 3u);
    // Three glows are live at this point. The first OnDisable sees 2 and the second sees 1. Both
    // OnDisable calls come before the first OnDestroy.
    Object::DestroyImmediate(go);
    // Each has left the list when its OnDisable runs; by OnDestroy only the kept glow is live,
    // and components of the dying object can still find each other.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnDisable:2", "OnDisable:1 found", "OnDestroy:1", "OnDestroy:1 found"}));
    EXPECT_EQ(keep->GetComponent<Witness>(), nullptr);

    // The hook has already run when AddComponent returns, so the component is off at once and the
    // count stays at the one kept glow.
    auto* shy = keep->AddComponent<Shy>();
    EXPECT_FALSE(shy->enabled());
    EXPECT_EQ(world().LiveComponents<Glow>().size(), 1u);
}

TEST_F(WorldTest, LiveListsLeaveOutObjectTemplatesAndUnloadedScenes) {
    // Objects in an asset scene are stored templates: the prefab's Lantern is attached to an
    // active object but does not count as live.
    Scene* templates = world().CreateAssetScene("templates");
    GameObject* prefab = GameObject::Create("prefab", templates);
    prefab->AddComponent<Lantern>();
    EXPECT_TRUE(world().LiveComponents<Glow>().empty());
    // Loading index 0 below runs this function, and the object it creates belongs to the new
    // scene.
    world().BuildList().push_back({"Next", "", [](Scene&) { GameObject::Create("new")->AddComponent<Torch>(); }});
    GameObject::Create("old")->AddComponent<Lantern>();
    EXPECT_EQ(world().LiveComponents<Glow>().size(), 1u);
    world().LoadSceneNow(0);
    ASSERT_EQ(world().LiveComponents<Glow>().size(), 1u);
    // The count is 1 before and after the load, so only the name shows that the old lantern went
    // and the new torch came.
    EXPECT_EQ(world().LiveComponents<Glow>()[0]->gameObject()->Name(), "new");
}
