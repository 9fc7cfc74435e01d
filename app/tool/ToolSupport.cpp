/*
 * Writes engine log messages, plain Log ones excepted, to stderr.
 */
#include "app/tool/ToolSupport.h"

#include <cstdio>

namespace murel::tool {

void StderrProblemsSink::Write(engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Log) return;
    // A string_view may lack a terminating null, hence the explicit length.
    std::fprintf(stderr, "murel-tool %s: %s: %.*s\n", command_.c_str(), std::string(engine::LogLevelName(level)).c_str(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace murel::tool
