#pragma once
// The cursor state game scripts ask for (locked and hidden in play, confined and visible in
// menus). Nothing reads it: touch devices have no cursor.
enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};
