#pragma once
// A game World as the program makes it (no host application), with its own preference store in
// a temporary folder, and the log captured. Scene tests derive from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Game.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace murel::test {

class GameWorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::AddSink(log_);
        engine::Debug::SetTerminalEnabled(std::getenv("MUREL_TEST_LOG") != nullptr);
        dir_ = TempDir("game-world");
        GameOptions options;
        options.assets = AssetsDir();
        options.prefsFile = (std::filesystem::path(dir_) / "prefs.db").string();
        options.startHost = false;
        world_ = CreateGameWorld(options);
        world_->Boot();
    }
    void TearDown() override {
        world_.reset();
        engine::Debug::RemoveSink(log_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Errors, warnings and exceptions logged since the last clear.
    std::vector<std::string> LoggedProblems() const {
        auto lines = log_->Messages(engine::LogLevel::Error);
        for (engine::LogLevel level : {engine::LogLevel::Warning, engine::LogLevel::Exception})
            for (auto& line : log_->Messages(level)) lines.push_back(line);
        return lines;
    }

    std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
    std::string dir_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace murel::test
