#pragma once
// Scene files (assets/Scenes/NAME.scene) and object templates (Resources/**/NAME.prefab) share
// one JSON format, described in docs/scene-format.md.
//
// Reading is all or nothing for the document's shape: a file that is not valid JSON, or whose
// objects, components or ids are malformed, is refused with a SceneFormatError naming the file
// and the place, before any object is made. Inside a well-formed document, problems of single
// components or fields (unknown types, values that do not fit, references to nothing) are
// logged as errors and that component or field is skipped; everything else still loads. A key
// the format does not know (a misspelt "transfrom", "fileds", or a field name no type has) is
// logged as a warning with the file and its JSON path, once per key and file, and ignored.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/data/JsonValue.h"

namespace engine {

class GameObject;
class Scene;
class World;

class SceneFormatError : public Error {
public:
    using Error::Error;
};

class SceneReader {
public:
    // Builds the document's objects into `scene` and returns its root objects in order.
    // `source` names the document in messages. Creation hooks run when the scene is (or, for a
    // scene being loaded, becomes) live, after every field is set.
    static std::vector<GameObject*> Read(const Json& document, Scene& scene, const std::string& source);
    static std::vector<GameObject*> ReadText(std::string_view text, Scene& scene, const std::string& source);
    static std::vector<GameObject*> ReadFile(const std::filesystem::path& file, Scene& scene);
    // Parses JSON text with the limits the readers use (nesting depth); throws SceneFormatError.
    static Json Parse(std::string_view text, const std::string& source);
    // Checks the document's shape without building anything; throws SceneFormatError. Warns
    // of unknown keys.
    static void Validate(const Json& document, const std::string& source);
};

// Makes the World read scene files for build-list entries ("Assets/Scenes/NAME.scene" is read
// from <assets>/Scenes/NAME.scene).
void InstallSceneReader(World& world);
// Fills the World's build list from <assets>/Scenes/BuildList.json:
//   {"scenes": ["Assets/Scenes/Boot.scene", ...]}
// A missing or unreadable file logs an error and leaves the list as it was; false then.
bool ReadBuildList(World& world);
// Registers every engine type, installs the scene reader and reads the build list: what a
// program does once after creating its World.
void InstallEngineData(World& world);

}  // namespace engine
