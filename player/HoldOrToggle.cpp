/*
 * Keeps the hold-or-toggle choice in the preference store and turns button states into an on or
 * off action.
 */
#include "player/HoldOrToggle.h"

#include "engine/prefs/PlayerPrefs.h"

namespace hold_or_toggle {

bool Toggled(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }

void Store(const char* key, bool toggled) {
    engine::PlayerPrefs::SetInt(key, toggled ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace hold_or_toggle

bool HoldOrToggle::Next(bool toggled, bool pressed, bool held, bool release) {
    if (!toggled) {
        // Clears the latch, so a later switch to toggle mode starts off.
        on_ = false;
        return held;
    }
    if (pressed) on_ = !on_;
    if (release) on_ = false;
    return on_;
}
