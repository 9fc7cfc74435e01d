// murel-icons: writes the application icon at every size of content::IconSizes() as
// FOLDER/hicolor/SIZExSIZE/apps/NAME.png, the icon theme's layout, for the install to copy.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/icons/IconPainter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: murel-icons FOLDER NAME\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : content::IconSizes()) {
        const content::TextureImage img = content::PaintIcon(size);
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = fs::path(argv[1]) / "hicolor" / dims / "apps" / (std::string(argv[2]) + ".png");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
            std::fprintf(stderr, "murel-icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
