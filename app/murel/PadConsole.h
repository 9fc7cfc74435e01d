#pragma once
// A game controller typed at the terminal (murel play --pad-stdin): a virtual pad that SDL sees
// as plugged in, moved by lines read from standard input (through HostConsole's reader, so no
// frame waits for a line), for trying the pad controls and hot-plugging on a desktop without a
// pad. One command a line:
//
//   South down | South up | South tap     a button (South East West North Back Start
//                                         LeftStick RightStick LeftShoulder RightShoulder
//                                         Up Down Left Right); a tap is down for one frame
//   LeftX 0.8                             an axis (LeftX LeftY RightX RightY, y up, -1 to 1;
//                                         LeftTrigger RightTrigger, 0 to 1)
//   wait 30                               the next lines wait that many frames
//   unplug | plug                         pulls the pad out or plugs it in again
//   screenshot FILE                       writes the next frame drawn as a PNG
//
// Lines from a file (murel play --pad-stdin < script) make a scripted session.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Gamepads.h"

namespace murel {

class PadConsole {
public:
    explicit PadConsole(engine::render::Gamepads& pads);
    ~PadConsole();
    // Queues a line; run in order by Frame.
    void Line(std::string line);
    // Once a frame, before the window's events are read: runs the queued lines up to a wait.
    void Frame();
    // Asked for by a "screenshot" line; the front end writes the picture after drawing.
    std::function<void(const std::string&)> onScreenshot;

private:
    void Run(const std::string& line);
    engine::render::Gamepads& pads_;
    std::unique_ptr<engine::render::VirtualPad> pad_;
    std::deque<std::string> queue_;
    int waitFrames_ = 0;
    int tapped_ = -1;  // a button tapped last frame, let go now
};

}  // namespace murel
