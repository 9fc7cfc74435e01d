// murel-textures: writes every generated texture as RESOURCES/Textures/NAME.png and its normal map
// as RESOURCES/Textures/NAMENormal.png. The build runs it into its resource folder; files whose
// bytes are unchanged are left alone.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "content/textures/TextureSources.h"

namespace {

namespace fs = std::filesystem;

// 1 written, 0 unchanged, -1 failed.
int WritePng(const fs::path& file, const content::TextureImage& img) {
    std::vector<std::uint8_t> bytes;
    // The callback appends whatever it is handed, so the PNG is complete in `bytes` before the
    // disk is touched. The last argument is the row stride in bytes: four per pixel, so 512 pixels
    // make 2048.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &bytes, img.width, img.height, 4, img.rgba.data(), img.width * 4);
    fs::create_directories(file.parent_path());
    std::ifstream old(file, std::ios::binary);
    // A file that does not exist yet reads as empty here, so it differs from any encoded image and
    // gets written.
    std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    // Empty `bytes` means the encoder failed. Without that test, a missing file would compare
    // equal to it and the failure would pass as unchanged.
    if (!bytes.empty() && existing == bytes) return 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "murel-textures: cannot write %s\n", file.string().c_str());
        return -1;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: murel-textures RESOURCE_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    int written = 0;
    for (const content::TextureSource& s : content::AllTextureSources()) {
        content::TextureSet set = s.build();
        // The images go by pointer to spare copying their pixels; `set` outlives the loop.
        for (auto [path, img] : {std::pair{s.path, &set.albedo}, std::pair{s.NormalPath(), &set.normal}}) {
            int r = WritePng(root / (path + ".png"), *img);
            // The first failure ends the run with a non-zero exit code; files written before it
            // stay.
            if (r < 0) return 1;
            written += r;
        }
    }
    // Albedo and normal map count separately, so one new source adds 2.
    std::printf("murel-textures: %d texture(s) written to %s\n", written, root.string().c_str());
    return 0;
}
