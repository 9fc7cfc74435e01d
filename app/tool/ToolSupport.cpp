/*
 * Keeps problem lines on stderr, apart from results, and stops reading commands whose store file
 * is missing.
 */
#include "app/tool/ToolSupport.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/prefs/PreferenceStore.h"

namespace murel::tool {

void StderrProblemsSink::Write(engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Log) return;
    // The length is passed explicitly because a string_view need not end in a zero byte.
    std::fprintf(stderr, "murel-tool %s: %s: %.*s\n", command_.c_str(),
                 std::string(engine::LogLevelName(level)).c_str(), static_cast<int>(message.size()), message.data());
}

std::string ExistingStoreFile(const std::string& prefsOption) {
    const std::string file = engine::ResolvePreferenceFile(prefsOption);
    std::error_code ec;
    // With ec, a failed lookup counts as missing instead of throwing. A directory at that path is
    // refused too.
    if (!std::filesystem::is_regular_file(file, ec))
        throw engine::IOError(
            fmt::format("there is no preference store at '{}'; nothing was created there. "
                        "Give the store with --prefs, or make one with a command that writes.",
                        file));
    return file;
}

}  // namespace murel::tool
