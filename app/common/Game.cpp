#include "app/common/Game.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "input/InputCtrl.h"
#include "storage/InnerCore.h"

namespace murel {

namespace fs = std::filesystem;

fs::path FindAssets(const fs::path& executable) {
    if (const char* env = std::getenv("MUREL_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(executable, ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        if (fs::exists(dir / "assets" / "Scenes", ec)) return dir / "assets";
        dir = dir.parent_path();
    }
    return "assets";
}

std::string ResolvePrefsFile(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("MUREL_PREFS"); env && *env) return env;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "murel" / "prefs.db").string();
}

namespace {
// The build list: assets/Scenes/BuildList.json, {"scenes": ["Assets/Scenes/NAME.scene", ...]}.
void ReadBuildList(engine::World& world, const fs::path& assets) {
    fs::path file = assets / "Scenes" / "BuildList.json";
    std::ifstream in(file);
    if (!in) {
        engine::Debug::LogError(fmt::format("The build list '{}' is missing.", file.string()));
        return;
    }
    try {
        auto j = nlohmann::json::parse(in);
        for (auto& p : j.at("scenes")) {
            std::string path = p.get<std::string>();
            std::string name = fs::path(path).stem().string();
            world.BuildList().push_back({name, path, {}});
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("The build list '{}' cannot be read: {}", file.string(), e.what()));
    }
}
}  // namespace

std::unique_ptr<engine::World> CreateGameWorld(const GameOptions& options) {
    engine::WorldSettings settings;
    settings.assetsPath = options.assets;
    auto world = std::make_unique<engine::World>(settings);
    engine::InstallPlayerPrefs(*world, ResolvePrefsFile(options.prefsFile));
    InnerCore::RegisterStartup(*world);
    InputCtrl::RegisterStartup(*world);
    ReadBuildList(*world, options.assets);
    return world;
}

}  // namespace murel
