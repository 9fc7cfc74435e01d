// Textures from PNG files (decoded off the loading thread) and the mipmap levels the renderer
// uploads with them.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MipLevels.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Png(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<std::uint8_t> Gradient(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(255 - i), std::uint8_t(200)});
    return rgba;
}

}  // namespace

TEST(MipLevelsTest, EachLevelHalvesTheOneAboveDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    for (const Case& c : {Case{4, 4, {{2, 2}, {1, 1}}}, Case{8, 2, {{4, 1}, {2, 1}, {1, 1}}},
                          Case{5, 3, {{2, 1}, {1, 1}}}, Case{1, 1, {}}}) {
        std::vector<std::uint8_t> rgba = Gradient(c.w, c.h);
        std::vector<MipLevel> levels = MipLevelsBelow(rgba.data(), c.w, c.h, true);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(levels[i].rgba.size(), std::size_t(levels[i].width) * levels[i].height * 4);
        }
    }
}

TEST(MipLevelsTest, ColourIsAveragedAsLightAndDataAsStored) {
    // A 2 x 2 checker of black and white, alpha 0 and 255: as light the mean of black and white
    // is half as bright, which sRGB stores as 188; a normal map's values average to 128.
    std::vector<std::uint8_t> rgba = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
    for (bool srgb : {true, false}) {
        std::vector<MipLevel> levels = MipLevelsBelow(rgba.data(), 2, 2, srgb);
        ASSERT_EQ(levels.size(), 1u);
        const std::uint8_t expected = srgb ? 188 : 128;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(levels[0].rgba[c], expected, 1) << "srgb " << srgb;
        EXPECT_EQ(levels[0].rgba[3], 128) << "alpha is not a colour";
    }
    // A flat colour keeps its value through every level (no drift from the tables' rounding).
    std::vector<std::uint8_t> flat;
    for (int i = 0; i < 16 * 16; ++i) flat.insert(flat.end(), {3, 77, 201, 90});
    for (const MipLevel& m : MipLevelsBelow(flat.data(), 16, 16, true))
        EXPECT_EQ(std::vector<std::uint8_t>(m.rgba.begin(), m.rgba.begin() + 4),
                  (std::vector<std::uint8_t>{3, 77, 201, 90}))
            << m.width;
}

class PngTextureTest : public murel::test::WorldTest {};

TEST_F(PngTextureTest, APngDecodesToItsTexels) {
    std::vector<std::uint8_t> rgba = Gradient(6, 3);
    std::unique_ptr<Texture2D> t = Texture2D::FromPng("gradient", Png(6, 3, rgba));
    EXPECT_EQ(t->width(), 6);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(t->Pixels(), rgba);
    // The colour levels made beside the decode, then (once handed over) made again, and the data
    // levels, are all the levels of these texels.
    auto same = [](const std::vector<MipLevel>& a, const std::vector<MipLevel>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].rgba != b[i].rgba) return false;
        return true;
    };
    EXPECT_TRUE(same(t->TakeMipLevels(true), MipLevelsBelow(rgba.data(), 6, 3, true)));
    EXPECT_TRUE(same(t->TakeMipLevels(true), MipLevelsBelow(rgba.data(), 6, 3, true)));
    EXPECT_TRUE(same(t->TakeMipLevels(false), MipLevelsBelow(rgba.data(), 6, 3, false)));
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(PngTextureTest, WhatIsNoPngFailsAtOnceAndADamagedBodyDrawsGreyWithAnError) {
    EXPECT_THROW(Texture2D::FromPng("text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), Error);
    EXPECT_THROW(Texture2D::FromPng("empty", {}), Error);

    // The header (size) is whole; the compressed texels after it are cut short.
    std::vector<std::uint8_t> png = Png(16, 16, Gradient(16, 16));
    png.resize(60);
    std::unique_ptr<Texture2D> t = Texture2D::FromPng("cut", png);
    EXPECT_EQ(t->width(), 16);
    ASSERT_EQ(t->Pixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(t->Pixels()[0], 128);
    EXPECT_EQ(t->Pixels()[3], 255);
    ASSERT_EQ(tw.Errors().size(), 1u);
    EXPECT_NE(tw.Errors()[0].find("'cut'"), std::string::npos) << tw.Errors()[0];
    // Asked again, the texels are the same and nothing more is logged.
    EXPECT_EQ(t->Pixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(tw.Errors().size(), 1u);
}
