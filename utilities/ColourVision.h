#pragma once
// How colours look to a viewer with red-green colour blindness, for checking that what the game
// shows in colour can also be told apart without it.
#include <array>
#include <cstdint>
#include <vector>

namespace colour_vision {

using Rgb8 = std::array<std::uint8_t, 3>;

// An sRGB colour as a viewer with deuteranopia (no green-sensitive cones) sees it, by Viénot,
// Brettel and Mollon's projection on linear RGB: red and green fold onto one yellow-blue axis.
Rgb8 Deuteranope(Rgb8 srgb);

// The same for every pixel of an 8-bit RGBA picture; alpha is kept.
void ToDeuteranope(std::vector<std::uint8_t>& rgba);

}  // namespace colour_vision
