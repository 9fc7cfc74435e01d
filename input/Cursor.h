#pragma once
// The cursor state game scripts ask for (locked and hidden in play, confined and visible in
// menus). The front end hands it to the window through WindowState(): on a touch screen there
// is no cursor, so the requests have no effect there.
enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;

    struct State {
        bool locked = false;
        bool confined = false;
        bool visible = true;
        bool operator==(const State&) const = default;
    };
    // What the window is to do with its pointer: the scripts' request, or on a touch screen
    // (also when the mouse stands in for a finger) a free, visible pointer, since capturing it
    // would freeze the one finger the mouse is.
    static State WindowState(bool touchScreen) {
        if (touchScreen) return {};
        return {lockState == CursorLockMode::Locked, lockState == CursorLockMode::Confined, visible};
    }
};
