// image compare, run as the built program on small pictures written here.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>

#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;

namespace {

// Writes w x h pixels of four bytes each, so rgba must hold w * h * 4 bytes. The check is EXPECT,
// not ASSERT: a failed write is reported, but the path is still returned and the test goes on.
std::string Png(const fs::path& file, int w, int h, std::vector<unsigned char> rgba) {
    EXPECT_TRUE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4));
    return file.string();
}

}  // namespace

TEST(ImageToolTest, CompareGivesTheMeanLargestAndShareOfDifferingPixels) {
    fs::path dir = murel::test::TempDir("image-tool");
    // 2x2: one pixel's red is 30 darker in B (alpha differs too, and does not count).
    std::vector<unsigned char> a = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255};
    std::vector<unsigned char> b = a;
    // Byte 8 is the first channel of pixel 2 (8 / 4), the lower-left one in a 2x2 picture; it goes
    // from 70 to 40.
    b[8] -= 30;
    // Byte 15 is the alpha of the last pixel. If alpha were compared, the largest difference would
    // be 255 and two pixels would be off instead of one.
    b[15] = 0;
    std::string pa = Png(dir / "a.png", 2, 2, a), pb = Png(dir / "b.png", 2, 2, b);
    auto same = RunToolBinary({"image", "compare", pa, pa});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "mean absolute difference 0.0000 of 255, largest 0, 0.0000 % of pixels off by more than 8\n");
    auto side = (dir / "both.png").string();
    auto run = RunToolBinary({"image", "compare", pa, pb, "--side-by-side", side});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 30 over 4 pixels x 3 channels.
    EXPECT_EQ(run.out, "mean absolute difference 2.5000 of 255, largest 30, 25.0000 % of pixels off by more than 8\n");
    int w = 0, h = 0, n = 0;
    unsigned char* both = stbi_load(side.c_str(), &w, &h, &n, 4);
    // Fatal on purpose, since the pixel reads below would go through a null pointer.
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // The joined picture is 4 pixels wide at 4 bytes each, so a row takes 16 bytes and the second
    // row starts at byte 16. B's half begins two pixels, or 8 bytes, further on.
    EXPECT_EQ(both[1 * 16 + 0], 70);       // A's lower-left pixel, left
    EXPECT_EQ(both[1 * 16 + 8], 70 - 30);  // B's, right
    stbi_image_free(both);
    auto json = RunToolBinary({"--json", "image", "compare", pa, pb});
    EXPECT_EQ(json.out, "{\"mean\":2.5000,\"largest\":30,\"offPercent\":25.0000}\n");
    // The limit itself still passes: a mean of 2.5 is not above 2.5. Only a larger mean, as with
    // the limit 1 below, turns the exit code to 1.
    EXPECT_EQ(RunToolBinary({"image", "compare", pa, pb, "--max-mean", "2.5"}).exitCode, 0);
    auto above = RunToolBinary({"image", "compare", pa, pb, "--max-mean", "1"});
    EXPECT_EQ(above.exitCode, 1);
    EXPECT_EQ(above.err, "murel-tool image compare: the mean difference 2.5000 is above 1\n");
}

TEST(ImageToolTest, CompareRefusesWhatItCannotCompare) {
    fs::path dir = murel::test::TempDir("image-tool-bad");
    std::string small = Png(dir / "small.png", 1, 1, {1, 2, 3, 255});
    std::string wide = Png(dir / "wide.png", 2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    murel::test::WriteFile(dir / "text.png", "not a picture");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each expected text is only the beginning of the message, so a case need not spell out what
    // the tool adds after it.
    for (const Case& c :
         {Case{{small, wide}, "the pictures differ in size: 1x1 and 2x1"},
          Case{{small, (dir / "text.png").string()}, "cannot read the picture '" + (dir / "text.png").string()},
          Case{{(dir / "none.png").string(), small}, "cannot read the picture '" + (dir / "none.png").string()},
          Case{{small, small, "--side-by-side", (dir / "no-folder" / "x.png").string()}, "cannot write"}}) {
        std::vector<std::string> args{"image", "compare"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunToolBinary(args);
        EXPECT_EQ(run.exitCode, 1) << c.err;
        // rfind with position 0 can match only at the start, so a result of 0 means that the error
        // begins with this text.
        EXPECT_EQ(run.err.rfind("murel-tool image compare: " + c.err, 0), 0u) << run.err;
    }
}
