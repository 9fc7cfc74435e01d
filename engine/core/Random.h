#pragma once
// Random numbers of the current World; seedable for repeatable runs.
#include "engine/core/World.h"

namespace engine {

class Random {
public:
    static void InitState(unsigned seed) { World::Current().Rng().seed(seed); }
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): the upper bound is excluded; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine
