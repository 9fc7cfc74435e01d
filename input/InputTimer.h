#pragma once
// The input layer's frame counter. Each frame, before the UI dispatcher, the on-screen controls
// and every game script (order::InputFrame), it copies the engine's frame counter; posts and
// queries of the input registry compare against that number.
//
// One timer lives in each World at a time: InstanceIn finds the World's live one in its loaded
// scenes or makes one on an object "InputTimer" kept across scene loads; any other timer of that
// World destroys its own object before its first frame.
#include "engine/core/Behaviour.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}

class InputTimer : public engine::Behaviour {
public:
    static constexpr int Order = engine::order::InputFrame;

    InputTimer();

    // The timer of the current World, and of a given one.
    static InputTimer* Instance();
    static InputTimer* InstanceIn(engine::World& world);
    // 0 until the timer's first per-frame update.
    int FrameCount() const { return frameCount_; }

    void Start() override;
    void Update() override;

private:
    int frameCount_ = 0;
};
