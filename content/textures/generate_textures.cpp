// murel-textures: writes every generated texture as RESOURCES/Textures/NAME.png. The build runs
// it into its resource folder; files whose bytes are unchanged are left alone.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/textures/TextureSources.h"

// Encodes each texture source to PNG in memory and compares the result with the file already on
// disk, so that only new or changed files are written. The first texture that cannot be encoded or
// written ends the run with exit code 1, and files written before it stay in place. A wrong
// argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: murel-textures RESOURCE_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    int written = 0;
    for (const content::TextureSource& s : content::AllTextureSources()) {
        content::TextureImage img = s.build();
        std::vector<std::uint8_t> bytes;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                auto* out = static_cast<std::vector<std::uint8_t>*>(context);
                out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
            },
            &bytes, img.width, img.height, 4, img.rgba.data(), img.width * 4);
        fs::path file = root / (s.path + ".png");
        fs::create_directories(file.parent_path());
        std::ifstream old(file, std::ios::binary);
        std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        // An empty buffer means the encoding failed. It must not reach the comparison, because a
        // missing file also reads as empty and the failure would pass as "unchanged".
        if (!bytes.empty() && existing == bytes) continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "murel-textures: cannot write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("murel-textures: %d texture(s) written to %s\n", written, root.string().c_str());
    return 0;
}
