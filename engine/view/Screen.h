#pragma once
// The size of the drawing surface in pixels. The front end sets it when the window opens or
// changes size; tests set it to what they need. Screen coordinates have their origin at the
// bottom-left corner, x to the right, y upwards.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
};

}  // namespace engine
