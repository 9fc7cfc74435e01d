/*
 * Delivers each log message to the registered sinks in the order they were added, then to the
 * terminal unless it is muted. One process-wide state, behind a mutex, holds the sink list, the
 * terminal sink and the mute flag. Writing takes shared pointers out under that lock and calls the
 * sinks after letting it go, while adding or removing a sink publishes an edited copy of the list.
 * The capture sink has a lock of its own, and the terminal sink turns levels into spdlog levels,
 * tags and colours.
 */
#include "engine/core/Log.h"

#include "engine/core/Errors.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

namespace {
// The mutex guards the three members below, not the writing: two threads may be inside the same
// sink at once, so a sink that keeps state must do its own locking.
struct LogState {
    std::mutex mutex;
    // Replaced whole when a sink is added or removed, never changed in place: a message takes
    // the list as it stands without copying it (so it allocates nothing), and a sink may add or
    // remove sinks, or log, while it writes.
    using Sinks = std::vector<std::shared_ptr<LogSink>>;
    std::shared_ptr<const Sinks> sinks = std::make_shared<const Sinks>();
    // Whether stderr is a terminal is asked once, when the state is built.
    std::shared_ptr<LogSink> terminal = std::make_shared<TerminalLogSink>(isatty(fileno(stderr)) != 0);
    bool terminalEnabled = true;
};
// Built on first use, so a message logged from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "log";
}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(message)});
}

// Returns a copy, so the caller can walk it while other threads go on writing.
std::vector<CaptureLogSink::Line> CaptureLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CaptureLogSink::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.message);
    return out;
}

// Matches the whole message: "disk full" does not find "disk full on save".
bool CaptureLogSink::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.message == message; });
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// The line's text is the message alone (spdlog adds no time or level of its own); the colour
// spans the whole line, as the levels' tags are part of it.
struct TerminalLogSink::Impl {
    // Must stay declared before the logger: members are built in this order, and the logger is
    // handed the finished sink.
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> sink;
    spdlog::logger logger;

    explicit Impl(bool colour)
        : sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(colour ? spdlog::color_mode::automatic
                                                                            : spdlog::color_mode::never)),
          logger("murel", sink) {
        logger.set_pattern("%^%v%$");
        // Trace is the lowest level, so nothing is filtered out and each line is flushed as it is
        // written.
        logger.set_level(spdlog::level::trace);
        logger.flush_on(spdlog::level::trace);
        // Plain lines stay uncoloured; warnings yellow, errors red, exceptions bold red.
        sink->set_color(spdlog::level::info, sink->reset);
        sink->set_color(spdlog::level::warn, sink->yellow);
        sink->set_color(spdlog::level::err, sink->red);
        sink->set_color(spdlog::level::critical, "\033[1m\033[31m");
    }
};

TerminalLogSink::TerminalLogSink(bool colour) : impl_(std::make_unique<Impl>(colour)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
TerminalLogSink::~TerminalLogSink() = default;

void TerminalLogSink::Write(LogLevel level, std::string_view message) {
    spdlog::level::level_enum spdLevel = spdlog::level::info;
    std::string_view tag;
    switch (level) {
        case LogLevel::Log: break;
        case LogLevel::Warning: spdLevel = spdlog::level::warn, tag = "warning: "; break;
        case LogLevel::Error: spdLevel = spdlog::level::err, tag = "error: "; break;
        case LogLevel::Exception: spdLevel = spdlog::level::critical, tag = "exception: "; break;
    }
    // The message is passed as an argument, not as the format, so braces in it print as they are.
    impl_->logger.log(spdLevel, "{}{}", tag, message);
}

void Debug::LogException(const std::exception& e) { Write(LogLevel::Exception, WithCauses(e)); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // These copies keep the list and its sinks alive once the lock is gone, even if another thread
    // removes one.
    std::shared_ptr<const LogState::Sinks> sinks;
    std::shared_ptr<LogSink> terminal;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        if (s.terminalEnabled) terminal = s.terminal;
    }
    // Runs unlocked because std::mutex is not recursive: a sink that logs or adds a sink would
    // otherwise block on its own thread.
    for (auto& sink : *sinks) sink->Write(level, message);
    if (terminal) terminal->Write(level, message);
}

// Duplicates are kept: a sink added twice gets each message twice, and one RemoveSink takes out
// both entries.
void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto sinks = std::make_shared<LogState::Sinks>(*s.sinks);
    sinks->push_back(std::move(sink));
    s.sinks = std::move(sinks);
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto sinks = std::make_shared<LogState::Sinks>(*s.sinks);
    sinks->erase(std::remove(sinks->begin(), sinks->end(), sink), sinks->end());
    s.sinks = std::move(sinks);
}

// A message that has already picked up the terminal sink still prints after muting.
void Debug::SetTerminalEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.terminalEnabled = enabled;
}

}  // namespace engine
