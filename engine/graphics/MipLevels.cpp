/*
 * Builds a mipmap chain by repeated box filtering, each level read from the one before it. Colour
 * passes through two lookup tables so that light is averaged rather than stored bytes. The tables
 * are the only shared state and do not change once built.
 */
#include "engine/graphics/MipLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// sRGB bytes to linear light in 16 bits, and back from 12 bits of linear light (the steps of
// the darkest tones are finer than one sRGB byte's there).
struct SrgbTables {
    std::array<std::uint16_t, 256> toLinear{};
    std::array<std::uint8_t, 4096> toSrgb{};
    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            // The sRGB curve, straight near black: byte 10 is 0.0392, divided by 12.92 gives
            // 0.00304, stored as 199.
            double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            toLinear[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(l * 65535.0));
        }
        for (int i = 0; i < 4096; ++i) {
            // Each entry stands for the middle of its step; the ends still map to 0 and 255.
            double l = (i + 0.5) / 4096.0;
            double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
            toSrgb[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(c * 255.0), 0L, 255L));
        }
    }
};

const SrgbTables& Tables() {
    static const SrgbTables tables;
    return tables;
}

}  // namespace

std::vector<MipLevel> MipLevelsBelow(const std::uint8_t* rgba, int width, int height, bool srgb) {
    std::vector<MipLevel> levels;
    // An int side reaches 1 within 30 halvings, so the list never regrows.
    levels.reserve(32);
    const SrgbTables& t = Tables();
    const std::uint8_t* src = rgba;
    int sw = width, sh = height;
    while (sw > 1 || sh > 1) {
        MipLevel next;
        // Rounding down keeps reads inside the source: width 5 gives 2 texels, covering columns 0
        // to 3.
        next.width = std::max(1, sw / 2);
        next.height = std::max(1, sh / 2);
        next.rgba.resize(static_cast<std::size_t>(next.width) * next.height * 4);
        // The texels of the 2 x 2 (or 1 x 2, 2 x 1) block each new texel covers.
        const int dx = sw > 1 ? 1 : 0, dy = sh > 1 ? 1 : 0;
        for (int y = 0; y < next.height; ++y) {
            const std::uint8_t* row0 = src + static_cast<std::size_t>(2 * y * (sh > 1 ? 1 : 0)) * sw * 4;
            // With one source row this is row0 again, so each texel counts twice and dividing by
            // four still holds: 10 and 20 give (60 + 2) / 4 = 15.
            const std::uint8_t* row1 = row0 + static_cast<std::size_t>(dy) * sw * 4;
            std::uint8_t* out = next.rgba.data() + static_cast<std::size_t>(y) * next.width * 4;
            for (int x = 0; x < next.width; ++x) {
                const std::size_t a = static_cast<std::size_t>(2 * x * (sw > 1 ? 1 : 0)) * 4, b = a + dx * 4;
                for (int c = 0; c < 4; ++c) {
                    const std::uint8_t p[4] = {row0[a + c], row0[b + c], row1[a + c], row1[b + c]};
                    if (srgb && c < 3) {
                        unsigned sum = 0u + t.toLinear[p[0]] + t.toLinear[p[1]] + t.toLinear[p[2]] + t.toLinear[p[3]];
                        // Four whites sum to 262140, and 262140 >> 6 is 4095, the last entry.
                        out[x * 4 + c] = t.toSrgb[sum >> 6];  // mean of four 16-bit values, kept to 12 bits
                    } else {
                        out[x * 4 + c] = static_cast<std::uint8_t>((p[0] + p[1] + p[2] + p[3] + 2) / 4);
                    }
                }
            }
        }
        levels.push_back(std::move(next));
        // Taken from the stored level, because `next` gave up its buffer in the move.
        src = levels.back().rgba.data();
        sw = levels.back().width;
        sh = levels.back().height;
    }
    return levels;
}

}  // namespace engine
