// The textures the build paints: each loads through the resource loader, tiles without a seam,
// and the materials that name them load with it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/textures/TextureSources.h"
#include "engine/data/Resources.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Mean difference between two columns of a texture, over the colour channels.
float ColumnDifference(const Texture2D& t, int a, int b) {
    double sum = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int c = 0; c < 3; ++c)
            sum +=
                std::abs(int(t.Pixels()[(y * t.width() + a) * 4 + c]) - int(t.Pixels()[(y * t.width() + b) * 4 + c]));
    return static_cast<float>(sum / (t.height() * 3));
}
float RowDifference(const Texture2D& t, int a, int b) {
    double sum = 0;
    for (int x = 0; x < t.width(); ++x)
        for (int c = 0; c < 3; ++c)
            sum +=
                std::abs(int(t.Pixels()[(a * t.width() + x) * 4 + c]) - int(t.Pixels()[(b * t.width() + x) * 4 + c]));
    return static_cast<float>(sum / (t.width() * 3));
}

TEST(GeneratedTexturesTest, EveryTextureLoadsAndTilesWithoutASeam) {
    murel::test::TestWorld tw;
    RegisterGraphicsTypes();
    for (const content::TextureSource& source : content::AllTextureSources()) {
        SCOPED_TRACE(source.path);
        Texture2D* t = Resources::Load<Texture2D>(source.path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 512);
        EXPECT_EQ(t->height(), 512);
        // Across the wrap the step is like that between neighbours, far below that of distant columns.
        int w = t->width(), h = t->height();
        float neighbours = ColumnDifference(*t, 0, 1), far = ColumnDifference(*t, 0, w / 2);
        EXPECT_LT(ColumnDifference(*t, w - 1, 0), neighbours * 2.5f + 4.0f);
        EXPECT_LT(RowDifference(*t, h - 1, 0), RowDifference(*t, 0, 1) * 2.5f + 4.0f);
        EXPECT_GT(far, neighbours);
        // The material of the same name draws with it.
        std::string name = source.path.substr(source.path.find('/') + 1);
        Material* m = Resources::Load<Material>("Materials/" + name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mainTexture.Get(), t);
        // Its normal map tiles too, has relief, and mostly faces out of the surface.
        Texture2D* n = Resources::Load<Texture2D>(source.NormalPath());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(m->normalMap.Get(), n);
        EXPECT_LT(ColumnDifference(*n, w - 1, 0), ColumnDifference(*n, 0, 1) * 2.5f + 4.0f);
        double outwards = 0, tilted = 0, texels = static_cast<double>(n->Pixels().size() / 4);
        for (std::size_t i = 0; i < n->Pixels().size(); i += 4) {
            outwards += n->Pixels()[i + 2];
            tilted += std::abs(n->Pixels()[i] - 128) + std::abs(n->Pixels()[i + 1] - 128) > 6;
        }
        EXPECT_GT(outwards / texels, 200.0);
        EXPECT_GT(tilted / texels, 0.05) << "too little relief";
    }
    EXPECT_TRUE(tw.Errors().empty());
}

// A ramp rising to the right, flat down the columns: its normals lean left (x below the middle),
// not up or down, and the step where the ramp wraps round leans the other way, as the tile
// repeats.
TEST(GeneratedTexturesTest, NormalMapsLeanAwayFromRisingGround) {
    const int w = 8, h = 4;
    std::vector<float> heights(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) heights[y * w + x] = x / 8.0f;
    content::TextureImage flat = content::NormalMapFromHeights(std::vector<float>(w * h, 0.5f), w, h, 4.0f);
    content::TextureImage ramp = content::NormalMapFromHeights(heights, w, h, 4.0f);
    auto px = [](const content::TextureImage& img, int x, int y, int c) {
        return int(img.rgba[(y * img.width + x) * 4 + c]);
    };
    EXPECT_EQ(px(flat, 3, 1, 0), 128);
    EXPECT_EQ(px(flat, 3, 1, 1), 128);
    EXPECT_EQ(px(flat, 3, 1, 2), 255);
    EXPECT_LT(px(ramp, 3, 1, 0), 100);
    EXPECT_EQ(px(ramp, 3, 1, 1), 128);
    EXPECT_GT(px(ramp, 3, 1, 2), 128);
    EXPECT_GT(px(ramp, 0, 1, 0), 160);  // the drop from 7/8 back to 0 across the edge
    EXPECT_GT(px(ramp, w - 1, 2, 0), 160);
}

TEST(GeneratedTexturesTest, BadMaterialsAndImagesAreRefusedByName) {
    namespace fs = std::filesystem;
    fs::path dir = murel::test::TempDir("materials");
    murel::test::WriteFile(dir / "Resources" / "Materials" / "Broken.mat", "{\"color\": ");
    murel::test::WriteFile(dir / "Resources" / "Materials" / "Missing.mat",
                           "{\"mainTexture\": {\"asset\": \"Textures/Nope\"}, \"smoothness\": 0.7}");
    murel::test::WriteFile(dir / "Resources" / "Textures" / "Bad.png", "not an image");
    {
        murel::test::TestWorld tw(murel::test::AssetsAt(dir));
        RegisterGraphicsTypes();
        EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
        EXPECT_EQ(Resources::Load<Texture2D>("Textures/Bad"), nullptr);
        // A missing texture leaves the material plain; its other fields still apply.
        Material* m = Resources::Load<Material>("Materials/Missing");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mainTexture.Get(), nullptr);
        EXPECT_FLOAT_EQ(m->smoothness, 0.7f);
        EXPECT_EQ(tw.Errors().size(), 3u);
    }
    fs::remove_all(dir);
}

}  // namespace
