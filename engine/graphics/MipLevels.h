#pragma once
// The smaller levels of a texture's mipmap chain, made on the CPU. Drivers that rasterise in
// software make each level with a draw of their own, which costs far more than this box filter
// (tens of milliseconds for one 512 x 512 texture), and the first frame uploads every texture it
// shows.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Every level below the `width` x `height` RGBA8 image `rgba`, each half the one before (rounded
// down, at least 1) down to 1 x 1. Each texel is the mean of the 2 x 2 it covers (of the 1 x 2 or
// 2 x 1 once a side is 1). `srgb`: the colour channels are sRGB and are averaged as linear light,
// as a GPU filters an sRGB texture; else (normal maps) they are averaged as stored. Alpha is
// always averaged as stored.
std::vector<MipLevel> MipLevelsBelow(const std::uint8_t* rgba, int width, int height, bool srgb);

}  // namespace engine
