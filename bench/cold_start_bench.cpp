// The game's cold start beside the bare window's, run after run in one loop.
//
// Each round starts the bare SDL2 + OpenGL program (bare_window, beside this program) and then
// `murel play --timings` (build/.../app/murel), both offscreen with the sound rendered into memory,
// and takes the wall-clock time from just before the process is spawned to the moment its "first
// frame" line (the bare program) or its "first interactive frame" line (the game) arrives on its
// standard output. The game starts three ways:
//   warm: the driver's shader cache and the game's cache of linked programs as a second start
//         finds them (both filled by one start before the rounds);
//   no driver cache: MESA_SHADER_CACHE_DISABLE=true, the game's program cache still there;
//   first start: Mesa's cache off and an empty cache folder for every start, as on the first
//         start after installing.
// The game runs on one preference store kept for every round, with the brightness already set, so
// it opens on the main menu as a player's second start does (the mark: Play takes presses). The ratios go through
// the benchmark table (median of the rounds over the bare program's median, with the spread of the per-round ratios);
// the CPU time of each start (user + system, from the child's resource use) is printed beside them.
//
//   cold_start_bench [--rounds=N] [--quality=0..5]   (10 rounds at the game's own level by default)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Start {
    double wallMs = 0;  // spawn to the awaited line
    double cpuMs = 0;   // the child's user + system time over its whole run
};

// Runs `argv` with `env` added to this process's environment and times it up to the first line
// of its output that contains `awaited` (empty: to its end). Nothing when the program failed or
// never printed it.
std::optional<Start> TimeStart(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               const char* awaited) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : env)
            replaced = replaced || entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced) envText.push_back(entry);
    }
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> envp, args;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (std::string& a : argvCopy) args.push_back(a.data());
    args.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point begin = Clock::now();
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        std::fprintf(stderr, "cold_start_bench: cannot start %s: %s\n", args[0], std::strerror(rc));
        return std::nullopt;
    }
    std::optional<Clock::time_point> seen;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (!seen && text.find(awaited) != std::string::npos) seen = Clock::now();
    }
    if (!seen && !*awaited) seen = Clock::now();  // nothing awaited: the run as a whole
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cold_start_bench: %s did not reach \"%s\" (exit status %d)\n", args[0], awaited,
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return Start{std::chrono::duration<double, std::milli>(*seen - begin).count(),
                 ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    std::string quality;  // the game's own level (its saved one, Medium on a new store) unless given
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--quality=", 10) == 0) quality = argv[i] + 10;
    }

    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path bare = here / "bare_window", game = here.parent_path() / "app" / "murel",
                   tool = here.parent_path() / "app" / "murel-tool";
    for (const fs::path& p : {bare, game, tool})
        if (!fs::exists(p)) {
            std::fprintf(stderr, "cold_start_bench: %s is missing (build it first)\n", p.c_str());
            return 1;
        }
    const fs::path work = fs::temp_directory_path() / ("murel-cold-start-" + std::to_string(getpid()));
    fs::create_directories(work / "cache");
    const std::vector<std::string> headless = {"SDL_VIDEODRIVER=offscreen", "MUREL_AUDIO=loopback",
                                               "MUREL_PREFS=" + (work / "prefs.db").string()};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), headless.begin(), headless.end());
        return extra;
    };
    const std::vector<std::string> bareArgs = {bare.string()};
    std::vector<std::string> gameArgs = {game.string(), "play", "--timings"};
    if (!quality.empty()) gameArgs.insert(gameArgs.end(), {"--quality", quality});
    // The driver's shader cache and the game's program cache both live in XDG_CACHE_HOME.
    const std::string cache = "XDG_CACHE_HOME=" + (work / "cache").string();
    struct Way {
        const char* name;
        std::vector<std::string> env;
        bool freshCache;  // an empty cache folder for every start
    };
    const Way ways[] = {
        {"bare window", headless, false},
        {"game, warm caches", with({cache}), false},
        {"game, no driver cache", with({cache, "MESA_SHADER_CACHE_DISABLE=true"}), false},
        {"game, first start", with({"MESA_SHADER_CACHE_DISABLE=true"}), true},
    };
    constexpr int WayCount = 4;

    // The brightness is set, as after the first start: every start opens on the main menu.
    if (!TimeStart({tool.string(), "prefs", "--prefs", (work / "prefs.db").string(), "set", "murel.brightness", "0.5"},
                   {}, "")) {
        std::fprintf(stderr, "cold_start_bench: the store could not be prepared\n");
        return 1;
    }
    // One start of each fills the caches (and the store) before anything is timed.
    bool ok = TimeStart(bareArgs, headless, "bare: first frame") &&
              TimeStart(gameArgs, with({cache}), "first interactive frame:");
    murel::bench::RatioReporter table;
    std::vector<double> cpu[WayCount];
    for (int round = 0; ok && round < rounds; ++round) {
        std::printf("round %2d:", round + 1);
        for (int i = 0; ok && i < WayCount; ++i) {
            std::vector<std::string> env = ways[i].env;
            const fs::path fresh = work / ("fresh-" + std::to_string(round));
            if (ways[i].freshCache) env.push_back("XDG_CACHE_HOME=" + fresh.string());
            auto s = i == 0 ? TimeStart(bareArgs, env, "bare: first frame")
                            : TimeStart(gameArgs, env, "first interactive frame:");
            std::error_code ec;
            fs::remove_all(fresh, ec);
            if (!s) {
                ok = false;
                break;
            }
            table.cpuPerIteration[ways[i].name].push_back(s->wallMs);
            cpu[i].push_back(s->cpuMs);
            std::printf(" %s %.1f ms%s", ways[i].name, s->wallMs, i + 1 < WayCount ? "," : "\n");
        }
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!ok) return 1;
    for (int i = 0; i < WayCount; ++i)
        std::printf("%s: median %.1f ms to the first (interactive) frame, %.1f ms of CPU per start\n", ways[i].name,
                    Median(table.cpuPerIteration[ways[i].name]), Median(cpu[i]));
    table.Print({"game, warm caches", "bare window", "cold start, warm shader caches / bare SDL2+GL window",
                 "wall-clock ms from spawn to the main menu's first interactive frame, against spawn to the bare "
                 "program's first swapped frame; alternating runs"});
    table.Print({"game, no driver cache", "bare window", "cold start, Mesa's shader cache off / bare SDL2+GL window",
                 "the same with MESA_SHADER_CACHE_DISABLE=true (the game's own program cache kept)"});
    table.Print({"game, first start", "bare window", "first start (no cache at all) / bare SDL2+GL window",
                 "the same with Mesa's shader cache off and an empty cache folder for every start"});
    return 0;
}
