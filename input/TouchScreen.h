#pragma once
// Whether the game is played on a touch screen. It decides which control set posts the input
// keys: the on-screen controls on a touch screen, the desktop control set everywhere else, never
// both (two controls with one key make every look-up of it an error). The front end says so
// before the first scene loads; headless runs and tests have no touch screen.
namespace engine {
class World;
}

class TouchScreen {
public:
    // Of the current World.
    static bool Present();
    static void SetPresent(engine::World& world, bool present);
};
