#pragma once
// The engine log: four levels, any number of sinks. Game scripts report problems here and
// carry on; tests capture it and assert on exact lines.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Keeps every line it receives; for tests.
class CaptureLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
        bool operator==(const Line&) const = default;
    };
    void Write(LogLevel level, std::string_view message) override;
    std::vector<Line> Lines() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view message) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Writes to stderr through spdlog, one line per message, prefixed "warning: ", "error: " or
// "exception: " by level and, with `colour`, coloured by level when stderr is a terminal.
class TerminalLogSink : public LogSink {
public:
    explicit TerminalLogSink(bool colour);
    ~TerminalLogSink() override;
    void Write(LogLevel level, std::string_view message) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Debug {
public:
    static void Log(std::string_view message) { Write(LogLevel::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void LogException(std::string_view message) { Write(LogLevel::Exception, message); }
    static void LogException(const std::exception& e);

    template <typename... A>
    static void LogFormat(LogLevel level, fmt::format_string<A...> f, A&&... args) {
        Write(level, fmt::format(f, std::forward<A>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // While muted (tests silencing expected errors), lines still reach every sink except the terminal.
    static void SetTerminalEnabled(bool enabled);
};

}  // namespace engine
