/*
 * Sets up the world that the script tests share. SetUp registers the types and input first;
 * BootScenes then fills the build list and boots, and the remaining helpers work on the running
 * world. Make, for instance, needs an active scene to put its objects in.
 */
#include "tests/world/WorldFixture.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "input/DesktopControls.h"
#include "input/InputCtrl.h"
#include "world/WorldTypes.h"

using namespace engine;

namespace world_test {

void WorldScriptTest::SetUp() {
    StorageTest::SetUp();
    RegisterWorldTypes();
    InputCtrl::RegisterStartup(world());
}

void WorldScriptTest::BootScenes(std::vector<std::string> names) {
    for (const std::string& name : names)
        world().BuildList().push_back({name, "Assets/Scenes/" + name + ".scene", [this, name](Scene& scene) {
                                           GameObject::Create("Settings", &scene)->AddComponent<DataToSave>();
                                           CreateDesktopControls(&scene);
                                           if (auto it = build.find(name); it != build.end() && it->second)
                                               it->second(scene);
                                       }});
    Boot();
}

GameObject* WorldScriptTest::Make(const std::string& name, GameObject* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    // Set after parenting, so the position is relative to the parent.
    go->transform()->SetLocalPosition(local);
    return go;
}

Camera* WorldScriptTest::MakeMainCamera(Vector3 position) {
    GameObject* go = Make("Main Camera", nullptr, position);
    go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
}

void WorldScriptTest::Wait(float seconds, float frameTime) {
    // Rounded, not cut off: a quotient such as 0.24 / 0.02 can fall just below 12 in floating
    // point and would lose a frame.
    Step(static_cast<int>(std::lround(seconds / frameTime)), frameTime);
}

std::vector<std::string> WorldScriptTest::ScriptErrors() const {
    // Held by value, so the filtering below leaves the log itself untouched.
    auto errors = const_cast<WorldScriptTest*>(this)->tw.Errors();
    std::erase_if(errors, [](const std::string& e) { return e.starts_with("Save file not found"); });
    return errors;
}

std::string WorldScriptTest::ActiveSceneName() const {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Name() : "";
}

}  // namespace world_test
