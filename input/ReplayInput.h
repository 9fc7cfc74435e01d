#pragma once
// A control that posts recorded input values back, so a recorded session replays through the
// same registry the on-screen controls feed. Give it the values of the coming frame with
// Queue() before the frame runs; it posts them, in their recorded order, before game scripts
// read input (it runs with the on-screen controls).
//
// Posting everything at the start of the frame is the same to every reader as posting it at
// its original moment: buttons are read in the frame they post, 2D values one frame later.
#include <string>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/reflect/Value.h"
#include "input/InputBase.h"

struct PostedInput {
    std::string key;
    engine::Value value;
};

class ReplayInput : public InputBase {
public:
    static constexpr int Order = engine::order::Controls;

    ReplayInput();
    const std::string& InputKey() const override { return key_; }
    void SetInputKey(std::string key) override { key_ = std::move(key); }

    // Values to post in the next frame (replaces what was queued and not yet posted).
    void Queue(std::vector<PostedInput> values) { queued_ = std::move(values); }
    void Update() override;

protected:
    // Neutral values are part of the recording; nothing is posted on disable.
    void Release() override {}

private:
    std::string key_ = "Replay";
    std::vector<PostedInput> queued_;
};
