#include "engine/core/Random.h"

namespace engine {

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    std::uniform_int_distribution<std::uint32_t> bits(0, 1u << 24);
    float t = static_cast<float>(bits(World::Current().Rng())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(World::Current().Rng());
}

}  // namespace engine
