/*
 * Decodes two pictures to RGBA, measures how far their colour channels lie apart and reports the
 * result as text or JSON. RegisterImageCommands ties the command line to an Options, and Compare
 * works from that, calling Load for each picture and then walking both pixel buffers in step. The
 * figures are printed before the side-by-side PNG is written and before the mean is held against
 * the limit, so a run that fails at either of those steps has still printed its numbers.
 */
#include "app/tool/ImageCommands.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace murel::tool {

namespace {

struct Picture {
    // rgba holds width * height * 4 bytes, row after row without padding, so pixel i starts at
    // byte i * 4.
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

std::optional<Picture> Load(const std::string& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file stores, which the
    // size computed below relies on. The deleter releases stb's buffer on every way out.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                         stbi_image_free);
    if (!data) {
        error = fmt::format("cannot read the picture '{}': {}", file, stbi_failure_reason());
        return std::nullopt;
    }
    Picture p;
    p.width = w, p.height = h;
    p.rgba.assign(data.get(), data.get() + static_cast<std::size_t>(w) * h * 4);
    return p;
}

struct Options {
    std::string a, b, sideBySide;
    // Negative means no limit was given. Zero is a real limit: it accepts only pictures whose
    // colours are identical.
    double maxMean = -1;
};

void Compare(Context& context, const Options& o) {
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "murel-tool image compare: %s\n", message.c_str());
        context.exitCode = 1;
    };
    std::string error;
    // B is loaded only once A has been, so the message in error belongs to the first picture that
    // failed.
    std::optional<Picture> a = Load(o.a, error), b = a ? Load(o.b, error) : std::nullopt;
    if (!a || !b) return fail(error);
    // The loop below reads both buffers with the same index, so equal sizes are a precondition for
    // it.
    if (a->width != b->width || a->height != b->height)
        return fail(
            fmt::format("the pictures differ in size: {}x{} and {}x{}", a->width, a->height, b->width, b->height));
    double sum = 0;
    int largest = 0;
    std::size_t off = 0, pixels = static_cast<std::size_t>(a->width) * a->height;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        // Alpha is left out. Channel differences of 3, 9 and 0 add 12 to sum, make worst 9 and
        // count the pixel once in off; a worst of exactly 8 is not counted.
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(a->rgba[i * 4 + c]) - int(b->rgba[i * 4 + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        largest = std::max(largest, worst);
        off += worst > 8;
    }
    // Three channels were summed per pixel, so that single pixel would give 12 / 3 = 4.0.
    const double mean = pixels ? sum / (pixels * 3.0) : 0.0;
    if (context.json)
        std::printf("{\"mean\":%.4f,\"largest\":%d,\"offPercent\":%.4f}\n", mean, largest,
                    100.0 * off / std::max<std::size_t>(pixels, 1));
    else
        std::printf("mean absolute difference %.4f of 255, largest %d, %.4f %% of pixels off by more than 8\n", mean,
                    largest, 100.0 * off / std::max<std::size_t>(pixels, 1));
    if (!o.sideBySide.empty()) {
        const int w = a->width, h = a->height;
        // An output row takes w * 8 bytes, A's in the first half and B's from w * 4 on. With w =
        // 2, row 1 of A lands at byte 16 and row 1 of B at byte 24.
        std::vector<unsigned char> both(static_cast<std::size_t>(w) * 2 * h * 4);
        for (int y = 0; y < h; ++y) {
            std::copy_n(&a->rgba[static_cast<std::size_t>(y) * w * 4], w * 4,
                        &both[static_cast<std::size_t>(y) * w * 8]);
            std::copy_n(&b->rgba[static_cast<std::size_t>(y) * w * 4], w * 4,
                        &both[static_cast<std::size_t>(y) * w * 8 + w * 4]);
        }
        if (!stbi_write_png(o.sideBySide.c_str(), w * 2, h, 4, both.data(), w * 8))
            return fail(fmt::format("cannot write '{}'", o.sideBySide));
    }
    // The unrounded mean is compared, and a mean equal to the limit passes.
    if (o.maxMean >= 0 && mean > o.maxMean)
        fail(fmt::format("the mean difference {:.4f} is above {}", mean, o.maxMean));
}

}  // namespace

void RegisterImageCommands(CLI::App& app, Context& context) {
    auto* image = AddCommandGroup(app, "image", "pictures the game wrote (screenshots, the tour's)");
    auto [compare, options] = AddCommand<Options>(
        *image, context, "compare",
        "how far two pictures of one size lie apart: the mean absolute difference of their colour channels "
        "(0 to 255), the largest, and the share of pixels off by more than 8",
        Compare);
    compare->add_option("A", options->a, "the first PNG")->required();
    compare->add_option("B", options->b, "the second PNG")->required();
    compare->add_option("--side-by-side", options->sideBySide, "write A and B next to each other into this PNG");
    // Refusing negative numbers keeps the -1 default distinct from anything a user can type.
    compare->add_option("--max-mean", options->maxMean, "exit 1 when the mean difference is above this")
        ->check(CLI::NonNegativeNumber);
}

}  // namespace murel::tool
