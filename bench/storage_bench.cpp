// The virtual file store on the real SQLite preference store.
//  - The save path: a settings-sized file written through a stream and closed (tree record, Base64
//    content record and commit), against a plain single-row SQLite upsert and commit of the same
//    bytes on the same database file. The ratio is printed at the end.
//  - A tree of 1,000 directories and 10,000 files: create, enumerate and read, as time per operation.
//  - A create in one directory that already holds 10,000 files, against one copy of the tree record's
//    bytes (what a create must at least produce). The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"
#include "storage/InnerStream.h"

namespace fs = std::filesystem;

namespace {

// A store file of its own in a fresh folder, with the storage core started on it.
struct BenchStore {
    fs::path dir;
    std::string file;
    std::unique_ptr<engine::World> world;

    // `seed` runs on the open store before the storage core starts.
    explicit BenchStore(const std::string& tag, const std::function<void()>& seed = {}) {
        dir = fs::temp_directory_path() / ("murel-bench-" + tag + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.db").string();
        engine::PlayerPrefs::SetCurrent(engine::OpenSqlitePreferenceStore(file));
        if (seed) seed();
        world = std::make_unique<engine::World>();
        InnerCore::RegisterStartup(*world);
        world->Boot();
    }
    ~BenchStore() {
        world.reset();
        engine::PlayerPrefs::SetCurrent(nullptr);
        fs::remove_all(dir);
    }
};

// About the size of the game's save record.
const std::vector<std::uint8_t>& SettingsBytes() {
    static std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(1400);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
        return b;
    }();
    return bytes;
}

void BM_SaveThroughStream(benchmark::State& state) {
    BenchStore store("save");
    const std::string path = "/idbfs/murel/data.Murel";
    for (auto _ : state) {
        auto s = FileWebGL::Open(path, FileMode::Create);
        s->Write(SettingsBytes());
        s->Close();
    }
}
BENCHMARK(BM_SaveThroughStream);

void BM_BaselineSqliteUpsert(benchmark::State& state) {
    BenchStore store("upsert");
    sqlite3* db = nullptr;
    sqlite3_open(store.file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    std::string value(SettingsBytes().begin(), SettingsBytes().end());
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, "bench.key", -1, SQLITE_STATIC);
        sqlite3_bind_blob(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BaselineSqliteUpsert);

constexpr int Dirs = 1000;
constexpr int FilesPerDir = 10;

std::string DirPath(int d) { return "/tree/g" + std::to_string(d / 100) + "/d" + std::to_string(d); }

// One run builds the whole tree, then walks and reads it; each phase is reported per operation.
void BM_Tree(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    double mkdirUs = 0, createUs = 0, enumerateUs = 0, readUs = 0;
    std::size_t listed = 0;
    std::vector<std::uint8_t> content(200, 'c');
    for (auto _ : state) {
        BenchStore store("tree");
        auto t0 = Clock::now();
        for (int d = 0; d < Dirs; ++d) InnerCore::Mkdir(DirPath(d));
        auto t1 = Clock::now();
        for (int d = 0; d < Dirs; ++d)
            for (int f = 0; f < FilesPerDir; ++f)
                FileWebGL::WriteAllBytes(DirPath(d) + "/f" + std::to_string(f) + ".bin", content);
        auto t2 = Clock::now();
        listed = 0;
        for (auto& p : InnerCore::EnumerateFiles("/tree", "*.bin", SearchOption::AllDirectories))
            listed += p.size() > 0;
        auto t3 = Clock::now();
        std::size_t bytes = 0;
        for (int d = 0; d < Dirs; ++d)
            for (int f = 0; f < FilesPerDir; ++f)
                bytes += FileWebGL::ReadAllBytes(DirPath(d) + "/f" + std::to_string(f) + ".bin").size();
        auto t4 = Clock::now();
        benchmark::DoNotOptimize(bytes);
        mkdirUs = micros(t1 - t0) / Dirs;
        createUs = micros(t2 - t1) / (Dirs * FilesPerDir);
        enumerateUs = micros(t3 - t2) / static_cast<double>(listed);
        readUs = micros(t4 - t3) / (Dirs * FilesPerDir);
    }
    state.counters["mkdir_us"] = mkdirUs;
    state.counters["create_us"] = createUs;
    state.counters["enumerate_us"] = enumerateUs;
    state.counters["read_us"] = readUs;
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_Tree)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int FullDirFiles = 10000;

// A store whose tree holds /full with 10,000 files, written as its tree record before start-up
// (making them one create at a time would re-serialise the tree 10,000 times).
struct FullDirStore : BenchStore {
    FullDirStore()
        : BenchStore("full", [] {
              InnerCore::ComputerSave root;
              auto dir = std::make_shared<InnerCore::DirSave>();
              dir->name = "full";
              for (int i = 0; i < FullDirFiles; ++i) dir->files.push_back({"file" + std::to_string(i) + ".bin"});
              root.dirs.push_back(dir);
              engine::PlayerPrefs::SetString(InnerCore::Key, InnerCore::ToJson(root));
              engine::PlayerPrefs::Save();
          }) {}
};

// Each iteration creates /full/new.bin (an entry without content, so no commit) and, untimed,
// removes it again, so every create meets exactly 10,000 files.
void BM_CreateInFullDirectory(benchmark::State& state) {
    FullDirStore store;
    for (auto _ : state) {
        InnerCore::CreateFile("/full/new.bin");
        state.PauseTiming();
        InnerCore::RmFile("/full/new.bin");
        state.ResumeTiming();
    }
    state.counters["record_bytes"] = static_cast<double>(engine::PlayerPrefs::GetString(InnerCore::Key).size());
}
BENCHMARK(BM_CreateInFullDirectory);

void BM_BaselineCopyTreeRecord(benchmark::State& state) {
    FullDirStore store;
    InnerCore::CreateFile("/full/new.bin");
    std::string record = engine::PlayerPrefs::GetString(InnerCore::Key);
    std::string copy(record.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), record.data(), record.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineCopyTreeRecord);

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetTerminalEnabled(false);  // the store logs every tree write
    return murel::bench::RunWithRatios(
        argc, argv,
        {{"BM_SaveThroughStream", "BM_BaselineSqliteUpsert", "save through a stream / plain SQLite upsert and commit",
          "both sides store the same 1.4 KB save and commit it: through the virtual store's stream and tree record, "
          "against one bare SQLite upsert"},
         {"BM_CreateInFullDirectory", "BM_BaselineCopyTreeRecord",
          "create in a directory of 10,000 files / one copy of the tree record",
          "left: make an entry in a directory of 10,000 files and store the new tree record (no commit); right: memcpy "
          "of that record's bytes"}});
}
