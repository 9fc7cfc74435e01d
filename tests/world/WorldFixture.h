#pragma once
// A game world for the story's scripts: the virtual file store on a real preference store (so
// milestones reach the save file), the input registry with the desktop control set, and a build
// list of scenes that the tests fill in code.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/view/Camera.h"
#include "menus/DataToSave.h"
#include "tests/storage/StorageFixture.h"

namespace world_test {

class WorldScriptTest : public storage_test::StorageTest {
protected:
    void SetUp() override;

    // Boots with the named scenes in build order; each is built by `build` (when given) and gets
    // a settings holder and the desktop controls. Build index 0 is loaded.
    void BootScenes(std::vector<std::string> names);
    // The scene's own contents, called whenever it is (re)loaded.
    std::map<std::string, std::function<void(engine::Scene&)>> build;

    // An object in the active scene, under `parent` when given, at a local position.
    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr,
                                    engine::Vector3 local = engine::Vector3(0.0f));
    // A camera tagged MainCamera looking along +z from `position`.
    static engine::Camera* MakeMainCamera(engine::Vector3 position);
    void Hold(engine::KeyCode key, bool down) { world().SetKey(key, down); }
    // Steps frames covering `seconds` of game time.
    void Wait(float seconds, float frameTime = 0.02f);
    std::string ActiveSceneName() const;
    DataToSave& Save() { return *DataToSave::Instance(); }
    // Logged errors, without the settings holder's note that no save exists yet.
    std::vector<std::string> ScriptErrors() const;
};

}  // namespace world_test
