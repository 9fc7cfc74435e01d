#pragma once
// Captions for the sounds that tell the player something (the monster's scream and steps, a
// hatch or door opening, the wires, crows taking off, the alarm). Shown in the subtitle panel
// (OnscreenSubtitlesManager) in the language in use, when the player turned them on: off by
// default, kept in the preference store under its own key beside the save.
#include <string>
#include <string_view>

namespace captions {

inline constexpr const char* PrefsKey = "murel.captions";
// How long a caption stays up, in seconds of game time.
inline constexpr float SecondsShown = 3.0f;

bool Enabled();
void Store(bool on);
// The caption of a clip by its name ("MonsterScream", or with its folder "Sounds/MonsterScream"),
// as written (before translation); empty for a clip that carries no meaning of its own.
std::string For(std::string_view clipName);

}  // namespace captions
