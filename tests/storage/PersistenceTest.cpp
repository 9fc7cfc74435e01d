// What survives the process: a clean restart, and a crash at any moment of a save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "storage/FileWebGL.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_test;

namespace {

const std::string kSave = "/idbfs/murel/data.Murel";

// Save number v: an 8-byte header holding v, then a length and bytes that depend on v, so a
// mix of two saves or a cut one is recognised.
std::vector<std::uint8_t> SaveContent(std::uint64_t v) {
    std::size_t length = 8 + 500 + (v * 7919) % 20000;
    std::vector<std::uint8_t> out(length);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
    for (std::size_t i = 8; i < length; ++i) out[i] = static_cast<std::uint8_t>(v * 131 + i * 7);
    return out;
}

// The save number the bytes hold, or -1 when they are not one complete save.
std::int64_t SaveNumber(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8) return -1;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return bytes == SaveContent(v) ? static_cast<std::int64_t>(v) : -1;
}

class PersistenceTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The child opens its own connection: none may be open across the fork.
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    // A new process started from scratch on the same store file.
    [[noreturn]] void RunChild(const std::function<void(engine::World&)>& body) {
        try {
            ResetStoreSlots();
            engine::PlayerPrefs::SetCurrent(engine::OpenSqlitePreferenceStore(file));
            engine::World world;
            InnerCore::RegisterStartup(world);
            world.Boot();
            body(world);
            _exit(0);
        } catch (...) {
            _exit(2);
        }
    }

    // Starts the store again in this process, as the next run of the game would.
    void StartAgain() {
        ResetStoreSlots();
        engine::PlayerPrefs::SetCurrent(Reopened());
        InnerCore::Init(world());
    }
};

TEST_F(PersistenceTest, WhatWasWrittenIsReadBackAfterARestart) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        RunChild([](engine::World& world) {
            InnerCore::Mkdir("/docs");
            FileWebGL::WriteAllText("/docs/note.txt", "笔记 note");
            auto s = FileWebGL::Open(kSave, FileMode::Create);
            s->Write(SaveContent(42));
            // Left open on purpose: quitting closes it and writes it back.
            world.Quit();
            engine::PlayerPrefs::Save();
        });
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    StartAgain();
    EXPECT_EQ(FileWebGL::ReadAllBytes(kSave), SaveContent(42));
    EXPECT_EQ(FileWebGL::ReadAllText("/docs/note.txt"), "笔记 note");
    EXPECT_TRUE(tw.Log().Messages(engine::LogLevel::Exception).empty());
}

TEST_F(PersistenceTest, AKilledSaveLeavesTheOldOrTheNewContentNeverAMix) {
    std::mt19937 rng(20261223);
    std::int64_t last = -1;  // no save completed yet: the file may be absent
    int advanced = 0;
    for (int kill = 0; kill < 30; ++kill) {
        std::uint64_t first = static_cast<std::uint64_t>(last + 1);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RunChild([first](engine::World&) {
                for (std::uint64_t v = first;; ++v) {
                    // The save path of the game: a stream in create mode, written in pieces, closed.
                    auto s = FileWebGL::Open(kSave, FileMode::Create);
                    auto bytes = SaveContent(v);
                    std::size_t half = bytes.size() / 2;
                    s->Write(std::span(bytes).first(half));
                    s->Write(std::span(bytes).subspan(half));
                    s->Close();
                    // And a changing tree beside it: a new entry in every save.
                    FileWebGL::WriteAllBytes("/idbfs/murel/slot" + std::to_string(v % 7), SaveContent(v));
                }
            });
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(3000, 60000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;

        StartAgain();
        ASSERT_TRUE(tw.Log().Messages(engine::LogLevel::Exception).empty()) << "the tree record was damaged";
        if (!FileWebGL::Exists(kSave)) {
            ASSERT_EQ(last, -1) << "a completed save disappeared after kill " << kill;
            continue;
        }
        std::int64_t now = SaveNumber(FileWebGL::ReadAllBytes(kSave));
        ASSERT_GE(now, 0) << "the save is cut or mixed after kill " << kill;
        ASSERT_GE(now, last) << "an older save came back after kill " << kill;
        if (now > last) ++advanced;
        // Every file the tree lists with content is complete too.
        for (auto& path : InnerCore::EnumerateFiles("/idbfs/murel", "slot*", SearchOption::TopDirectoryOnly)) {
            if (!FileWebGL::Exists("/" + path)) continue;
            ASSERT_GE(SaveNumber(FileWebGL::ReadAllBytes("/" + path)), 0) << path;
        }
        last = now;
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    EXPECT_GT(advanced, 10) << "the saver rarely got to save; the test proves little";
}

}  // namespace
