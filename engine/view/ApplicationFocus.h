#pragma once
// Whether the game's window has the user's attention. The front end reports when the window
// loses or regains the keyboard focus (the user switched to another program, or a phone call
// covered the game); game code, such as the pause menu, registers to hear about it.
#include <functional>

namespace engine {

class ApplicationFocus {
public:
    // True until the front end reports a loss.
    static bool isFocused();
    // `handler(false)` runs when the focus is lost, `handler(true)` when it comes back. The
    // handlers belong to the current World; the id removes one.
    static int AddFocusHandler(std::function<void(bool focused)> handler);
    static void RemoveFocusHandler(int id);
    // The front end's report; handlers run only when the state changes.
    static void SetFocused(bool focused);
};

}  // namespace engine
