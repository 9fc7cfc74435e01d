/*
 * Routes each log line to a shared list of sinks and implements the capturing and terminal ones.
 * Debug works on one process-wide state behind a mutex: adding, removing and muting edit it, while
 * writing takes a snapshot and calls the sinks after unlocking. The capturing sink has its own
 * mutex and returns copies, so results stay unchanged while other threads log.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    // The terminal check happens once, when the state is first used; redirecting stderr later does
    // not change the colouring.
    std::shared_ptr<LogSink> terminal = std::make_shared<TerminalLogSink>(isatty(fileno(stderr)) != 0);
    bool terminalEnabled = true;
};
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
    return "log";
}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(message)});
}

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

bool CaptureLogSink::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.message == message; });
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

TerminalLogSink::TerminalLogSink(bool colour) : colour_(colour) {}

void TerminalLogSink::Write(LogLevel level, std::string_view message) {
    const char* colour = "";
    const char* tag = "";
    switch (level) {
        case LogLevel::Log: break;
        case LogLevel::Warning: colour = "\x1b[33m"; tag = "warning: "; break;
        case LogLevel::Error: colour = "\x1b[31m"; tag = "error: "; break;
        case LogLevel::Exception: colour = "\x1b[1;31m"; tag = "exception: "; break;
    }
    // Plain log lines have an empty colour and so get no escape codes. The explicit length is
    // needed because a string_view need not end in a null character.
    if (colour_ && *colour)
        std::fprintf(stderr, "%s%s%.*s\x1b[0m\n", colour, tag, static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Debug::LogException(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        // The lock covers just the copy, so a sink may itself log or change the sink list without
        // deadlocking. The copied shared_ptrs keep a sink alive if it is removed meanwhile, though
        // it may still receive this line.
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        if (s.terminalEnabled) sinks.push_back(s.terminal);
    }
    for (auto& sink : sinks) sink->Write(level, message);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Drops every entry for this sink, so one that was added twice is gone after a single call.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Debug::SetTerminalEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.terminalEnabled = enabled;
}

}  // namespace engine
