#pragma once
// A headless World for tests: steps frames with a fixed frame time and captures the log.
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace murel::test {

class TestWorld {
public:
    explicit TestWorld(engine::WorldSettings settings = {});
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }
    // Steps `frames` frames of `frameTime` seconds of real time each.
    void Step(int frames = 1, float frameTime = 0.02f);
    engine::CaptureLogSink& Log() { return *log_; }
    // Every captured line of a level, in order.
    std::vector<std::string> Errors() const { return log_->Messages(engine::LogLevel::Error); }

private:
    std::shared_ptr<engine::CaptureLogSink> log_;
    std::unique_ptr<engine::World> world_;
};

// A fixture that gives every test a fresh World.
class WorldTest : public ::testing::Test {
protected:
    TestWorld tw;
    engine::World& world() { return tw.world(); }
    void Step(int frames = 1, float frameTime = 0.02f) { tw.Step(frames, frameTime); }
    // Holds a key down for one frame and lets go of it for the next.
    void TapKey(engine::KeyCode key) {
        world().SetKey(key, true);
        Step();
        world().SetKey(key, false);
        Step();
    }
};

// Folder of the game's assets as the build lays them out, with the sounds and textures made in
// code: MUREL_ASSETS (CTest sets it), else the resource folder of the build the tests belong to,
// so a test program started by hand from any folder reads the same content.
std::string AssetsDir();
// A fresh temporary directory; the caller may remove it, and it is removed with its content when
// the test program exits in any case.
std::string TempDir(const std::string& tag);
// World settings whose assets folder is `assets` (tests that lay out their own resource folder).
engine::WorldSettings AssetsAt(const std::filesystem::path& assets);
// Writes `text` to `file`, making the folders above it.
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace murel::test
