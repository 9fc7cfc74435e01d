#pragma once
// Captions for the sounds that tell the player something (the monster's scream and steps, a
// hatch or door opening, the wires, crows taking off, the alarm). Shown in the subtitle panel
// (OnscreenSubtitlesManager) in the language in use, when the player turned them on: off by
// default, kept in the preference store under its own key beside the save.
#include <string>
#include <string_view>
#include <vector>

namespace captions {

inline constexpr const char* PrefsKey = "murel.captions";
// How long a caption stays up, in seconds of game time.
inline constexpr float SecondsShown = 3.0f;
// Captions started while others are up stack below them, this many at most (the oldest goes).
inline constexpr int LinesShown = 3;

bool Enabled();
void Store(bool on);
// The caption of a clip by its name ("MonsterScream", or with its folder "Sounds/MonsterScream"),
// as written (before translation); empty for a clip that carries no meaning of its own.
std::string For(std::string_view clipName);
// Every caption a clip can have, each once, as written.
std::vector<std::string> All();

}  // namespace captions
