// The screen's safe area: the screen less the insets the front end reports, kept inside the
// screen whatever the insets, and kept across size changes.
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "engine/view/Screen.h"

using engine::Rect;
using engine::Screen;

TEST(SafeArea, IsTheScreenLessItsInsets) {
    struct Case {
        const char* what;
        int width, height;
        float left, right, top, bottom;
        Rect area;
    };
    const Case cases[] = {
        {"no insets: the whole screen", 1280, 720, 0, 0, 0, 0, {0, 0, 1280, 720}},
        {"a notch on the left and a gesture bar", 2340, 1080, 132, 0, 0, 63, {132, 63, 2208, 1017}},
        {"cut-outs on both sides", 2400, 1080, 100, 100, 20, 0, {100, 0, 2200, 1060}},
        {"negative insets read as none", 800, 600, -10, -5, -1, -2, {0, 0, 800, 600}},
        {"insets wider than the screen leave nothing", 800, 600, 700, 300, 0, 0, {400, 0, 0, 600}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeAreaInsets(c.left, c.right, c.top, c.bottom);
        EXPECT_EQ(Screen::safeArea(), c.area) << c.what;
    }
    // The insets are the device's: a new size keeps them.
    Screen::SetSafeAreaInsets(132, 0, 0, 63);
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{132, 63, 1788, 1017}));
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
}
