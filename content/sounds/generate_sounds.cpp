// murel-sounds: writes every generated clip as RESOURCES/Sounds/NAME.wav. The build runs it into
// its resource folder; files whose bytes are unchanged are left alone so their times stay put.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/sounds/SoundSources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: murel-sounds RESOURCE_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    int written = 0;
    for (const content::SoundSource& s : content::AllSoundSources()) {
        fs::path file = root / (s.path + ".wav");
        fs::create_directories(file.parent_path());
        std::vector<std::uint8_t> bytes = content::EncodeWav(s.build(), s.rate);
        std::ifstream old(file, std::ios::binary);
        std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (existing == bytes) continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "murel-sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("murel-sounds: %d clip(s) written to %s\n", written, root.string().c_str());
    return 0;
}
