/*
 * Starts the built tool as a child process with its standard streams redirected to files in a
 * fresh temporary folder, waits for it, then reads the files back. With files in place of pipes,
 * neither side can block on a full pipe however much is printed.
 */
#include "tests/support/ToolBinary.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/TestWorld.h"

extern char** environ;

namespace murel::test {

namespace fs = std::filesystem;

BinaryRun RunToolBinary(const std::vector<std::string>& args, const std::string& input) {
#ifndef MUREL_TOOL_BINARY
    throw std::runtime_error("murel-tool is not part of this build");
#else
    fs::path dir = TempDir("tool-run");
    fs::path in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = MUREL_TOOL_BINARY;
    std::vector<char*> argv{program.data()};
    // posix_spawn wants pointers to mutable text, so the words are copied; the copy must stay
    // alive and unchanged until the call returns.
    std::vector<std::string> words = args;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    BinaryRun run;
    if (rc == 0) {
        int status = 0;
        struct rusage usage {};
        // Tries again when a signal interrupts the wait.
        while (wait4(pid, &status, 0, &usage) < 0) {
        }
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.peakKiB = usage.ru_maxrss;
    }
    auto slurp = [](const fs::path& f) {
        std::ifstream s(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
    };
    run.out = slurp(out);
    run.err = slurp(err);
    fs::remove_all(dir);
    // Thrown only after the folder is removed, so a failed start leaves nothing behind.
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    return run;
#endif
}

}  // namespace murel::test
