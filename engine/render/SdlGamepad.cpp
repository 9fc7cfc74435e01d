// The game controllers of the desktop (and the browser) through SDL's game controller layer.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Gamepad.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Gamepads.h"

namespace engine::render {

namespace {

// The World's pad keys in the order the published state keeps them.
constexpr KeyCode ButtonKeys[] = {
    KeyCode::PadSouth,        KeyCode::PadEast,          KeyCode::PadWest,      KeyCode::PadNorth,
    KeyCode::PadBack,         KeyCode::PadStart,         KeyCode::PadLeftStick, KeyCode::PadRightStick,
    KeyCode::PadLeftShoulder, KeyCode::PadRightShoulder, KeyCode::PadUp,        KeyCode::PadDown,
    KeyCode::PadLeft,         KeyCode::PadRight,
};
// Also sizes SdlButtons and Pad::buttons, and marks where the trigger keys start in Publish's key
// array, so a button added to ButtonKeys needs its SDL partner at the same position.
constexpr int ButtonCount = static_cast<int>(std::size(ButtonKeys));
constexpr KeyCode TriggerKeys[] = {KeyCode::PadLeftTrigger, KeyCode::PadRightTrigger};
// Publish picks from these with StickSide's result minus one, so 1 is up, 2 down, 3 left and 4
// right; 0 presses none.
constexpr KeyCode SideKeys[] = {KeyCode::PadStickUp, KeyCode::PadStickDown, KeyCode::PadStickLeft,
                                KeyCode::PadStickRight};
// Key slots run buttons 0 to 13, triggers 14 and 15, stick sides 16 to 19. Publish relies on this
// layout in both directions.
constexpr int KeyCount = ButtonCount + 2 + 4;

// SDL's button for each of ours (PadButton order, which is ButtonKeys' order).
constexpr SDL_GameControllerButton SdlButtons[ButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// Searches the table backwards from SDL's number to our slot. Buttons without a World key, such as
// the guide button, give -1, and Handle then ignores them.
int ButtonIndex(Uint8 sdlButton) {
    for (int i = 0; i < ButtonCount; ++i)
        if (SdlButtons[i] == sdlButton) return i;
    return -1;
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back to
// exactly -1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// A trigger counts as a pressed button past half its travel, let go below a third.
bool TriggerHeld(float value, bool held) { return held ? value >= 0.33f : value >= 0.5f; }

// One opened controller and its last known state. It does not close the controller itself, so it
// can be copied into the list; SdlGamepads does the closing.
struct Pad {
    SDL_GameController* controller = nullptr;
    // SDL's instance id, which stays the same while the pad is plugged in, unlike a device index.
    // Button, axis and removal events carry it.
    SDL_JoystickID id = -1;
    std::array<bool, ButtonCount> buttons{};
    // Indexed by SDL's axis and kept with SDL's signs, vertical axes growing downwards; Publish
    // flips them.
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    // Whether each trigger counted as held at the last Publish, which TriggerHeld needs to choose
    // between its two thresholds.
    std::array<bool, 2> triggers{};
};

// The stick component pushed furthest among the pads.
float Furthest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// A software controller that SDL lists like a real one, so what is set here comes back as ordinary
// controller events once SDL next updates its joysticks.
class SdlVirtualPad final : public VirtualPad {
public:
    explicit SdlVirtualPad(const std::string& name) {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name.c_str();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) throw Error(fmt::format("cannot plug in a virtual game controller: {}", SDL_GetError()));
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) {
            // Copied before the detach, since a later SDL call may overwrite the error text.
            std::string reason = SDL_GetError();
            // The destructor does not run when the constructor throws, so the device has to be
            // detached here.
            SDL_JoystickDetachVirtual(index);
            throw Error(fmt::format("cannot open the virtual game controller: {}", reason));
        }
        id_ = SDL_JoystickInstanceID(joystick_);
        // Triggers rest at their lowest value, as a real pad's do.
        SetAxis(PadAxis::LeftTrigger, 0.0f);
        SetAxis(PadAxis::RightTrigger, 0.0f);
#else
        (void)name;
        throw Error("this SDL makes no virtual game controllers (SDL 2.24 or later does)");
#endif
    }
    ~SdlVirtualPad() override {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_JoystickClose(joystick_);
        // Detaching wants a device index, which shifts as other devices come and go, so it is
        // looked up afresh from the instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
#endif
    }
    void SetButton(PadButton button, bool down) override {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_JoystickSetVirtualButton(joystick_, SdlButtons[static_cast<int>(button)], down ? 1 : 0);
#else
        (void)button, (void)down;
#endif
    }
    void SetAxis(PadAxis axis, float value) override {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
        value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
        // SDL's vertical axes grow downwards. A virtual pad's trigger is an axis of the whole
        // range, which the controller layer reads from its lowest value (released) up.
        if (axis == PadAxis::LeftY || axis == PadAxis::RightY) value = -value;
        // A trigger's 0 becomes -32768, 0.5 becomes 0 and 1 becomes 32767; a stick's -1 becomes
        // -32767. The sum is done in a long because 65535 does not fit a Sint16 before the
        // subtraction.
        const long raw = trigger ? std::lround(value * 65535.0f) - 32768 : std::lround(value * 32767.0f);
        SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), static_cast<Sint16>(raw));
#else
        (void)axis, (void)value;
#endif
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// Merges all connected pads into one set of keys and sticks: events update the Pad they name, then
// Publish recomputes the whole and tells the World what changed.
class SdlGamepads final : public Gamepads {
public:
    SdlGamepads() {
        // Pads already plugged in are announced by SDL as added events, so they are opened through
        // Handle like later ones.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            throw Error(fmt::format("cannot start the game controller system: {}", SDL_GetError()));
    }
    ~SdlGamepads() override {
        for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Empties SDL's whole event queue and drops what Handle declines. A caller that needs other
    // events must poll by itself and pass each one to HandleGamepadEvent.
    void Poll(World& world) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, world);
    }

    // Clears the state but keeps the pads open. SDL reports only changes, so a button still held
    // down stays released here until it is let go and pressed again.
    void LetGo(World& world) override {
        for (Pad& p : pads_) p.buttons = {}, p.axes = {}, p.triggers = {};
        Publish(world);
    }

    int Count() const override { return static_cast<int>(pads_.size()); }

    std::unique_ptr<VirtualPad> AttachVirtual(const std::string& name) override {
        return std::make_unique<SdlVirtualPad>(name);
    }

    bool Handle(const SDL_Event& e, World& world) {
        switch (e.type) {
            // Here `which` is a device index; in the other controller events it is an instance id.
            case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which, world); return true;
            case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, world); return true;
            case SDL_CONTROLLERDEVICEREMAPPED: return true;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (Pad* p = Find(e.cbutton.which))
                    if (int i = ButtonIndex(e.cbutton.button); i >= 0) {
                        p->buttons[i] = e.type == SDL_CONTROLLERBUTTONDOWN;
                        Publish(world);
                    }
                return true;
            case SDL_CONTROLLERAXISMOTION:
                // The range check keeps an unexpected axis number from writing outside the array.
                if (Pad* p = Find(e.caxis.which); p && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                    p->axes[e.caxis.axis] = AxisValue(e.caxis.value);
                    Publish(world);
                }
                return true;
            default: return false;
        }
    }

private:
    // The pointer holds only until pads_ next grows or shrinks.
    Pad* Find(SDL_JoystickID id) {
        auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
        return it == pads_.end() ? nullptr : &*it;
    }

    void Open(int deviceIndex, World& world) {
        // A pad announced twice is kept once; otherwise it would be counted twice and need two
        // removals.
        if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Debug::LogWarning(fmt::format("a game controller was plugged in but cannot be opened: {}", SDL_GetError()));
            return;
        }
        Pad p;
        p.controller = c;
        p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // What it holds as it is plugged in counts at once: SDL sends no event for it.
        for (int i = 0; i < ButtonCount; ++i) p.buttons[i] = SDL_GameControllerGetButton(c, SdlButtons[i]) != 0;
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            p.axes[a] = AxisValue(SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
        const char* name = SDL_GameControllerName(c);
        Debug::Log(fmt::format("game controller plugged in: {}", name ? name : "(no name)"));
        pads_.push_back(p);
        Publish(world);
    }

    void Close(SDL_JoystickID id, World& world) {
        auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
        if (it == pads_.end()) return;
        // Read before the close, because the name belongs to the open controller.
        const char* name = SDL_GameControllerName(it->controller);
        Debug::Log(fmt::format("game controller unplugged: {}", name ? name : "(no name)"));
        SDL_GameControllerClose(it->controller);
        pads_.erase(it);
        // What it held is let go: the keys it alone held are released below.
        Publish(world);
    }

    // Turns the pads' combined state into the World's pad keys (a change each) and sticks.
    void Publish(World& world) {
        // Starts all released and is ORed over the pads, so a key held on two pads stays down
        // until both let go.
        std::array<bool, KeyCount> now{};
        Vector2 left{0.0f}, right{0.0f};
        for (Pad& p : pads_) {
            for (int i = 0; i < ButtonCount; ++i) now[i] = now[i] || p.buttons[i];
            for (int t = 0; t < 2; ++t) {
                // Each pad keeps its own memory: a trigger at 0.4 stays held if it was held, but
                // does not start a press.
                p.triggers[t] = TriggerHeld(p.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT + t], p.triggers[t]);
                now[ButtonCount + t] = now[ButtonCount + t] || p.triggers[t];
            }
            // Chosen per component, so x and y may come from different pads; 0.3 and -0.8 give
            // -0.8.
            left.x = Furthest(left.x, p.axes[SDL_CONTROLLER_AXIS_LEFTX]);
            left.y = Furthest(left.y, -p.axes[SDL_CONTROLLER_AXIS_LEFTY]);
            right.x = Furthest(right.x, p.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
            right.y = Furthest(right.y, -p.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
        }
        side_ = StickSide(left, side_);
        if (side_ > 0) now[ButtonCount + 2 + side_ - 1] = true;
        for (int k = 0; k < KeyCount; ++k) {
            if (now[k] == published_[k]) continue;
            // For example, slot 15 is TriggerKeys[1] and slot 17 is SideKeys[1], PadStickDown.
            const KeyCode key = k < ButtonCount       ? ButtonKeys[k]
                                : k < ButtonCount + 2 ? TriggerKeys[k - ButtonCount]
                                                      : SideKeys[k - ButtonCount - 2];
            world.SetKey(key, now[k]);
        }
        published_ = now;
        GamepadState& state = Gamepad::State(world);
        state.leftStick = left;
        state.rightStick = right;
        state.connected = static_cast<int>(pads_.size());
    }

    std::vector<Pad> pads_;
    // The keys as last sent, against which Publish finds changes. There is one record, not one per
    // World, so calls are expected to pass the same World.
    std::array<bool, KeyCount> published_{};
    int side_ = 0;
};

}  // namespace

std::unique_ptr<Gamepads> OpenGamepads() { return std::make_unique<SdlGamepads>(); }

// The cast is unchecked: `pads` must come from OpenGamepads. Returns true for controller events
// even when they changed nothing, false for those left to the caller.
bool HandleGamepadEvent(Gamepads& pads, const SDL_Event& e, World& world) {
    return static_cast<SdlGamepads&>(pads).Handle(e, world);
}

}  // namespace engine::render
