#pragma once
// Sprint and crouch, held or toggled. Held: the action lasts while its button is down (the
// default). Toggled: a press turns it on and the next press off; a toggled sprint also ends when
// the player stops moving, so it never starts again by itself on the next step. The choice is
// the player's, one per action, kept in the preference store under its own key beside the save
// (never in the save record), for the desktop keys and the on-screen buttons alike.
namespace hold_or_toggle {

inline constexpr const char* SprintKey = "murel.toggleSprint";
inline constexpr const char* CrouchKey = "murel.toggleCrouch";

// Whether the action under `key` is toggled (false, held, when nothing is stored).
bool Toggled(const char* key);
// Stores the choice for the action under `key`.
void Store(const char* key, bool toggled);

}  // namespace hold_or_toggle

// One action's state from its button, frame by frame.
class HoldOrToggle {
public:
    // The action's state this frame: `held` in hold mode; in toggle mode flipped by `pressed`
    // (the button went down this frame). `release` ends a toggled action (the sprint when the
    // player stands still).
    bool Next(bool toggled, bool pressed, bool held, bool release = false);

private:
    bool on_ = false;
};
