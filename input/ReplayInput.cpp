/*
 * Empties the queue, then posts each value with key_ set to its recorded key, ending on "Replay".
 */
#include "input/ReplayInput.h"

#include "engine/core/World.h"

ReplayInput::ReplayInput() { engine::UseDeclaredOrder<ReplayInput>(); }

void ReplayInput::Update() {
    std::vector<PostedInput> values = std::move(queued_);
    queued_.clear();
    for (auto& v : values) {
        key_ = v.key;
        PostValue(v.value);
    }
    key_ = "Replay";
}
