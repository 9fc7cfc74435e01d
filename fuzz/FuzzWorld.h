#pragma once
// The one World a fuzz target runs its inputs in: made on first use, with the terminal log off and
// an assets folder that does not exist (inputs never reach real files), after which `registerTypes`
// registers what the target reads. Kept for the process's life, as libFuzzer never returns.
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace murel::fuzz {

template <typename Register>
engine::World& FuzzWorld(Register registerTypes) {
    static engine::World* world = [&] {
        engine::Debug::SetTerminalEnabled(false);
        engine::WorldSettings settings;
        settings.assetsPath = "/nonexistent-fuzz-assets";
        auto* w = new engine::World(settings);
        registerTypes();
        return w;
    }();
    return *world;
}

}  // namespace murel::fuzz
