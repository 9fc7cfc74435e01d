/*
 * Sets up the headless World that tests step by hand, and the folders and files they work with.
 * The log capture is attached before the World is made and detached after it is gone, so messages
 * from its start and its end are captured too.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

namespace murel::test {

TestWorld::TestWorld(engine::WorldSettings settings) : log_(std::make_shared<engine::CaptureLogSink>()) {
    engine::Debug::AddSink(log_);
    // Expected errors are asserted through the capture, not printed.
    engine::Debug::SetTerminalEnabled(std::getenv("MUREL_TEST_LOG") != nullptr);
    if (settings.assetsPath.empty()) settings.assetsPath = AssetsDir();
    world_ = std::make_unique<engine::World>(std::move(settings));
    // A fixed seed gives each run the same random numbers.
    world_->Rng().seed(12345);
}

TestWorld::~TestWorld() {
    // Explicit, because members are destroyed only after this body, when the sink would already be
    // detached.
    world_.reset();
    engine::Debug::RemoveSink(log_);
}

void TestWorld::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) world_->Step(frameTime);
}

std::string AssetsDir() {
    // A variable that is set but empty counts as not set.
    if (const char* a = std::getenv("MUREL_ASSETS"); a && *a) return a;
    return MUREL_BUILD_ASSETS;
}

namespace {
// Every folder TempDir made; whatever a test left in them goes when the test program ends.
struct MadeFolders {
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;
    ~MadeFolders() {
        for (const auto& f : folders) {
            // The overload with an error code does not throw on a file system error, which in a
            // destructor would end the program.
            std::error_code ec;
            std::filesystem::remove_all(f, ec);
        }
    }
};
MadeFolders& Made() {
    static MadeFolders made;
    return made;
}
}  // namespace

std::string TempDir(const std::string& tag) {
    std::random_device rd;
    auto dir =
        std::filesystem::temp_directory_path() / ("murel-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    MadeFolders& made = Made();
    std::lock_guard lock(made.mutex);
    made.folders.push_back(dir);
    return dir.string();
}

engine::WorldSettings AssetsAt(const std::filesystem::path& assets) {
    engine::WorldSettings s;
    s.assetsPath = assets;
    return s;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace murel::test
