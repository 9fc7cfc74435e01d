#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/common/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/EventList.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/TypeOf.h"
#include "menus/DataToSave.h"
#include "menus/PauseMenuManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "player/FirstPersonCameraManager.h"
#include "player/PlayerFallingManager.h"
#include "player/PlayerInteractionsManager.h"
#include "player/InteractableObject.h"
#include "world/WireBoxManager.h"
#include "world/FaildChaseSceneSingleton.h"
#include "world/MonsterInChaseManager.h"
#include "utilities/TriggerColliderUtility.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "tests/support/SteadyControl.h"
#include "tests/scenes/GameWorldFixture.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The story's scenes in play order, after the main menu.
const char* const StoryScenes[] = {"IntroScene", "ForestScene", "TowerScene",
                                   "ChaseScene", "LeverScene",  "DisruptEndingScene"};

// The game World, as a returning player starts it: the save exists, so the scenes' settings
// holders load it (a first start reports the missing file, which is not the scenes' doing).
class GameWorldTest : public murel::test::GameWorldFixture {
protected:
    // The base SetUp has to come first, since it creates the world. ForestScene is loaded because
    // it places the DataToSave that writes the save. What this first load logs stays in the log,
    // so a test that asserts on problems clears it first. If the assertion here fails, the test
    // body is not run.
    void SetUp() override {
        GameWorldFixture::SetUp();
        world_->LoadSceneNow(world_->BuildIndexOf("ForestScene"));
        ASSERT_NE(DataToSave::Instance(), nullptr);
        DataToSave::Instance()->SaveData();
        world_->Step(1.0f / 60.0f);
    }
    std::vector<std::string> Problems() const { return LoggedProblems(); }
};

class StorySceneTest : public GameWorldTest, public ::testing::WithParamInterface<const char*> {};

// Why a persistent call could not run, resolved the way an event list resolves it when invoked;
// empty when it would reach its method.
std::string Unreachable(const PersistentCall& call) {
    Object* target = call.target.Get();
    if (!target) return "its target is missing";
    const TypeInfo* type =
        call.typeName.empty() ? TypeRegistry::TypeOfObject(target) : TypeRegistry::Find(call.typeName);
    if (!type) return fmt::format("the type {} is not registered", call.typeName);
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    if (!type->IsA(TypeOf<GameObject>())) {
        bool found = false;
        const TypeInfo* own = TypeRegistry::TypeOfObject(target);
        if (own && own->IsA(type)) found = true;
        if (go)
            for (auto& c : go->Components()) {
                const TypeInfo* t = TypeRegistry::TypeOfObject(c.get());
                if (t && t->IsA(type)) found = true;
            }
        if (!found) return fmt::format("'{}' has no {}", target->Name(), type->Name());
    }
    // The method is looked up on the component the call reaches, as the event list does.
    const TypeInfo* actual = type;
    if (!type->IsA(TypeOf<GameObject>()) && go)
        for (auto& c : go->Components()) {
            const TypeInfo* t = TypeRegistry::TypeOfObject(c.get());
            if (t && t->IsA(type)) {
                actual = t;
                break;
            }
        }
    auto hasMethod = [&](auto&& fits) {
        for (const TypeInfo* t = actual; t; t = t->BaseType())
            for (const auto& m : t->DeclaredMethods())
                if (m->Name() == call.methodName && fits(*m)) return true;
        return false;
    };
    const TypeInfo* argument = nullptr;
    switch (call.mode) {
        case PersistentCallMode::Void: break;
        case PersistentCallMode::Bool: argument = TypeOf<bool>(); break;
        case PersistentCallMode::Int: argument = TypeOf<int>(); break;
        case PersistentCallMode::Float: argument = TypeOf<float>(); break;
        case PersistentCallMode::String: argument = TypeOf<std::string>(); break;
        case PersistentCallMode::Arguments:
            if (!actual->FindMethod(call.methodName, static_cast<int>(call.arguments.size())))
                return fmt::format("{} has no method {} taking {} arguments", actual->Name(), call.methodName,
                                   call.arguments.size());
            return "";
        case PersistentCallMode::Dynamic:
            // The event's own value is only known when it fires: a one-parameter method must exist.
            if (!hasMethod([](const MethodInfo& m) { return m.ParameterCount() == 1; }))
                return fmt::format("{} has no one-parameter method {}", actual->Name(), call.methodName);
            return "";
        case PersistentCallMode::Object: {
            if (!call.objectArgument) {
                if (hasMethod(
                        [](const MethodInfo& m) { return m.ParameterType() && m.ParameterType()->IsObjectType(); }))
                    return "";
                return fmt::format("{} has no method {} taking an object", actual->Name(), call.methodName);
            }
            argument = TypeRegistry::TypeOfObject(call.objectArgument.Get());
            if (!argument) argument = TypeOf<Object>();
            break;
        }
    }
    if (call.mode == PersistentCallMode::Int && hasMethod([](const MethodInfo& m) {
            return m.ParameterCount() == 1 && m.ParameterType() && m.ParameterType()->IsEnum();
        }))
        return "";
    if (!actual->FindMethod(call.methodName, argument))
        return fmt::format("{} has no method {}({})", actual->Name(), call.methodName,
                           argument ? argument->Name() : "");
    return "";
}

// The event list a field holds: a plain one, or a control's (a button's click, a switch's,
// slider's or list's change), which is an event list too.
const EventList* EventListIn(const MemberInfo& field, void* at) {
    // A field without an address holds no list, and the caller treats null as nothing to collect.
    if (!at) return nullptr;
    const TypeInfo* type = field.DeclaredType();
    if (type == TypeOf<EventList>()) return static_cast<const EventList*>(at);
    // The address is untyped, so it is cast to the exact event type first and only then converted
    // to its EventList base. Casting straight to EventList would be wrong if the base did not lie
    // at the start of the object. An event with another value type needs its own line here, or its
    // calls go unchecked.
    if (type == TypeOf<UIEvent<>>()) return static_cast<const UIEvent<>*>(at);
    if (type == TypeOf<UIEvent<bool>>()) return static_cast<const UIEvent<bool>*>(at);
    if (type == TypeOf<UIEvent<float>>()) return static_cast<const UIEvent<float>*>(at);
    if (type == TypeOf<UIEvent<int>>()) return static_cast<const UIEvent<int>*>(at);
    return nullptr;
}

// Every event list held in a field of a component of `go` or of its descendants.
void CollectEventLists(GameObject* go, std::vector<std::pair<std::string, const EventList*>>& out) {
    // Components are visited before children, and each list gets a label of the form
    // Object/Type.field for the failure messages. The pointers lead into the live components, so
    // they have to be used before another scene is loaded.
    for (auto& c : go->Components()) {
        const TypeInfo* type = TypeRegistry::TypeOfObject(c.get());
        // A component whose type is not registered has no fields to read and is passed over.
        if (!type) continue;
        for (const MemberInfo* field : type->SerializedFields())
            if (const EventList* list = EventListIn(*field, field->Address(Instance::Of(c.get()))))
                out.emplace_back(fmt::format("{}/{}.{}", go->Name(), type->Name(), field->Name()), list);
    }
    for (Transform* child : go->transform()->Children()) CollectEventLists(child->gameObject(), out);
}

}  // namespace

// Runs the scene first and inspects its bindings afterwards, so the event lists are those of the
// objects still present after fifteen seconds.
TEST_P(StorySceneTest, LoadsWithoutProblemsAndEveryBindingReachesItsMethod) {
    int index = world_->BuildIndexOf(GetParam());
    ASSERT_GE(index, 0) << GetParam() << " is not in the build list";
    // Drops what SetUp logged, so that the problems found below come from this scene alone.
    log_->Clear();
    world_->LoadSceneNow(index);
    ASSERT_NE(world_->ActiveScene(), nullptr);
    EXPECT_EQ(world_->ActiveScene()->Name(), GetParam());
    // A few frames, so creation, the first frame and the first fixed steps have all run.
    // Fifteen seconds: the delayed parts of each scene (the chase's mount, the monster, its grab
    // and the drop) run too.
    for (int i = 0; i < 900; ++i) world_->Step(1.0f / 60.0f);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // The scene must not have moved on by itself during the run: the lists collected next would
    // then belong to another scene.
    ASSERT_EQ(world_->ActiveScene()->Name(), GetParam());

    std::vector<std::pair<std::string, const EventList*>> lists;
    for (GameObject* root : world_->ActiveScene()->RootGameObjects()) CollectEventLists(root, lists);
    // Each unreachable call is reported with its owner and its index in the list, and the loop
    // goes on, so one run shows all the broken bindings of the scene.
    for (const auto& [where, list] : lists)
        for (std::size_t i = 0; i < list->calls.size(); ++i) {
            const PersistentCall& call = list->calls[i];
            std::string why = Unreachable(call);
            EXPECT_EQ(why, "") << where << " call " << i << " (" << call.typeName << "." << call.methodName << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Story, StorySceneTest, ::testing::ValuesIn(StoryScenes));

// The scenes must follow each other without a gap in the build list. If IntroScene has index 1,
// LeverScene, at position 4 here, must have index 5.
TEST_F(GameWorldTest, StoryScenesComeInPlayOrder) {
    int first = world_->BuildIndexOf(StoryScenes[0]);
    ASSERT_GE(first, 0);
    for (std::size_t i = 0; i < std::size(StoryScenes); ++i)
        EXPECT_EQ(world_->BuildIndexOf(StoryScenes[i]), first + static_cast<int>(i)) << StoryScenes[i];
}

namespace {
// Depth first, the object itself before its children; the first match wins, and null means the
// name is not in this branch.
GameObject* FindNamed(GameObject* go, std::string_view name) {
    if (go->Name() == name) return go;
    for (Transform* child : go->transform()->Children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

// The wire box's sockets pass their colour through the event list to the box.
TEST_F(GameWorldTest, WireBoxSocketsSelectAndLookAtTheirColours) {
    world_->LoadSceneNow(world_->BuildIndexOf("TowerScene"));
    world_->Step(1.0f / 60.0f);
    log_->Clear();
    GameObject *blueStart = nullptr, *yellowEnd = nullptr;
    // The two sockets may sit under different roots, so each is kept once found while the search
    // for the other goes on.
    for (GameObject* root : world_->ActiveScene()->RootGameObjects()) {
        if (!blueStart) blueStart = FindNamed(root, "Blue Start");
        if (!yellowEnd) yellowEnd = FindNamed(root, "Yellow End");
    }
    ASSERT_NE(blueStart, nullptr);
    ASSERT_NE(yellowEnd, nullptr);
    WireBoxManager* box = world_->FindObjectOfType<WireBoxManager>();
    ASSERT_NE(box, nullptr);
    // The socket's own event is invoked directly, so what is tested is the binding and the colour
    // it carries, without a player having to aim at the socket.
    blueStart->GetComponent<InteractableObject>()->onInteractEvent.Invoke();
    EXPECT_EQ(box->currentSelectedColor, WireColor::blue);
    yellowEnd->GetComponent<InteractableObject>()->onLookedAtEvent.Invoke();
    EXPECT_EQ(box->currentLookedAtColor, WireColor::yellow);
    // Looking away must clear the colour set just before; a binding that did nothing would leave
    // it yellow.
    yellowEnd->GetComponent<InteractableObject>()->onStopLookingEvent.Invoke();
    EXPECT_EQ(box->currentLookedAtColor, WireColor::none);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// A player who stays put on the ladder is caught and dropped, and the failed-chase marker is left
// for the retry. The death screen's Retry goes through the scene's pause menu, and the retry
// starts straight on the ladder at the retry height: the mount is not played again.
TEST_F(GameWorldTest, IdlingInTheChaseIsCaughtAndRetriesOnTheLadder) {
    world_->LoadSceneNow(world_->BuildIndexOf("ChaseScene"));
    EXPECT_EQ(FaildChaseSceneSingleton::Instance(), nullptr);
    for (int i = 0; i < 60 * 12; ++i) world_->Step(1.0f / 60.0f);
    ASSERT_NE(FaildChaseSceneSingleton::Instance(), nullptr);
    auto* death = world_->FindObjectOfType<PlayerFallingManager>();
    ASSERT_NE(death, nullptr);
    for (int i = 0; i < 60 * 20 && !death->deathScreenAlreadyShown; ++i) world_->Step(1.0f / 60.0f);
    ASSERT_TRUE(death->deathScreenAlreadyShown) << "the dropped player never reached the death height";
    GameObject* retry = nullptr;
    for (GameObject* root : world_->ActiveScene()->RootGameObjects())
        if (GameObject* screen = retry ? nullptr : FindNamed(root, "Death Screen")) retry = FindNamed(screen, "Retry");
    ASSERT_NE(retry, nullptr);
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), retry)
        << "Retry has the focus, for Enter and a pad's South";
    log_->Clear();
    retry->GetComponent<Button>()->onClick.Invoke();
    world_->Step(1.0f / 60.0f);
    ASSERT_EQ(world_->ActiveScene()->Name(), "ChaseScene");
    ASSERT_NE(FaildChaseSceneSingleton::Instance(), nullptr);
    EXPECT_EQ(FaildChaseSceneSingleton::Instance()->ammountOfTryes, 1);

    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    GameObject* walking = player->transform()->Find("Walking Body")->gameObject();
    GameObject* climbing = player->transform()->Find("Climbing Body")->gameObject();
    GameObject* mountView = player->transform()->Find("Mount Camera")->gameObject();
    bool mounted = false;
    for (int i = 0; i < 60 * 4; ++i) {
        world_->Step(1.0f / 60.0f);
        mounted = mounted || mountView->activeSelf();
        ASSERT_TRUE(climbing->activeSelf()) << "frame " << i;
        ASSERT_FALSE(walking->activeSelf()) << "frame " << i;
    }
    EXPECT_FALSE(mounted) << "the retry played the ladder mount again";
    // Held on the ladder by the monster's cut-scene, where the retry put the climber.
    const Vector3 at = climbing->transform()->Position();
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    EXPECT_NEAR(at.z, 0.0f, 0.05f);
    EXPECT_NEAR(at.y, 90.05f, 0.3f);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Every component the plan of the scenes names is placed in its scene (templates included, and
// inactive objects too), and every milestone and flow call it names is bound in an event list.
struct PlannedScene {
    // The lists are a minimum: a scene may hold more than its plan names, and the extra parts are
    // not reported.
    const char* scene;
    std::vector<std::string> components;
    std::vector<std::string> calls;  // "Type.Method"
};

const PlannedScene PlannedScenes[] = {
    {"MenuScene",
     {"TrophyAchivementsManager", "MainMenuManager", "StartGameFromMenuController", "MenuButtonsSoundsManager",
      "ButtonVisuals", "SliderVisuals", "AlphaManagerForMenusOnOff", "HideMenuManager", "DebugCanvasManager",
      "GameScene", "DataToSave", "OptionsMenuManager", "AutoAdSettings"},
     {"MainMenuManager.PressPlayButton", "StartGameFromMenuController.StartCutscene",
      "MainMenuManager.QuitGameButton"}},
    {"IntroScene",
     {"DoIFYouAlreadyPassedCinematicOnce", "FromIntroToNextSceneManager", "OnEnterSceneBlackOutManager", "DataToSave"},
     {"DataToSave.PassCinematicAndChangeData", "FromIntroToNextSceneManager.GoToNextScene"}},
    {"ForestScene",
     {"CrowManager", "ForestShadowsManager", "PlayRandomSoundsInACircle", "RotatingBirdsManager", "InteractableObject",
      "InteracteableDoorScript", "TurnOffIfCameraTooFarAway", "GetOnLadderEventManager", "DataToSave",
      "OptionsMenuManager", "OnEnterSceneBlackOutManager", "PauseMenuManager", "PlayerFallingManager"},
     {"DataToSave.AchivedScarecrow", "PlayerRigRelay.GetOnLadder", "FromIntroToNextSceneManager.GoToNextScene"}},
    {"TowerScene",
     {"ScrewdriverManager", "TriggerWhenPlayerGrabsScrewdriver", "ScrewsToRemoveManager", "WireBoxManager",
      "ShadowInTrapdoorTriggerer", "ExecuteEventAtYLevel", "FollowInYFromToY", "DataToSave", "OptionsMenuManager",
      "OnEnterSceneBlackOutManager", "PauseMenuManager"},
     {"ScrewdriverManager.GrabScrewdriver", "FromIntroToNextSceneManager.GoToNextScene"}},
    {"ChaseScene",
     {"MonsterInChaseManager", "TriggerColliderUtility", "FaildChaseSceneSingleton", "UnparentAnThenKeepAcrossLoads",
      "PlayerFallingManager", "RetryAfterMonsterCachedPlayer", "ExecuteEventAtYLevel", "DataToSave",
      "OptionsMenuManager", "OnEnterSceneBlackOutManager", "PauseMenuManager"},
     {"MonsterInChaseManager.AddAntennaToFallingList", "MonsterInChaseManager.GrabPlayerFromLadder",
      "MonsterInChaseManager.FinishChaseScene", "DataToSave.KilledRizevi",
      "PlayerFallingManager.RetryChaseSceneButtonPressed", "PlayerFallingManager.ToMainMenuButtonPressed",
      "FromIntroToNextSceneManager.GoToNextScene"}},
    {"LeverScene",
     {"EndingLeverManager", "StartLoweringAudioSourceVolumeAfterXSeconds", "EndingCreditsManager", "DataToSave",
      "OptionsMenuManager", "OnEnterSceneBlackOutManager", "PauseMenuManager"},
     {"DataToSave.HasFinishedNukedEnding", "DataToSave.HasFinishedTheGame", "DataToSave.HasFinishedScapedEnding",
      "PauseMenuManager.BackToMainMenu"}},
    {"DisruptEndingScene",
     {"EndCinematicNukeManager", "DisruptEndingManager", "GlobalVolumeWeightAddOnUpdate", "EndingCreditsManager",
      "PauseMenuManager"},
     {"PauseMenuManager.BackToMainMenu"}},
};

class PlannedSceneTest : public GameWorldTest, public ::testing::WithParamInterface<PlannedScene> {};

TEST_P(PlannedSceneTest, PlacesEveryComponentAndCallOfThePlan) {
    const PlannedScene& plan = GetParam();
    world_->LoadSceneNow(world_->BuildIndexOf(plan.scene));
    world_->Step(1.0f / 60.0f);
    ASSERT_EQ(world_->ActiveScene()->Name(), plan.scene);
    std::set<std::string> placed, bound;
    std::vector<std::pair<std::string, const EventList*>> lists;
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        for (auto& c : go->Components())
            if (const TypeInfo* t = TypeRegistry::TypeOfObject(c.get()))
                for (; t; t = t->BaseType()) placed.insert(t->Name());
        for (Transform* child : go->transform()->Children()) visit(child->gameObject());
    };
    for (Scene* scene : {world_->ActiveScene(), world_->DontDestroyOnLoadScene()})
        for (GameObject* root : scene ? scene->RootGameObjects() : std::vector<GameObject*>{}) {
            visit(root);
            CollectEventLists(root, lists);
        }
    for (const auto& [where, list] : lists)
        for (const PersistentCall& call : list->calls) bound.insert(call.typeName + "." + call.methodName);
    for (const std::string& name : plan.components)
        EXPECT_TRUE(placed.count(name)) << plan.scene << " places no " << name;
    for (const std::string& call : plan.calls) EXPECT_TRUE(bound.count(call)) << plan.scene << " binds no " << call;
}

// The scene's name becomes the test's suffix, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Story, PlannedSceneTest, ::testing::ValuesIn(PlannedScenes),
                         [](const auto& info) { return std::string(info.param.scene); });

// The scenes the player walks through carry the settings holder and the in-game overlay: the
// pause menu stops time and leads back to the main menu, which the endings rely on.
class PlayableSceneTest : public GameWorldTest, public ::testing::WithParamInterface<const char*> {};

// Goes through one pause and one return to the menu, using the pause menu's own methods in the
// order a player would cause them.
TEST_P(PlayableSceneTest, PausesAndLeadsBackToTheMainMenu) {
    world_->LoadSceneNow(world_->BuildIndexOf(GetParam()));
    world_->Step(1.0f / 60.0f);
    Scene* scene = world_->ActiveScene();
    ASSERT_NE(DataToSave::Instance(), nullptr);
    // SetUp has already loaded a scene with its own DataToSave, so this makes sure that the
    // instance now in use belongs to the scene under test and is not a leftover.
    EXPECT_EQ(DataToSave::Instance()->gameObject()->scene(), scene);
    PauseMenuManager* pause = world_->FindObjectOfType<PauseMenuManager>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->gameObject()->scene(), scene);
    // The index is stored with the pause menu, so moving MenuScene in the build list without
    // updating the scenes fails here.
    EXPECT_EQ(pause->mainMenuSceneIndex, world_->BuildIndexOf("MenuScene"));

    pause->ActivatePauseMenu();
    world_->Step(1.0f / 60.0f);
    EXPECT_EQ(world_->Time().timeScale, 0.0f);
    pause->BackToMainMenu();
    // A few frames let the change of scene, asked for while time stands still, take effect. The
    // time scale must be back at 1 afterwards, or the menu would start frozen. The scene pointer
    // taken above is not used after this point.
    for (int i = 0; i < 3; ++i) world_->Step(1.0f / 60.0f);
    ASSERT_NE(world_->ActiveScene(), nullptr);
    EXPECT_EQ(world_->ActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(world_->Time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Story, PlayableSceneTest,
                         ::testing::Values("ForestScene", "TowerScene", "ChaseScene", "LeverScene"));

// What the story's scenes must not do to a player: trap them, strand them, forget or give a
// milestone at the wrong moment, or lose an object whose calls still arrive. Each row plays
// its scene as far as the fault needs, with the scene's own event lists.
namespace {

GameObject* FindInScene(World& world, std::string_view name) {
    for (GameObject* root : world.ActiveScene()->RootGameObjects())
        if (GameObject* found = FindNamed(root, name)) return found;
    return nullptr;
}

struct StoryProbe {
    const char* name;
    const char* scene;
    std::function<void(World&)> play;
};

void RunFor(World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.Step(1.0f / 60.0f);
}

// The walking body put down at a point (off a platform's edge, beside the world) and left to
// fall: the death screen shows before the fall can end in a landing the player survives.
void FallsToDeathFrom(World& world, Vector3 from) {
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    GameObject* walking = player->transform()->Find("Walking Body")->gameObject();
    walking->transform()->SetPosition(from);
    if (auto* body = walking->GetComponent<Rigidbody>()) body->SetVelocity(Vector3(0.0f));
    auto* death = world.FindObjectOfType<PlayerFallingManager>();
    ASSERT_NE(death, nullptr);
    for (int i = 0; i < 60 * 15 && !death->deathScreenAlreadyShown; ++i) world.Step(1.0f / 60.0f);
    EXPECT_TRUE(death->deathScreenAlreadyShown) << "the player fell from " << from.y << " m and landed at "
                                                << walking->transform()->Position().y << " m, alive";
}

// The player steps off the tower's ladder into the equipment room, is put down at `from` and
// holds the stick at `move` (relative to the room entry's facing, north) for three seconds: the
// ladder's hole in the floor is fenced, so they stay on the floor.
void StaysInTheEquipmentRoom(World& world, Vector3 from, Vector2 move) {
    RunFor(world, 3.5f);  // the mount and its look up the ladder
    GameObject* entry = FindInScene(world, "Into The Room");
    ASSERT_NE(entry, nullptr);
    entry->GetComponent<TriggerColliderUtility>()->onTrigerEnterEvent.Invoke();
    world.Step(1.0f / 60.0f);
    GameObject* walking = FindInScene(world, "Player")->transform()->Find("Walking Body")->gameObject();
    ASSERT_TRUE(walking->activeInHierarchy()) << "the room's entry did not take the player off the ladder";
    walking->transform()->SetPosition(from);
    auto* stick = GameObject::Create("Stick")->AddComponent<murel::test::SteadyControl<Vector2>>();
    stick->key = "Move";
    stick->value = move;
    auto* death = world.FindObjectOfType<PlayerFallingManager>();
    ASSERT_NE(death, nullptr);
    RunFor(world, 3.0f);
    stick->posting = false;
    RunFor(world, 1.0f);
    EXPECT_GT(walking->transform()->Position().y, 49.9f) << "the player fell into the ladder's hole";
    EXPECT_FALSE(death->deathScreenAlreadyShown);
}

// Once the wire box has opened the hatch, a player standing at `from` and looking level along
// `yaw` (degrees, 0 north, 90 east) has the hatch ladder's grip in hand's reach: the guard rail
// round the ladder's hole does not hide it.
void ReachesTheHatchLadderFrom(World& world, Vector3 from, float yaw) {
    RunFor(world, 3.5f);
    GameObject* entry = FindInScene(world, "Into The Room");
    ASSERT_NE(entry, nullptr);
    entry->GetComponent<TriggerColliderUtility>()->onTrigerEnterEvent.Invoke();
    world.FindObjectOfType<WireBoxManager>()->onFixAllWiresEvent.Invoke();
    world.Step(1.0f / 60.0f);
    GameObject* walking = FindInScene(world, "Player")->transform()->Find("Walking Body")->gameObject();
    walking->transform()->SetPosition(from);
    auto* view = world.FindObjectOfType<FirstPersonCameraManager>();
    ASSERT_NE(view, nullptr);
    view->xRotation = 0.0f;
    view->yRotation = yaw;
    RunFor(world, 1.0f);
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    ASSERT_NE(hands, nullptr);
    InteractableObject* aimed = hands->interactableBeingLokedAt.Get();
    EXPECT_EQ(aimed ? aimed->gameObject()->Name() : "nothing", "Hatch Ladder Grip");
}

const StoryProbe StoryProbes[] = {
    {"TheHatchLadderIsInReachFromTheRoomsBackFloor", "TowerScene",
     [](World& world) { ReachesTheHatchLadderFrom(world, Vector3(0.0f, 50.1f, -0.9f), 180.0f); }},
    {"TheHatchLadderIsInReachOverTheRailFromTheWestFloor", "TowerScene",
     [](World& world) { ReachesTheHatchLadderFrom(world, Vector3(-1.3f, 50.1f, -1.75f), 90.0f); }},
    // Stepping back off the ladder's top, or walking along the room's side floors across the
    // hole, meets the guard rail.
    {"SteppingBackFromTheLadderTopKeepsThePlayerInTheRoom", "TowerScene",
     [](World& world) { StaysInTheEquipmentRoom(world, Vector3(0.0f, 50.1f, -0.9f), Vector2(0.0f, -1.0f)); }},
    {"WalkingEastAcrossTheLadderHoleKeepsThePlayerInTheRoom", "TowerScene",
     [](World& world) { StaysInTheEquipmentRoom(world, Vector3(-1.3f, 50.1f, -2.3f), Vector2(1.0f, 0.0f)); }},
    {"WalkingWestAcrossTheLadderHoleKeepsThePlayerInTheRoom", "TowerScene",
     [](World& world) { StaysInTheEquipmentRoom(world, Vector3(1.3f, 50.1f, -2.3f), Vector2(-1.0f, 0.0f)); }},
    // The climb from the forest goes on: the tower's scene puts the player on its ladder, where
    // holding forward climbs on (standing at the ladder's foot looked like being stuck on it).
    {"TheTowerStartsWithThePlayerClimbing", "TowerScene",
     [](World& world) {
         RunFor(world, 3.5f);  // the mount and its look up the ladder
         GameObject* player = FindInScene(world, "Player");
         ASSERT_NE(player, nullptr);
         GameObject* climbing = player->transform()->Find("Climbing Body")->gameObject();
         EXPECT_TRUE(climbing->activeInHierarchy()) << "the tower starts with the player off the ladder";
         EXPECT_FALSE(player->transform()->Find("Walking Body")->gameObject()->activeInHierarchy());
         const float startY = climbing->transform()->Position().y;
         auto* forward = GameObject::Create("Forward")->AddComponent<murel::test::SteadyControl<Vector2>>();
         forward->key = "Move";
         forward->value = {0.0f, 1.0f};
         RunFor(world, 2.0f);
         const float climbedTo = climbing->transform()->Position().y;
         EXPECT_GT(climbedTo, startY + 1.0f) << "holding forward does not climb";
         // The ladder's grip, still in view above the foot, does not mount the ladder again.
         forward->posting = false;
         RunFor(world, 1.0f);
         const float heldAt = climbing->transform()->Position().y;
         FindInScene(world, "Ladder Grip")->GetComponent<InteractableObject>()->onInteractEvent.Invoke();
         RunFor(world, 0.5f);
         EXPECT_NEAR(climbing->transform()->Position().y, heldAt, 0.2f) << "the grip put the climber back at the foot";
     }},
    {"FallingOffTheEquipmentRoomRoofIsFatal", "ChaseScene",
     [](World& world) { FallsToDeathFrom(world, Vector3(4.5f, 90.5f, 2.0f)); }},
    {"WalkingOffTheForestIsFatal", "ForestScene",
     [](World& world) { FallsToDeathFrom(world, Vector3(0.0f, 1.0f, -150.0f)); }},
    // The hatch ladder leads nowhere while the hatch is shut, and has no way off at its foot:
    // it can be mounted only once the wire box has opened the hatch.
    {"TheHatchLadderCanBeMountedOnlyOnceTheHatchIsOpen", "TowerScene",
     [](World& world) {
         GameObject* grip = FindInScene(world, "Hatch Ladder Grip");
         ASSERT_NE(grip, nullptr);
         EXPECT_FALSE(grip->activeInHierarchy()) << "the hatch ladder can be mounted under the shut hatch";
         WireBoxManager* box = world.FindObjectOfType<WireBoxManager>();
         ASSERT_NE(box, nullptr);
         box->onFixAllWiresEvent.Invoke();
         world.Step(1.0f / 60.0f);
         EXPECT_TRUE(grip->activeInHierarchy());
         GameObject* open = FindInScene(world, "Hatch Open");
         ASSERT_NE(open, nullptr);
         EXPECT_TRUE(open->activeInHierarchy());
     }},
    // Taking the screwdriver fires the grab trigger once; the screwdriver's own calls still
    // reach their manager afterwards.
    {"TheScrewdriverStaysUsableAfterItsGrabTriggerFired", "TowerScene",
     [](World& world) {
         GameObject* prop = FindInScene(world, "Screwdriver");
         ASSERT_NE(prop, nullptr);
         auto* take = prop->GetComponent<InteractableObject>();
         ASSERT_NE(take, nullptr);
         take->onInteractEvent.Invoke();
         RunFor(world, 0.5f);
         GameObject* watch = FindInScene(world, "Trapdoor Watch");
         ASSERT_NE(watch, nullptr);
         EXPECT_TRUE(watch->activeSelf()) << "the grab trigger did not fire";
         take->onInteractEvent.Invoke();
         world.Step(1.0f / 60.0f);
     }},
    // A first attempt survived by reaching the top counts, though the monster is still far
    // below; the monster's fall trophy waits for it to fall.
    {"SurvivingTheFirstChaseCountsAndTheFallTrophyWaitsForTheFall", "ChaseScene",
     [](World& world) {
         RunFor(world, 6.0f);  // past the cut-scene, the monster awake and climbing
         MonsterInChaseManager* monster = world.FindObjectOfType<MonsterInChaseManager>();
         ASSERT_NE(monster, nullptr);
         GameObject* top = FindInScene(world, "Reach The Top");
         ASSERT_NE(top, nullptr);
         top->GetComponent<TriggerColliderUtility>()->onTrigerEnterEvent.Invoke();
         RunFor(world, 0.5f);
         EXPECT_LT(monster->transform()->Position().y, 112.0f);
         EXPECT_TRUE(DataToSave::Instance()->firstTry);
         EXPECT_FALSE(DataToSave::Instance()->killRizevi) << "the fall trophy came while the monster climbs";
         // The monster comes up to its stop under the landing, and falls away.
         monster->transform()->SetPosition(Vector3(0.0f, 138.0f, 0.3f));
         for (int i = 0; i < 60 * 30 && !DataToSave::Instance()->killRizevi; ++i) world.Step(1.0f / 60.0f);
         EXPECT_TRUE(DataToSave::Instance()->killRizevi);
         EXPECT_TRUE(DataToSave::Instance()->firstTry);
     }},
};

void PrintTo(const StoryProbe& probe, std::ostream* os) { *os << probe.name; }

class StoryProbeTest : public GameWorldTest, public ::testing::WithParamInterface<StoryProbe> {};

TEST_P(StoryProbeTest, LeavesThePlayerAWayOnAndTheRightMilestones) {
    const StoryProbe& probe = GetParam();
    world_->LoadSceneNow(world_->BuildIndexOf(probe.scene));
    ASSERT_EQ(world_->ActiveScene()->Name(), probe.scene);
    RunFor(*world_, 0.5f);
    log_->Clear();
    probe.play(*world_);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Story, StoryProbeTest, ::testing::ValuesIn(StoryProbes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The wire box shows its colours plainly from anywhere it can be played: seen from as far as
// the player's hands reach (3 m, straight on, the player's 60-degree view on a 1280 x 720
// screen), every socket's colour covers a patch of at least 16 pixels each way.
TEST_F(GameWorldTest, WireBoxColoursCanBeToldApartFromAsFarAsThePlayerReaches) {
    world_->LoadSceneNow(world_->BuildIndexOf("TowerScene"));
    world_->Step(1.0f / 60.0f);
    Screen::SetSize(1280, 720);
    WireBoxManager* box = world_->FindObjectOfType<WireBoxManager>();
    ASSERT_NE(box, nullptr);
    Transform* front = box->transform();
    // The sockets stand out of the box towards its local -z: that is where the player stands.
    const Vector3 facing = glm::normalize(front->TransformPoint(Vector3(0, 0, -1)) - front->Position());
    GameObject* eye = GameObject::Create("Far Eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    eye->transform()->SetPosition(front->Position() + facing * 3.0f);
    eye->transform()->LookAt(front->Position());
    std::vector<Transform*> sockets;
    for (auto& s : box->colorPositionsInOrder) sockets.push_back(s.Get());
    for (auto& s : box->endColorTransforms) sockets.push_back(s.Get());
    ASSERT_EQ(sockets.size(), 8u);
    for (Transform* socket : sockets) {
        ASSERT_NE(socket, nullptr);
        Transform* tip = socket->Find("Tip");
        ASSERT_NE(tip, nullptr) << socket->gameObject()->Name();
        Vector2 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            const Vector3 p = camera->WorldToScreenPoint(tip->TransformPoint(local));
            lo = glm::min(lo, Vector2(p.x, p.y));
            hi = glm::max(hi, Vector2(p.x, p.y));
        }
        EXPECT_GE(hi.x - lo.x, 16.0f) << socket->gameObject()->Name() << " is too narrow to see";
        EXPECT_GE(hi.y - lo.y, 16.0f) << socket->gameObject()->Name() << " is too low to see";
    }
}

namespace {

// A colour as a viewer with deuteranopia sees it (Viénot, Brettel and Mollon's projection, on
// linear RGB), reduced to its chromaticity: how bright a socket looks depends on the room's
// light, so only the hue tells colours apart.
Vector2 DeuteranopeChromaticity(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float rg = 0.29275f * r + 0.70725f * g;
    const float bb = -0.02234f * r + 0.02234f * g + b;
    const float sum = 2.0f * rg + bb;
    return sum > 0.0f ? Vector2(rg / sum, bb / sum) : Vector2(0.0f);
}

// The marks on a socket's plate, sampled on a 24 x 16 grid over the plate's face: true where a
// symbol covers the plate.
std::vector<bool> SymbolMask(Transform* socket) {
    Transform* plate = socket->Find("Tip");
    std::vector<Transform*> symbols;
    for (Transform* child : socket->Children())
        if (child->gameObject()->Name().rfind("Symbol", 0) == 0) symbols.push_back(child);
    std::vector<bool> mask;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const Vector3 onPlate =
                plate->TransformPoint(Vector3((x + 0.5f) / 24.0f - 0.5f, (y + 0.5f) / 16.0f - 0.5f, -0.5f));
            bool covered = false;
            for (Transform* s : symbols) {
                const Vector3 local = s->InverseTransformPoint(onPlate);
                covered |= std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f;
            }
            mask.push_back(covered);
        }
    return mask;
}

}  // namespace

// Red, green and yellow look alike to a viewer with deuteranopia: each socket's plate also carries a
// dark symbol of its colour, the same on a wire's start and its end, and the four differ. The
// plates are seen through the simulation, and the symbols as they cover the plates' faces.
TEST_F(GameWorldTest, WireBoxSocketsStayDistinguishableThroughDeuteranopia) {
    world_->LoadSceneNow(world_->BuildIndexOf("TowerScene"));
    world_->Step(1.0f / 60.0f);
    WireBoxManager* box = world_->FindObjectOfType<WireBoxManager>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->colorPositionsInOrder.size(), 4u);
    ASSERT_EQ(box->endColorTransforms.size(), 4u);
    std::vector<std::vector<bool>> masks;
    std::vector<Vector2> hues;
    for (std::size_t i = 0; i < 4; ++i) {
        Transform* start = box->colorPositionsInOrder[i].Get();
        Transform* end = box->endColorTransforms[i].Get();
        ASSERT_TRUE(start && end);
        masks.push_back(SymbolMask(start));
        const auto marked = std::count(masks.back().begin(), masks.back().end(), true);
        EXPECT_GE(marked, 24) << start->gameObject()->Name() << " carries no symbol one can see";
        EXPECT_LE(marked, 24 * 16 / 2) << start->gameObject()->Name() << ": the symbol hides the colour";
        EXPECT_EQ(SymbolMask(end), masks.back()) << end->gameObject()->Name() << " differs from its start";
        auto* plate = start->Find("Tip")->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(plate && !plate->sharedMaterials.empty() && plate->sharedMaterials[0]);
        hues.push_back(DeuteranopeChromaticity(plate->sharedMaterials[0]->color));
    }
    // The simulation bites: red, green and yellow collapse into nearly one olive hue (blue stays
    // apart), so only their brightness, which the room's light changes, and the symbols remain.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 3}})
        EXPECT_LT(glm::length(hues[a] - hues[b]), 0.08f) << "colours " << a + 1 << " and " << b + 1;
    EXPECT_GT(glm::length(hues[0] - hues[2]), 0.2f) << "blue stays apart";
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b) {
            int differ = 0;
            for (std::size_t k = 0; k < masks[a].size(); ++k) differ += masks[a][k] != masks[b][k];
            EXPECT_GE(differ, 24) << "the symbols of colours " << a + 1 << " and " << b + 1 << " look alike";
        }
}
