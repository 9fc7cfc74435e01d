#pragma once
// Textures the game makes in code. The build runs murel-textures, which paints every texture and
// writes it as a PNG into the resource folder ("Textures/Bark" is Resources/Textures/Bark.png);
// materials name them in their mainTexture field. Every texture tiles seamlessly and is painted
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

struct TextureSource {
    std::string path;  // resource path without extension, e.g. "Textures/Bark"
    std::function<TextureImage()> build;
};

// Every generated texture, in a stable order.
std::vector<TextureSource> AllTextureSources();

}  // namespace content
