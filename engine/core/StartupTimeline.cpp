/*
 * Records named time spans relative to the moment the process started. Enabling works out that
 * moment once and then turns recording on; until then, added spans are dropped. Spans with the
 * same name merge into one record, and readers get copies made under the mutex that guards the
 * list.
 */
#include "engine/core/StartupTimeline.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include <unistd.h>

namespace engine::timeline {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Span> spans;
    Clock::time_point processStart{};
    double resolutionMs = 0;
};

State& Shared() {
    static State s;
    return s;
}

std::atomic<bool> enabled{false};

// When the process started, on the steady clock: /proc/self/stat gives the start in clock ticks
// after boot, CLOCK_BOOTTIME the time since boot now. Falls back to now when either is missing.
Clock::time_point ReadProcessStart(double& resolutionMs) {
    const Clock::time_point now = Clock::now();
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec boot{};
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold spaces: count fields after it.
    std::size_t close = stat.rfind(')');
    if (ticks <= 0 || close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) {
        resolutionMs = 0;
        return now;
    }
    // Skipping the parenthesis and the space after it leaves field 3 first, which is why the loop
    // counts from 3 up to the start time in field 22.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
    const double startedAt = static_cast<double>(startTicks) / static_cast<double>(ticks);
    resolutionMs = 1000.0 / static_cast<double>(ticks);
    // With 100 ticks per second, a start tick of 12345 means 123.45 s after boot; if boot was
    // 125.95 s ago, the process started 2.5 s before now, known to within 10 ms.
    return now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sinceBoot - startedAt));
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

void Enable() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Later calls keep the first start time, so spans already recorded stay on the same origin.
    if (enabled.load()) return;
    s.processStart = ReadProcessStart(s.resolutionMs);
    enabled.store(true);
}

bool Enabled() { return enabled.load(std::memory_order_relaxed); }

double SinceProcessStartMs(Clock::time_point t) { return Ms(t - Shared().processStart); }
double SinceProcessStartMs() { return SinceProcessStartMs(Clock::now()); }
double ProcessStartResolutionMs() { return Shared().resolutionMs; }

void Add(std::string_view name, Clock::time_point start, Clock::time_point end) {
    if (!Enabled()) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Span* span = nullptr;
    // Adding 10-15 ms and then 40-42 ms under one name gives count 2, first start 10, last end 42
    // and total 7: the gap is not counted. The last end is that of the latest call, even if an
    // earlier one ended later.
    for (Span& existing : s.spans)
        if (existing.name == name) span = &existing;
    if (!span) {
        span = &s.spans.emplace_back();
        span->name = std::string(name);
        span->firstStartMs = Ms(start - s.processStart);
    }
    ++span->count;
    span->lastEndMs = Ms(end - s.processStart);
    span->totalMs += Ms(end - start);
}

std::vector<Span> Spans() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.spans;
}

Span Find(std::string_view name) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    for (const Span& span : s.spans)
        if (span.name == name) return span;
    // An unknown name yields a fresh Span carrying that name, and nothing is added to the list.
    Span none;
    none.name = std::string(name);
    return none;
}

}  // namespace engine::timeline
