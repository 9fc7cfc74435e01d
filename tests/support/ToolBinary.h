#pragma once
// Runs the built murel-tool program as a separate process and captures what it prints, for tests
// of its command lines as a user types them.
#include <string>
#include <vector>

namespace murel::test {

struct BinaryRun {
    int exitCode = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out, err;
    long peakKiB = 0;  // the most memory the program held at once (resident set, KiB)
};

// `args` are the words after "murel-tool"; `input` is fed to its standard input.
BinaryRun RunToolBinary(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace murel::test
