#pragma once
// A World test whose suite shares one hidden window of Width x Height, opened with the OpenGL that
// MUREL_GL names (desktop, or ES as on phones) before the suite's first test and closed after its
// last: opening a context per test would cost more than most of the tests.
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace murel::test {

template <int Width, int Height>
class SharedWindowTest : public WorldTest {
protected:
    static void SetUpTestSuite() {
        engine::render::WindowOptions o;
        o.width = Width, o.height = Height, o.vsync = false;
        o.gl = engine::render::GlApiFromEnvironment();
        window_ = engine::render::OpenWindow(o).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    static inline engine::render::Window* window_ = nullptr;
};

}  // namespace murel::test
