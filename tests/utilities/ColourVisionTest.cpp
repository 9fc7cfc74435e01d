// The deuteranopia simulation the wire box's pictures are checked with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "utilities/ColourVision.h"

using colour_vision::Deuteranope;
using colour_vision::Rgb8;

// Greys are seen as they are; every colour loses its red-green difference (red and green come
// out the same in both channels) and keeps its yellow-blue one.
TEST(ColourVisionTest, DeuteranopesLoseRedAgainstGreenAndKeepYellowAgainstBlue) {
    for (int v = 0; v < 256; v += 5) {
        const auto g = static_cast<std::uint8_t>(v);
        const Rgb8 seen = Deuteranope({g, g, g});
        for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(seen[c] - v), 1) << "grey " << v;
    }
    for (Rgb8 c : {Rgb8{217, 26, 20}, Rgb8{26, 191, 38}, Rgb8{242, 217, 26}, Rgb8{31, 77, 230}, Rgb8{120, 60, 200}}) {
        const Rgb8 seen = Deuteranope(c);
        EXPECT_EQ(seen[0], seen[1]) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
        EXPECT_EQ(seen[2] > seen[0], c[2] > (c[0] + c[1]) / 2) << "the blue side stays the blue side";
    }
    // Pure red and pure green differ only in lightness.
    const Rgb8 red = Deuteranope({255, 0, 0}), green = Deuteranope({0, 255, 0});
    EXPECT_LT(red[0], green[0]);
    // A picture keeps its alpha.
    std::vector<std::uint8_t> picture = {255, 0, 0, 7, 0, 0, 255, 200};
    colour_vision::ToDeuteranope(picture);
    EXPECT_EQ(picture[3], 7);
    EXPECT_EQ(picture[7], 200);
    EXPECT_EQ(picture[0], picture[1]);
    EXPECT_GT(picture[6], picture[4]);
}
