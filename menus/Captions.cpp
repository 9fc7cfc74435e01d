/*
 * Finds a clip's caption in a fixed table and keeps the player's on/off choice in the preferences.
 * For does not consult Enabled, so the choice has no effect on the look-up.
 */
#include "menus/Captions.h"

#include <algorithm>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace captions {

namespace {
// The clips that tell the player something, and what their caption says.
constexpr std::pair<std::string_view, std::string_view> Table[] = {
    {"MonsterScream", "[A scream from below]"},
    {"MonsterStep", "[Heavy footsteps]"},
    {"MonsterClimb", "[Something climbs after you]"},
    {"DoorOpen", "[Something creaks open]"},
    {"WireConnect", "[A wire clicks into place]"},
    {"WireHum", "[The live wire hums]"},
    {"Lock", "[Something unlocks]"},
    {"Drone", "[Electric hum]"},
    {"AntennaCrash", "[An antenna crashes down]"},
    {"WingBeats", "[Crows take off]"},
    {"CrowCall1", "[Crows take off]"},
    {"CrowCall2", "[Crows take off]"},
    {"Alarm", "[An alarm wails]"},
};
}  // namespace

// With no stored key the default 0 reads as off, as does any number other than 1.
bool Enabled() { return engine::PlayerPrefs::GetInt(PrefsKey, 0) == 1; }

void Store(bool on) {
    engine::PlayerPrefs::SetInt(PrefsKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

std::string For(std::string_view clipName) {
    // Cuts after the last slash, so "Sounds/Lock" is looked up as "Lock"; the match below is
    // exact, case included.
    if (auto slash = clipName.rfind('/'); slash != std::string_view::npos) clipName.remove_prefix(slash + 1);
    for (const auto& [clip, caption] : Table)
        if (clip == clipName) return std::string(caption);
    return {};
}

// Three clips share "[Crows take off]", so the 13 entries give 11 captions, in table order.
std::vector<std::string> All() {
    std::vector<std::string> all;
    for (const auto& entry : Table)
        if (std::find(all.begin(), all.end(), entry.second) == all.end()) all.emplace_back(entry.second);
    return all;
}

}  // namespace captions
