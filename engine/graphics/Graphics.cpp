/*
 * Creates textures and materials, and implements line points and the render settings of the
 * current World. A texture made from an encoded image knows its size at once, while its texels and
 * colour mip levels are decoded through a future; FinishDecoding collects them and TakeMipLevels
 * hands them out.
 */
#include "engine/graphics/Graphics.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// Stored as an extension of a World, so each World has its own settings.
struct RenderSettingsState final : WorldExtension {
    explicit RenderSettingsState(World&) {}
    RenderSettings settings;
};
}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Object(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // Widened before multiplying, so large sizes do not overflow int. A 2x2 texture needs exactly
    // 16 bytes.
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<std::size_t>(width_) * height_ * 4)
        throw ArgumentError(fmt::format("a {}x{} texture needs {} bytes of RGBA, not {}", width_, height_,
                                        static_cast<long long>(width_) * height_ * 4, pixels_.size()));
}

Texture2D* Texture2D::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    return static_cast<Texture2D*>(
        Resources::Adopt(std::make_unique<Texture2D>(std::move(name), width, height, std::move(rgba))));
}

// Makes no size check, as there are no pixels yet; the decoding step in FromPng compares the size
// instead.
Texture2D::Texture2D(std::string name, int width, int height, std::future<DecodedTexels> decoding)
    : Object(std::move(name)), width_(width), height_(height), decoding_(std::move(decoding)) {}

std::unique_ptr<Texture2D> Texture2D::FromPng(std::string name, const std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    // stb_image takes the length as an int, so larger inputs are refused before the cast. This
    // call reads only the image's header.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0)
        throw Error(fmt::format("not a readable PNG image ({})", stbi_failure_reason()));
    // Captures its own copy of the bytes, because the caller's vector may be gone by the time this
    // runs.
    auto decode = [w, h, data = bytes]() {
        int dw = 0, dh = 0, dn = 0;
        // The final 4 asks for RGBA whatever channels the image has.
        unsigned char* texels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &dw, &dh, &dn, 4);
        if (!texels) throw Error(fmt::format("not a readable PNG image ({})", stbi_failure_reason()));
        std::vector<std::uint8_t> pixels;
        // On a size mismatch pixels stays empty, so the texels are freed before the exception is
        // thrown.
        if (dw == w && dh == h) pixels.assign(texels, texels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(texels);
        if (pixels.empty()) throw Error("the PNG image's size changed while it was read");
        DecodedTexels out;
        out.colourLevels = MipLevelsBelow(pixels.data(), w, h, true);
        out.pixels = std::move(pixels);
        return out;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the texels are decoded when first used.
    constexpr auto policy = std::launch::deferred;
#else
    constexpr auto policy = std::launch::async;
#endif
    // With the async policy the future waits in its destructor, so dropping the texture early
    // still waits for the decoding.
    return std::unique_ptr<Texture2D>(new Texture2D(std::move(name), w, h, std::async(policy, std::move(decode))));
}

// Waits for the result; an exception thrown while decoding comes out of get() here. On failure
// each texel becomes 128, 128, 128 with alpha 255, so the pixel buffer still fits the size.
void Texture2D::FinishDecoding() const {
    try {
        DecodedTexels decoded = decoding_.get();
        pixels_ = std::move(decoded.pixels);
        colourLevels_ = std::move(decoded.colourLevels);
        colourLevelsMade_ = true;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("the texture '{}' cannot be decoded: {}; it is drawn grey", Name(), e.what()));
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 128);
        for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    }
}

// The prepared colour levels are moved out once; later calls, and those without srgb, compute the
// levels from the pixels.
std::vector<MipLevel> Texture2D::TakeMipLevels(bool srgb) const {
    const std::vector<std::uint8_t>& pixels = Pixels();
    if (srgb && colourLevelsMade_) {
        colourLevelsMade_ = false;
        return std::move(colourLevels_);
    }
    return MipLevelsBelow(pixels.data(), width_, height_, srgb);
}

Material* Material::Create(std::string name, Color color) {
    return static_cast<Material*>(Resources::Adopt(std::make_unique<Material>(std::move(name), color)));
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; added points start at zero.
    positions.resize(count < 0 ? 0 : static_cast<size_t>(count), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // An index out of range is ignored, so the line never grows here.
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0.0f);
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

RenderSettings& RenderSettings::Current() { return World::Current().Extension<RenderSettingsState>().settings; }

// Replaces the current World's settings as a whole, so the component enabled last decides.
void RenderEnvironment::OnEnable() { RenderSettings::Current() = settings; }

}  // namespace engine
