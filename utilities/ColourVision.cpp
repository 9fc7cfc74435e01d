/*
 * Decodes 8-bit sRGB to linear light, mixes the channels there and encodes the result again,
 * because the matrix holds only for linear values. The picture version does this pixel by pixel,
 * in place.
 */
#include "utilities/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace colour_vision {

namespace {

float ToLinear(std::uint8_t v) {
    const float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t ToSrgb(float linear) {
    // Pure red yields a blue of -0.02234, which unclamped would wrap to a bright byte.
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float v = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Rgb8 Deuteranope(Rgb8 srgb) {
    const float r = ToLinear(srgb[0]), g = ToLinear(srgb[1]), b = ToLinear(srgb[2]);
    // The projection folded into one matrix on linear RGB: red and green become the same.
    const float rg = 0.29275f * r + 0.70725f * g;
    // Each row's weights sum to 1, so greys stay grey.
    const float bb = -0.02234f * r + 0.02234f * g + b;
    const std::uint8_t both = ToSrgb(rg);
    return {both, both, ToSrgb(bb)};
}

void ToDeuteranope(std::vector<std::uint8_t>& rgba) {
    // A trailing partial pixel is left as it is.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const Rgb8 seen = Deuteranope({rgba[i], rgba[i + 1], rgba[i + 2]});
        std::copy(seen.begin(), seen.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace colour_vision
