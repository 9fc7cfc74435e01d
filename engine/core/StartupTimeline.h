#pragma once
// Where the start of the process goes: named spans of time measured from the process start, for
// `murel play --timings`. Spans of one name add up (every record restore is one "restores"
// span), so a caller sees their count, their total, the start of the first and the end of the
// last. Nothing is recorded until Enable(); then each span costs two clock reads and a lock.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine::timeline {

using Clock = std::chrono::steady_clock;

struct Span {
    std::string name;
    int count = 0;
    double firstStartMs = 0;  // from the process start
    double lastEndMs = 0;
    double totalMs = 0;  // the sum of every span of this name
};

// Starts recording (and fixes the process start, read from the system).
void Enable();
bool Enabled();
// Milliseconds from the process start to `t` (to now without an argument).
double SinceProcessStartMs(Clock::time_point t);
double SinceProcessStartMs();
// Granularity of the system's record of the process start, in milliseconds.
double ProcessStartResolutionMs();

// Adds one span of `name` (nothing when recording is off).
void Add(std::string_view name, Clock::time_point start, Clock::time_point end);
// Every name recorded, in the order of their first span.
std::vector<Span> Spans();
// The spans of one name (count 0 when there were none).
Span Find(std::string_view name);

// Times the scope it lives in as one span of `name`.
class Scoped {
public:
    explicit Scoped(std::string_view name) : name_(name), on_(Enabled()) {
        if (on_) start_ = Clock::now();
    }
    ~Scoped() {
        if (on_) Add(name_, start_, Clock::now());
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    std::string_view name_;
    bool on_;
    Clock::time_point start_;
};

}  // namespace engine::timeline
