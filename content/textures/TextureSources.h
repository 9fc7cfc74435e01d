#pragma once
// Textures the game makes in code. The build runs murel-textures, which paints every texture and
// writes it as a PNG into the resource folder ("Textures/Bark" is Resources/Textures/Bark.png),
// with its normal map beside it ("Textures/BarkNormal"); materials name them in their
// mainTexture and normalMap fields. Every texture tiles seamlessly and is painted
// deterministically: the same recipe always gives the same pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// A painted surface: its colours and its relief as a tangent-space normal map (x along the
// image's rows, y down its columns, z out of the surface; stored as n * 0.5 + 0.5).
struct TextureSet {
    TextureImage albedo;
    TextureImage normal;
};

struct TextureSource {
    std::string path;  // resource path without extension, e.g. "Textures/Bark"
    std::function<TextureSet()> build;
    std::string NormalPath() const { return path + "Normal"; }
};

// Every generated texture, in a stable order.
std::vector<TextureSource> AllTextureSources();

// The tangent-space normal map of a tiling height field (`width` x `height` values in [0, 1],
// rows from the top); `depth` is how many texels deep the height field's full range is.
TextureImage NormalMapFromHeights(const std::vector<float>& heights, int width, int height, float depth);

}  // namespace content
