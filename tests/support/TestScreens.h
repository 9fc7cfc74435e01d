#pragma once
// The screens the layout tests hold the menus and the on-screen controls to: phones of 16:9,
// 19.5:9 and 20:9 with a notch, a punch-hole or a gesture bar on either side, and a 4:3 tablet.
// Short sides from the diagonal and the aspect: 5" 16:9 62.3 mm, 5.5" 16:9 68.5 mm,
// 6.1" 19.5:9 64.9 mm, 6.3" 19.5:9 68.0 mm, 6.7" 20:9 69.8 mm.
namespace murel::test {

struct TestScreen {
    const char* name;
    int width, height;
    float heightMm;                  // the short side's physical length; 0 for a desktop window
    float left, right, top, bottom;  // safe-area insets in pixels
};

inline constexpr TestScreen PhoneAndTabletScreens[] = {
    {"5-inch 16:9 phone", 1280, 720, 62.3f, 0, 0, 0, 0},
    {"5.5-inch 16:9 phone, punch-hole on the left", 1920, 1080, 68.5f, 90, 0, 0, 0},
    {"6.1-inch 19.5:9 phone, notch on the left and a gesture bar", 2532, 1170, 64.9f, 141, 0, 0, 63},
    {"6.1-inch 19.5:9 phone, notch on the right", 2532, 1170, 64.9f, 0, 141, 0, 0},
    {"6.3-inch 19.5:9 phone, notch on the left", 2340, 1080, 68.0f, 132, 0, 0, 0},
    {"6.3-inch 19.5:9 phone, notch on the right and a gesture bar", 2340, 1080, 68.0f, 0, 132, 0, 63},
    {"6.7-inch 20:9 phone, punch-holes both sides and a gesture bar", 2400, 1080, 69.8f, 100, 100, 0, 40},
    {"6.7-inch 20:9 phone, punch-hole on the right", 2400, 1080, 69.8f, 0, 100, 0, 40},
    {"4:3 tablet", 2048, 1536, 148.0f, 0, 0, 0, 40},
};

// A phone with a notch on the left and a gesture bar, for tests that need one screen.
inline constexpr const TestScreen& NotchedPhone = PhoneAndTabletScreens[2];

inline constexpr TestScreen DesktopWindow = {"desktop window", 1280, 720, 0.0f, 0, 0, 0, 0};

}  // namespace murel::test
