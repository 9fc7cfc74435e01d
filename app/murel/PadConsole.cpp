/*
 * Turns typed lines into button and axis changes on a virtual pad. Line only queues text; Frame
 * takes it off in order and hands it to Run, which halts the draining by setting waitFrames_ or
 * tapped_. A later Frame clears both, so timing is counted in calls to Frame, not in seconds.
 */
#include "app/murel/PadConsole.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace murel {

using engine::render::PadAxis;
using engine::render::PadButton;

namespace {

// A name's position here is cast straight to PadButton, as AxisNames' is to PadAxis, so both
// tables must keep the order of their enums.
const char* const ButtonNames[] = {"South",      "East",         "West",          "North", "Back", "Start", "LeftStick",
                                   "RightStick", "LeftShoulder", "RightShoulder", "Up",    "Down", "Left",  "Right"};
const char* const AxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

PadConsole::PadConsole(engine::render::Gamepads& pads) : pads_(pads), pad_(pads.AttachVirtual("Murel typed pad")) {}

PadConsole::~PadConsole() = default;

void PadConsole::Line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) queue_.push_back(std::move(line));
}

void PadConsole::Frame() {
    // The release comes before any queued line runs; the pad may be gone by then, hence the null
    // check.
    if (tapped_ >= 0 && pad_) pad_->SetButton(static_cast<PadButton>(tapped_), false);
    tapped_ = -1;
    // After "wait 2" the next two calls only count down, and the third runs the following line.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    while (!queue_.empty() && waitFrames_ == 0 && tapped_ < 0) {
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        Run(line);
    }
}

void PadConsole::Run(const std::string& line) {
    std::istringstream in(line);
    std::string word, arg;
    in >> word >> arg;
    if (word == "wait") {
        waitFrames_ = std::max(0, std::atoi(arg.c_str()));
        return;
    }
    if (word == "unplug") {
        pad_.reset();
        std::fprintf(stderr, "murel: the typed pad is unplugged\n");
        return;
    }
    if (word == "plug") {
        if (!pad_) pad_ = pads_.AttachVirtual("Murel typed pad");
        return;
    }
    if (word == "screenshot") {
        if (onScreenshot && !arg.empty()) onScreenshot(arg);
        return;
    }
    // Checked after plug, wait and screenshot, so those still work with no pad attached.
    if (!pad_) {
        std::fprintf(stderr, "murel: the typed pad is unplugged (type plug): %s\n", line.c_str());
        return;
    }
    if (int b = IndexOf(ButtonNames, word); b >= 0 && (arg == "down" || arg == "up" || arg == "tap")) {
        pad_->SetButton(static_cast<PadButton>(b), arg != "up");
        // A tap holds the lines after it for a frame, so it is let go before the next command.
        if (arg == "tap") tapped_ = b;
        return;
    }
    if (int a = IndexOf(AxisNames, word); a >= 0 && !arg.empty()) {
        char* end = nullptr;
        const float value = std::strtof(arg.c_str(), &end);
        // The whole word must parse: "0.8x" stops at the x and falls through to the message below.
        if (end && *end == '\0') {
            pad_->SetAxis(static_cast<PadAxis>(a), value);
            return;
        }
    }
    std::fprintf(stderr, "murel: not a pad command: %s\n", line.c_str());
}

}  // namespace murel
