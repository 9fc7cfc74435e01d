/*
 * Opens a window with an OpenGL context through SDL2 and turns SDL's events into key states, mouse
 * motion and pointer samples. OpenWindow builds an SdlWindow, whose constructor either ends with a
 * context checked to be of the kind asked for or throws. A frame calls for PollEvents, then
 * drawing, then Present; a screenshot has to be taken before Present. The cursor depends on two
 * pieces of shared state, the last wish given to SetCursorState and whether the window has the
 * focus, and ApplyCursor combines them. Positions are handed out in drawable pixels with y upward.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Gamepads.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

namespace engine::render {

namespace {

// Keys by their place on the keyboard (the scancode), so W, A, S and D walk on every layout.
KeyCode FromScancode(SDL_Scancode k) {
    // The range cases work by offset, so KeyCode must keep its letters, digits 1 to 9 and F keys
    // in unbroken runs: D is 3 after A in SDL and becomes KeyCode::A + 3.
    if (k >= SDL_SCANCODE_A && k <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDL_SCANCODE_A));
    // The number row runs 1 to 9, then 0.
    if (k >= SDL_SCANCODE_1 && k <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (k - SDL_SCANCODE_1));
    // By offset, 0 would land one past Alpha9, so it has a case of its own.
    if (k == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (k >= SDL_SCANCODE_F1 && k <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDL_SCANCODE_F1));
    switch (k) {
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// The scancode at a key's place, for naming it in the user's layout.
SDL_Scancode ToScancode(KeyCode key) {
    // Without this test the search below would stop at the first scancode that FromScancode does
    // not know, and None would come back as the minus key.
    if (key == KeyCode::None) return SDL_SCANCODE_UNKNOWN;
    // Searching FromScancode itself keeps the two directions in agreement without a second table.
    // Mouse buttons have no scancode, so they run through to UNKNOWN.
    for (int s = SDL_SCANCODE_A; s < SDL_NUM_SCANCODES; ++s)
        if (FromScancode(static_cast<SDL_Scancode>(s)) == key) return static_cast<SDL_Scancode>(s);
    return SDL_SCANCODE_UNKNOWN;
}

// Owns the SDL window, its context and the controllers. Close ends SDL as a whole, so only one of
// these can be alive at a time.
class SdlWindow final : public Window {
public:
    // A constructor that throws never reaches the destructor, so each failure after SDL_Init shuts
    // down what was opened before it throws.
    explicit SdlWindow(const WindowOptions& o) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw Error(fmt::format("cannot start the video system: {}", SDL_GetError()));
        const bool es = o.gl == GlApi::Es;
        // SDL reads these attributes while it creates the window and the context; set later they
        // would have no effect on either.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // Touch screens deliver fingers; do not let SDL turn them into a second, fake mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // With ALLOW_HIGHDPI the drawable can hold more pixels than the window has units, which is
        // why mouse positions are scaled in PollEvents.
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            // Copied first, because shutting SDL down can overwrite its error text.
            std::string reason = SDL_GetError();
            SDL_Quit();
            throw Error(fmt::format("cannot open the window: {}", reason));
        }
        const char* wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            std::string reason = SDL_GetError();
            Close();
            throw Error(fmt::format("cannot create an {} context: {}", wanted, reason));
        }
        // A driver may hand out another API or an older version than asked for; the shaders
        // and calls are written for exactly these two.
        if (epoxy_is_desktop_gl() == es || epoxy_gl_version() < (es ? 30 : 33)) {
            // Copied before Close, since the driver's string belongs to the context.
            std::string got = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            Close();
            throw Error(fmt::format("asked for an {} context, the driver gave {}", wanted, got));
        }
        gl_.api = o.gl;
        gl_.shaderPrelude = es ? shaders::EsPrelude : shaders::DesktopPrelude;
        // The extension query needs a current context; SDL_GL_CreateContext has made it current by
        // now.
        gl_.floatTargets = !es || epoxy_has_gl_extension("GL_EXT_color_buffer_float");
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        // A game controller is a convenience: without one (or without SDL's controller system)
        // the window still plays by keyboard and mouse.
        try {
            pads_ = OpenGamepads();
        } catch (const std::exception& e) {
            Debug::LogWarning(e.what());
        }
        Debug::Log(fmt::format("window {}x{}, {}{}", o.width, o.height,
                               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                               gl_.floatTargets ? "" : ", no floating-point targets"));
    }

    ~SdlWindow() override { Close(); }

    const GlProfile& Gl() const override { return gl_; }

    // Counts drawable pixels, not window units: a window 1280 units wide on a display with doubled
    // pixels gives 2560.
    int Width() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int Height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }

    // Drains SDL's whole queue into the world and the callbacks. The height and the scales are
    // taken once at the start, so a resize met during the loop changes them from the next call on.
    bool PollEvents(World& world) override {
        mouseDelta = Vector2(0.0f);
        SDL_Event e;
        bool open = true;
        const float height = static_cast<float>(Height());
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window_, &winW, &winH);
        // At least 1, so a window reported with no size does not divide by zero.
        const float scaleX = static_cast<float>(Width()) / static_cast<float>(std::max(winW, 1));
        const float scaleY = height / static_cast<float>(std::max(winH, 1));
        // From SDL's window units with y down to pixels with y up. For a 1280x720 window with a
        // 2560x1440 drawable, (100, 50) becomes (200, 1340).
        auto toScreen = [&](int x, int y) {
            return Vector2(static_cast<float>(x) * scaleX, height - static_cast<float>(y) * scaleY);
        };
        while (SDL_PollEvent(&e)) {
            // Controllers see each event first; one they handle goes no further.
            if (pads_ && HandleGamepadEvent(*pads_, e, world)) continue;
            switch (e.type) {
                // Only noted here: the events still queued are handled before the call returns
                // false.
                case SDL_QUIT: open = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // A held key makes SDL send further key-down events marked as repeats; only
                    // the real press and release reach the world.
                    if (!e.key.repeat)
                        if (KeyCode k = FromScancode(e.key.keysym.scancode); k != KeyCode::None)
                            world.SetKey(k, e.type == SDL_KEYDOWN);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        // Set before ApplyCursor, which reads it.
                        focused_ = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        // A window without focus gives the pointer back to the desktop.
                        ApplyCursor();
                        // Its release may happen elsewhere: a button held into the switch lets go.
                        if (!focused_) {
                            for (KeyCode b : {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2})
                                world.SetKey(b, false);
                            // SDL hears no pad in the background: its buttons let go too.
                            if (pads_) pads_->LetGo(world);
                        }
                        // Called last, so the handler finds the cursor and the released buttons
                        // already up to date.
                        if (onFocus) onFocus(focused_);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    Vector2 p = toScreen(e.motion.x, e.motion.y);
                    world.SetMousePosition(p);
                    // SDL counts downward motion as positive, hence the minus: a move of (3, 5) at
                    // a scale of 2 gives (6, -10). Several motions in one poll add up in
                    // mouseDelta.
                    Vector2 d(static_cast<float>(e.motion.xrel) * scaleX, -static_cast<float>(e.motion.yrel) * scaleY);
                    mouseDelta += d;
                    world.AddMouseDelta(d);
                    for (int b = 0; b < 3; ++b)
                        if (e.motion.state & SDL_BUTTON(b + 1)) Emit(PointerSample::Phase::Moved, -1 - b, p, b);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    // SDL numbers the buttons left, middle, right; here left is 0, right is 1 and
                    // whatever else is pressed is 2. A right click thus sets the key one after
                    // Mouse0 and carries pointer id -2.
                    int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    world.SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b), down);
                    Emit(down ? PointerSample::Phase::Pressed : PointerSample::Phase::Released, -1 - b,
                         toScreen(e.button.x, e.button.y), b);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // SDL gives fingers as fractions of the window, so they scale by the drawable
                    // size directly: (0.25, 0.25) on 1920x1080 is (480, 810).
                    Vector2 p(e.tfinger.x * static_cast<float>(Width()), height - e.tfinger.y * height);
                    auto phase = e.type == SDL_FINGERDOWN ? PointerSample::Phase::Pressed
                                 : e.type == SDL_FINGERUP ? PointerSample::Phase::Released
                                                          : PointerSample::Phase::Moved;
                    // Finger ids are small non-negative numbers per touch; keep them apart from the mouse's.
                    Emit(phase, static_cast<int>(e.tfinger.fingerId & 0x3fffffff), p, 0);
                    break;
                }
                default: break;
            }
        }
        return open;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }

    bool HasTouchScreen() const override { return SDL_GetNumTouchDevices() > 0; }

    // Stores the wish even while the window is in the background; the focus event applies it
    // later. An unchanged wish returns early, so calling this every frame costs no SDL calls.
    void SetCursorState(bool locked, bool confined, bool visible) override {
        if (locked == locked_ && confined == confined_ && visible == visible_) return;
        locked_ = locked, confined_ = confined, visible_ = visible;
        ApplyCursor();
    }
    // Differs from the locked wish: false in the background, and false when SDL refused relative
    // mode.
    bool CursorCaptured() const override { return captured_; }

    std::string KeyName(KeyCode key) const override {
        SDL_Scancode s = ToScancode(key);
        if (s == SDL_SCANCODE_UNKNOWN) return {};
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(s));
        // A key the layout gives no name falls back to the name of its place.
        return name && *name ? name : SDL_GetScancodeName(s);
    }

    void Resize(int width, int height) override { SDL_SetWindowSize(window_, width, height); }

    void SetSwapInterval(int interval) override {
        // The constructor does not record the interval it sets, so the first call with 0 or more
        // always reaches the driver.
        if (interval == swapInterval_) return;
        swapInterval_ = interval;
        // Late swap tearing (-1) is not needed; a driver that refuses an interval keeps its own.
        SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
    }

    // Reads the frame just drawn, so it must run before Present: after a swap the back buffer's
    // contents are undefined. The window's own framebuffer has to be bound for reading, because
    // GL_BACK does not exist in a framebuffer object.
    bool SaveScreenshot(const std::string& file) override {
        int w = Width(), h = Height();
        // The cast comes first so that the product is worked out in size_t rather than int;
        // 1280x720 needs 3,686,400 bytes.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        // Rows without padding, to match the stride of w * 4 given to the PNG writer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL rows start at the bottom; PNG rows at the top.
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
            Debug::LogError(fmt::format("cannot write the screenshot '{}'", file));
            return false;
        }
        return true;
    }

private:
    // Takes down in reverse order of creation, with SDL last because the others depend on it. The
    // null tests let the constructor call it before there is a context.
    void Close() {
        pads_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr, window_ = nullptr;
        SDL_Quit();
    }
    // Locked: relative mouse mode, so turning never runs out of screen; confined: the pointer
    // stays inside the window. Neither while the window is in the background.
    void ApplyCursor() {
        bool capture = locked_ && focused_;
        // SDL returns 0 on success, so captured_ records what was achieved and not just what was
        // asked.
        captured_ = SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0 && capture;
        SDL_SetWindowGrab(window_, confined_ && focused_ ? SDL_TRUE : SDL_FALSE);
        // A locked cursor in the background counts as not captured, so there visible_ alone
        // decides.
        SDL_ShowCursor(visible_ && !capture ? SDL_ENABLE : SDL_DISABLE);
    }
    void Emit(PointerSample::Phase phase, int id, Vector2 p, int button) {
        if (onPointer) onPointer({phase, id, p, button});
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Null when the controllers could not be opened; the event loop tests for that.
    std::unique_ptr<Gamepads> pads_;
    GlProfile gl_;
    // -1 stands for no interval asked for yet.
    int swapInterval_ = -1;
    bool focused_ = true, locked_ = false, confined_ = false, visible_ = true, captured_ = false;
};

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowOptions& options) { return std::make_unique<SdlWindow>(options); }

KeyCode KeyFromScancode(int scancode) { return FromScancode(static_cast<SDL_Scancode>(scancode)); }

void ClearFrame(const Window& window, const Color& background) {
    glViewport(0, 0, window.Width(), window.Height());
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear obeys the depth mask, the colour mask and the scissor test, so a pass that changes
    // them must restore them before the next frame starts.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::render
