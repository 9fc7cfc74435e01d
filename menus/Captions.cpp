#include "menus/Captions.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace captions {

bool Enabled() { return engine::PlayerPrefs::GetInt(PrefsKey, 0) == 1; }

void Store(bool on) {
    engine::PlayerPrefs::SetInt(PrefsKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

std::string For(std::string_view clipName) {
    if (auto slash = clipName.rfind('/'); slash != std::string_view::npos) clipName.remove_prefix(slash + 1);
    static const std::pair<std::string_view, std::string_view> table[] = {
        {"MonsterScream", "[A scream from below]"},
        {"MonsterStep", "[Heavy footsteps]"},
        {"DoorOpen", "[Something creaks open]"},
        {"WireConnect", "[A wire clicks into place]"},
        {"Lock", "[Something unlocks]"},
        {"Drone", "[Electric hum]"},
        {"AntennaCrash", "[An antenna crashes down]"},
        {"WingBeats", "[Crows take off]"},
        {"CrowCall1", "[Crows take off]"},
        {"CrowCall2", "[Crows take off]"},
        {"Alarm", "[An alarm wails]"},
    };
    for (const auto& [clip, caption] : table)
        if (clip == clipName) return std::string(caption);
    return {};
}

}  // namespace captions
