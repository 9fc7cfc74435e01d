#pragma once
// The game window and its front end: an SDL2 window with an OpenGL context, whose events
// become the World's key states (by physical key), mouse position and motion, pointer samples
// and focus changes. Only the executables link
// this module; tests and the headless runner never open a window.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace engine::render {

// One pointer sample from the window: a finger or the mouse. Screen positions are pixels with
// the origin at the bottom left, as the UI layer expects.
struct PointerSample {
    enum class Phase { Pressed, Moved, Released };
    Phase phase;
    int pointerId;  // fingers: their touch id; the mouse: -1 (left), -2 (right), -3 (middle)
    Vector2 position;
    int button;  // 0 left, 1 right, 2 middle; 0 for fingers
};

// Which OpenGL the window's context speaks: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (what
// phones have, and what WebGL2 offers in a browser).
enum class GlApi { Desktop, Es };

// "desktop" or "es"; nothing for any other text.
std::optional<GlApi> ParseGlApi(std::string_view name);
// The API MUREL_GL names ("desktop" or "es"); desktop when it is unset. An unknown name is
// reported on stderr and reads as desktop.
GlApi GlApiFromEnvironment();

// What the renderer needs to know of the context it draws with. The platform file that creates
// the context fills it in.
struct GlProfile {
    GlApi api = GlApi::Desktop;
    // Put before every shader source: the #version line and, on ES, the precision statements.
    std::string shaderPrelude;
    // RGBA16F can be drawn into (always on desktop; on ES with EXT_color_buffer_float). Without
    // it the scene is drawn into an 8-bit sRGB target.
    bool floatTargets = true;
    // The folder the renderer keeps linked programs in between starts (empty: none kept). The
    // game sets the user's cache folder (DefaultProgramCacheFolder in ProgramCache.h).
    std::string programCache;
};

struct WindowOptions {
    std::string title = "Murel";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    GlApi gl = GlApi::Desktop;
};

class Window {
public:
    virtual ~Window() = default;
    // Handles pending events; false once the user closed the window.
    virtual bool PollEvents(World& world) = 0;
    virtual void Present() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Writes the current back buffer as a PNG; false (and a logged error) on failure.
    virtual bool SaveScreenshot(const std::string& file) = 0;
    // True when a touch screen is attached (fingers then drive the on-screen controls).
    virtual bool HasTouchScreen() const = 0;
    // 0: present at once; 1 or more: wait for that many screen refreshes.
    virtual void SetSwapInterval(int interval) = 0;
    // The cursor state game scripts ask for. Locked captures the mouse (relative motion, no
    // pointer, turning without limit) while the window has the focus; confined keeps the
    // pointer inside the window; visible shows it when it is not locked.
    virtual void SetCursorState(bool locked, bool confined, bool visible) = 0;
    // True while the mouse is captured.
    virtual bool CursorCaptured() const = 0;
    // The name the user's keyboard layout gives the key at `key`'s place ("Z" for W on AZERTY);
    // empty for keys the window does not read.
    virtual std::string KeyName(KeyCode key) const = 0;
    // Asks for a new size in screen units; Width() and Height() follow once the system applies it.
    virtual void Resize(int width, int height) = 0;
    // The context the window draws with.
    virtual const GlProfile& Gl() const = 0;
    std::function<void(const PointerSample&)> onPointer;
    // Called with false when the window loses the keyboard focus and true when it regains it.
    std::function<void(bool focused)> onFocus;
    // Relative mouse motion since the last poll, in pixels (x right, y up).
    Vector2 mouseDelta{0.0f};
};

// The key at a physical place on the keyboard (an SDL scancode); KeyCode::None for others. Keys
// are read by place, so the walking keys sit where W, A, S and D are on every layout.
KeyCode KeyFromScancode(int scancode);

// Opens the SDL window; throws engine::Error with SDL's reason when no display can be had or
// the OpenGL asked for is not there.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options);

// Draws a frame: clears to the scene's background. The game's content is drawn by the
// handlers registered on the World's render point.
void ClearFrame(const Window& window, const Color& background);

}  // namespace engine::render
