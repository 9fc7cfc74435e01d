#include <gtest/gtest.h>

#include "content/icons/IconPainter.h"

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel At(const content::TextureImage& img, float u, float v) {
    const int x = std::min(img.width - 1, static_cast<int>(u * img.width));
    const int y = std::min(img.height - 1, static_cast<int>(v * img.height));
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// At every installed size the rounded square leaves the corners clear, the square itself is
// opaque, and the tower's red light and dark steel still show at 16 pixels.
TEST(Icon, EverySizeShowsTheTowerOnARoundedSquare) {
    for (int size : content::IconSizes()) {
        SCOPED_TRACE(size);
        const content::TextureImage img = content::PaintIcon(size);
        ASSERT_EQ(img.width, size);
        ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(size) * size * 4);
        for (auto [u, v] : {std::pair{0.0f, 0.0f}, {0.99f, 0.0f}, {0.0f, 0.99f}, {0.99f, 0.99f}})
            EXPECT_EQ(At(img, u, v).a, 0) << "corner " << u << "," << v;
        for (auto [u, v] : {std::pair{0.5f, 0.02f}, {0.02f, 0.5f}, {0.5f, 0.5f}, {0.97f, 0.5f}})
            EXPECT_EQ(At(img, u, v).a, 255) << "edge " << u << "," << v;
        const Pixel light = At(img, 0.5f, 0.09f);
        EXPECT_GT(light.r, 180);
        EXPECT_LT(light.g, light.r / 2);
        const Pixel sky = At(img, 0.3f, 0.3f), leg = At(img, 0.36f, 0.89f);
        EXPECT_LT(leg.r + leg.g + leg.b, (sky.r + sky.g + sky.b) / 2) << "the tower's leg stands out from the sky";
    }
}

}  // namespace
