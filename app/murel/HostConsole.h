#pragma once
// The host command console of a desktop game (murel play --host-stdin): every line read from
// standard input goes to the game as a host command, as the host application sends it (to the
// method Receiver of the scene object AutoAdSettings), so a porting developer can type
// `Reward false` into a running game. Reading never blocks a frame: each frame takes what has
// arrived, so lines from a file all arrive before the first frame's updates.
#include <functional>
#include <string>

namespace murel {

class HostConsole {
public:
    // Reads from the file descriptor `fd` (standard input by default). With `post` each line goes
    // there instead of to the host (the typed pad reads its commands this way).
    explicit HostConsole(int fd = 0, std::function<void(std::string)> post = {}) : fd_(fd), post_(std::move(post)) {}

    // Posts every complete line that has arrived since the last call; at the end of the input the
    // last line is posted even without its line break, and reading stops. Returns the number of
    // lines posted.
    int Poll();
    bool Ended() const { return ended_; }

private:
    void Post(std::string line);
    int fd_;
    std::function<void(std::string)> post_;
    bool ended_ = false;
    std::string pending_;  // the start of a line whose end has not arrived
};

}  // namespace murel
