#include <gtest/gtest.h>

#include <filesystem>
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
#include "player/InteractableObject.h"
#include "world/WireBoxManager.h"
#include "world/FaildChaseSceneSingleton.h"
#include "tests/scenes/GameWorldFixture.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The story's scenes in play order, after the main menu.
const char* const StoryScenes[] = {"IntroScene", "ForestScene", "TowerScene", "ChaseScene", "LeverScene", "DisruptEndingScene"};

// The game World, as a returning player starts it: the save exists, so the scenes' settings
// holders load it (a first start reports the missing file, which is not the scenes' doing).
class GameWorldTest : public murel::test::GameWorldFixture {
protected:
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
    const TypeInfo* type = call.typeName.empty() ? TypeRegistry::TypeOfObject(target) : TypeRegistry::Find(call.typeName);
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
                return fmt::format("{} has no method {} taking {} arguments", actual->Name(), call.methodName, call.arguments.size());
            return "";
        case PersistentCallMode::Dynamic:
            // The event's own value is only known when it fires: a one-parameter method must exist.
            if (!hasMethod([](const MethodInfo& m) { return m.ParameterCount() == 1; }))
                return fmt::format("{} has no one-parameter method {}", actual->Name(), call.methodName);
            return "";
        case PersistentCallMode::Object: {
            if (!call.objectArgument) {
                if (hasMethod([](const MethodInfo& m) { return m.ParameterType() && m.ParameterType()->IsObjectType(); })) return "";
                return fmt::format("{} has no method {} taking an object", actual->Name(), call.methodName);
            }
            argument = TypeRegistry::TypeOfObject(call.objectArgument.Get());
            if (!argument) argument = TypeOf<Object>();
            break;
        }
    }
    if (call.mode == PersistentCallMode::Int &&
        hasMethod([](const MethodInfo& m) { return m.ParameterCount() == 1 && m.ParameterType() && m.ParameterType()->IsEnum(); }))
        return "";
    if (!actual->FindMethod(call.methodName, argument))
        return fmt::format("{} has no method {}({})", actual->Name(), call.methodName, argument ? argument->Name() : "");
    return "";
}

// Every event list held in a field of a component of `go` or of its descendants.
void CollectEventLists(GameObject* go, std::vector<std::pair<std::string, const EventList*>>& out) {
    for (auto& c : go->Components()) {
        const TypeInfo* type = TypeRegistry::TypeOfObject(c.get());
        if (!type) continue;
        for (const MemberInfo* field : type->SerializedFields()) {
            if (field->DeclaredType() != TypeOf<EventList>()) continue;
            if (auto* list = static_cast<const EventList*>(field->Address(Instance::Of(c.get()))))
                out.emplace_back(fmt::format("{}/{}.{}", go->Name(), type->Name(), field->Name()), list);
        }
    }
    for (Transform* child : go->transform()->Children()) CollectEventLists(child->gameObject(), out);
}

}  // namespace

TEST_P(StorySceneTest, LoadsWithoutProblemsAndEveryBindingReachesItsMethod) {
    int index = world_->BuildIndexOf(GetParam());
    ASSERT_GE(index, 0) << GetParam() << " is not in the build list";
    log_->Clear();
    world_->LoadSceneNow(index);
    ASSERT_NE(world_->ActiveScene(), nullptr);
    EXPECT_EQ(world_->ActiveScene()->Name(), GetParam());
    // A few frames, so creation, the first frame and the first fixed steps have all run.
    // Fifteen seconds: the delayed parts of each scene (the chase's mount, the monster, its grab
    // and the drop) run too.
    for (int i = 0; i < 900; ++i) world_->Step(1.0f / 60.0f);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    ASSERT_EQ(world_->ActiveScene()->Name(), GetParam());

    std::vector<std::pair<std::string, const EventList*>> lists;
    for (GameObject* root : world_->ActiveScene()->RootGameObjects()) CollectEventLists(root, lists);
    for (const auto& [where, list] : lists)
        for (std::size_t i = 0; i < list->calls.size(); ++i) {
            const PersistentCall& call = list->calls[i];
            std::string why = Unreachable(call);
            EXPECT_EQ(why, "") << where << " call " << i << " (" << call.typeName << "." << call.methodName << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Story, StorySceneTest, ::testing::ValuesIn(StoryScenes));

TEST_F(GameWorldTest, StoryScenesComeInPlayOrder) {
    int first = world_->BuildIndexOf(StoryScenes[0]);
    ASSERT_GE(first, 0);
    for (std::size_t i = 0; i < std::size(StoryScenes); ++i)
        EXPECT_EQ(world_->BuildIndexOf(StoryScenes[i]), first + static_cast<int>(i)) << StoryScenes[i];
}

namespace {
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
    for (GameObject* root : world_->ActiveScene()->RootGameObjects()) {
        if (!blueStart) blueStart = FindNamed(root, "Blue Start");
        if (!yellowEnd) yellowEnd = FindNamed(root, "Yellow End");
    }
    ASSERT_NE(blueStart, nullptr);
    ASSERT_NE(yellowEnd, nullptr);
    WireBoxManager* box = world_->FindObjectOfType<WireBoxManager>();
    ASSERT_NE(box, nullptr);
    blueStart->GetComponent<InteractableObject>()->onInteractEvent.Invoke();
    EXPECT_EQ(box->currentSelectedColor, WireColor::blue);
    yellowEnd->GetComponent<InteractableObject>()->onLookedAtEvent.Invoke();
    EXPECT_EQ(box->currentLookedAtColor, WireColor::yellow);
    yellowEnd->GetComponent<InteractableObject>()->onStopLookingEvent.Invoke();
    EXPECT_EQ(box->currentLookedAtColor, WireColor::none);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// A player who stays put on the ladder is caught, and the failed-chase marker is left for the
// retry.
TEST_F(GameWorldTest, IdlingInTheChaseIsCaught) {
    world_->LoadSceneNow(world_->BuildIndexOf("ChaseScene"));
    EXPECT_EQ(FaildChaseSceneSingleton::Instance(), nullptr);
    for (int i = 0; i < 60 * 12; ++i) world_->Step(1.0f / 60.0f);
    EXPECT_NE(FaildChaseSceneSingleton::Instance(), nullptr);
}

// The scenes the player walks through carry the settings holder and the in-game overlay: the
// pause menu stops time and leads back to the main menu, which the endings rely on.
class PlayableSceneTest : public GameWorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayableSceneTest, PausesAndLeadsBackToTheMainMenu) {
    world_->LoadSceneNow(world_->BuildIndexOf(GetParam()));
    world_->Step(1.0f / 60.0f);
    Scene* scene = world_->ActiveScene();
    ASSERT_NE(DataToSave::Instance(), nullptr);
    EXPECT_EQ(DataToSave::Instance()->gameObject()->scene(), scene);
    PauseMenuManager* pause = world_->FindObjectOfType<PauseMenuManager>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->gameObject()->scene(), scene);
    EXPECT_EQ(pause->mainMenuSceneIndex, world_->BuildIndexOf("MenuScene"));

    pause->ActivatePauseMenu();
    world_->Step(1.0f / 60.0f);
    EXPECT_EQ(world_->Time().timeScale, 0.0f);
    pause->BackToMainMenu();
    for (int i = 0; i < 3; ++i) world_->Step(1.0f / 60.0f);
    ASSERT_NE(world_->ActiveScene(), nullptr);
    EXPECT_EQ(world_->ActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(world_->Time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Story, PlayableSceneTest, ::testing::Values("ForestScene", "TowerScene", "ChaseScene", "LeverScene"));
