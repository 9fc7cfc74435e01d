// The desktop window's input: keys by their place on the keyboard, focus changes reaching game
// code, and a resized window drawing at its new size with the right aspect.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Gamepad.h"
#include "engine/core/GameObject.h"
#include "engine/render/Gamepads.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/ApplicationFocus.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Key(Uint32 type, SDL_Scancode place, SDL_Keycode typed) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = place;
    e.key.keysym.sym = typed;
    return e;
}

SDL_Event Focus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class WindowTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        render::WindowOptions o;
        o.width = 320, o.height = 180, o.vsync = false;
        o.gl = render::GlApiFromEnvironment();
        window = render::OpenWindow(o);
    }
    std::unique_ptr<render::Window> window;
};

TEST_F(WindowTest, KeysAreReadByTheirPlaceOnTheKeyboard) {
    // On an AZERTY keyboard the key where W sits types "z": it is still the forward key.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a));
    window->PollEvents(world());
    Step();
    EXPECT_TRUE(world().GetKey(KeyCode::W));
    EXPECT_TRUE(world().GetKey(KeyCode::Q));
    EXPECT_FALSE(world().GetKey(KeyCode::Z));
    EXPECT_FALSE(world().GetKey(KeyCode::A));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_z));
    window->PollEvents(world());
    Step();
    EXPECT_FALSE(world().GetKey(KeyCode::W));
    // The number row runs 1 .. 9 then 0.
    EXPECT_EQ(render::KeyFromScancode(SDL_SCANCODE_1), KeyCode::Alpha1);
    EXPECT_EQ(render::KeyFromScancode(SDL_SCANCODE_9), KeyCode::Alpha9);
    EXPECT_EQ(render::KeyFromScancode(SDL_SCANCODE_0), KeyCode::Alpha0);
    // The layout names the key at a place.
    EXPECT_FALSE(window->KeyName(KeyCode::W).empty());
    EXPECT_EQ(window->KeyName(KeyCode::None), "");
}

TEST_F(WindowTest, LosingTheFocusReachesGameCodeOncePerChange) {
    std::vector<bool> heard;
    ApplicationFocus::AddFocusHandler([&](bool focused) { heard.push_back(focused); });
    window->onFocus = [](bool focused) { ApplicationFocus::SetFocused(focused); };
    Push(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents(world());
    EXPECT_FALSE(ApplicationFocus::isFocused());
    Push(Focus(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->PollEvents(world());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // A locked cursor is given back while the window is in the background.
    window->SetCursorState(true, false, false);
    Push(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents(world());
    EXPECT_FALSE(window->CursorCaptured());
}

// A pad plugged in while the window is open reaches the game through the window's events, and
// everything it holds lets go when the window loses the focus.
TEST_F(WindowTest, APadPluggedInWhilePlayingPlaysAndLetsGoOnFocusLoss) {
    // SDL drops pad input while none of its windows has the keyboard focus, which a hidden
    // offscreen window never gets; a window on a desktop has it while the player plays.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto maker = render::OpenGamepads();
    auto pad = maker->AttachVirtual("window test pad");
    window->PollEvents(world());
    EXPECT_TRUE(Gamepad::State(world()).connected > 0);
    pad->SetButton(render::PadButton::South, true);
    pad->SetAxis(render::PadAxis::LeftX, -1.0f);
    window->PollEvents(world());
    Step();
    EXPECT_TRUE(world().GetKey(KeyCode::PadSouth));
    EXPECT_TRUE(world().GetKey(KeyCode::PadStickLeft));
    EXPECT_NEAR(Gamepad::State(world()).leftStick.x, -1.0f, 1e-4f);
    Push(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents(world());
    Step();
    EXPECT_FALSE(world().GetKey(KeyCode::PadSouth));
    EXPECT_FALSE(world().GetKey(KeyCode::PadStickLeft));
    EXPECT_EQ(Gamepad::State(world()).leftStick, Vector2(0.0f));
    pad.reset();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

TEST_F(WindowTest, AResizedWindowDrawsAtItsNewSizeAndAspect) {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    Camera* cam = go->AddComponent<Camera>();
    render::Renderer renderer(window->Gl());
    window->Resize(400, 400);
    for (int i = 0; i < 5 && window->Width() != 400; ++i) window->PollEvents(world());
    ASSERT_EQ(window->Width(), 400);
    ASSERT_EQ(window->Height(), 400);
    renderer.Draw(world(), window->Width(), window->Height());
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_EQ(render::ReadFrame(400, 400).size(), 400u * 400u * 4u);
}

}  // namespace
