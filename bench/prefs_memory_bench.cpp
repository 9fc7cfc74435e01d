// Peak resident memory of one operation of the virtual file store on a preference store file of
// about 100 MB, each operation in a fresh process of its own (this program started again with
// --child), so that every figure is that process's own high-water mark (VmHWM).
//
// Two stores: 72 files of 1 MiB (Base64 makes each a 1.4 MB record), and one file of 75 MiB (one
// record of 105 MB). Each child opens the store the way `murel-tool store` does (preference store,
// tree record check, storage core start-up), runs its operation, quits and saves:
//   open         nothing more: what opening the store costs
//   exists       FileWebGL::Exists of a stored file
//   read         FileWebGL::ReadAllBytes of a stored 1 MiB file (the first store only)
//   write 1 MiB  FileWebGL::WriteAllBytes of a new 1 MiB file (one commit)
//   write 32 MiB the same with 32 MiB
// Run with no arguments; prints one line per operation and removes its folder afterwards.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = 1024 * 1024;

struct Shape {
    const char* what;
    int files;
    std::size_t fileSize;
};
constexpr Shape kShapes[] = {{"72 files of 1 MiB", 72, MiB}, {"one file of 75 MiB", 1, 75 * MiB}};

std::vector<std::uint8_t> Content(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = 2463534242u + seed;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

std::string StoredPath(int i) { return "/big/f" + std::to_string(i) + ".bin"; }

// The store opened and started as the store tool starts it; `body` runs inside.
template <typename Body>
void WithStartedStore(const std::string& file, Body body) {
    engine::PlayerPrefs::SetCurrent(engine::OpenSqlitePreferenceStore(file));
    InnerCore::FromJson(engine::PlayerPrefs::GetString(InnerCore::Key, "{}"));
    InnerCore::OfferSubstituteStore(InnerCore::EnginePreferenceStore());
    {
        engine::World world;
        InnerCore::RegisterStartup(world);
        world.Boot();
        body();
        world.Quit();
        engine::PlayerPrefs::Save();
    }
    InnerCore::OfferSubstituteStore(std::nullopt);
    engine::PlayerPrefs::SetCurrent(nullptr);
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int Child(const std::string& operation, const std::string& file) {
    bool ok = true;
    WithStartedStore(file, [&] {
        if (operation == "exists")
            ok = FileWebGL::Exists(StoredPath(0));
        else if (operation == "read")
            ok = FileWebGL::ReadAllBytes(StoredPath(0)).size() == MiB;
        else if (operation == "write1")
            FileWebGL::WriteAllBytes("/big/new.bin", Content(MiB, 1000));
        else if (operation == "write32")
            FileWebGL::WriteAllBytes("/big/new.bin", Content(32 * MiB, 1001));
    });
    if (!ok) return 2;
    std::printf("%ld\n", PeakResidentKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetTerminalEnabled(false);  // the store logs every tree write
    if (argc == 4 && std::string(argv[1]) == "--child") return Child(argv[2], argv[3]);

    fs::path dir = fs::temp_directory_path() / ("murel-bench-prefs-memory-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string file = (dir / "prefs.db").string();
    int status = 0;
    try {
        std::string self = fs::read_symlink("/proc/self/exe").string();
        for (const Shape& shape : kShapes) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
            WithStartedStore(file, [&] {
                InnerCore::Mkdir("/big");
                for (int i = 0; i < shape.files; ++i)
                    FileWebGL::WriteAllBytes(StoredPath(i), Content(shape.fileSize, static_cast<unsigned>(i)));
            });
            std::printf("preference store of %.1f MB (%s); peak resident memory of one process:\n",
                        static_cast<double>(fs::file_size(file)) / 1e6, shape.what);
            const std::pair<const char*, const char*> operations[] = {
                {"open", "open and start the store, nothing more"},
                {"exists", "exists of a stored file"},
                {"read", "read a stored 1 MiB file"},
                {"write1", "write a new 1 MiB file"},
                {"write32", "write a new 32 MiB file"},
            };
            for (auto& [operation, what] : operations) {
                if (shape.fileSize != MiB && std::string(operation) == "read") continue;
                // Each child starts from the same store: the writes are undone by copying it back.
                fs::copy_file(file, file + ".orig", fs::copy_options::overwrite_existing);
                std::string command = fmt::format("'{}' --child {} '{}'", self, operation, file);
                FILE* child = popen(command.c_str(), "r");
                long kib = -1;
                if (!child || std::fscanf(child, "%ld", &kib) != 1) kib = -1;
                int rc = child ? pclose(child) : -1;
                if (rc != 0 || kib < 0) {
                    std::printf("  %-40s failed (exit %d)\n", what, rc);
                    status = 1;
                } else {
                    std::printf("  %-40s %7.1f MB\n", what, static_cast<double>(kib) * 1024 / 1e6);
                }
                fs::rename(file + ".orig", file);
                for (const char* suffix : {"-wal", "-shm"}) fs::remove(file + suffix);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prefs_memory_bench: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(dir);
    return status;
}
