#pragma once
// A loaded scene: its identity in the build list and its root objects in order. A scene belongs
// to the World that made it; objects created into it belong to that World too.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    const std::string& Name() const { return name_; }
    // "Assets/Scenes/NAME.scene"; empty for scenes made in code.
    const std::string& Path() const { return path_; }
    // Index in the build list, or -1.
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& RootGameObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Stable id of this scene instance for the run.
    int Handle() const { return handle_; }
    // The World that made the scene.
    World& world() const { return *world_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    explicit Scene(World& world) : world_(&world) {}
    World* world_;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

// One entry of the build list. `build` fills a fresh scene; when empty, the World's scene
// loader (the scene-file reader) builds it from `path`.
struct BuildListEntry {
    std::string name;
    std::string path;
    std::function<void(Scene&)> build;
};

}  // namespace engine
