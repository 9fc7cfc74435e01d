#pragma once
// Counts heap allocations made through operator new, so a benchmark can show that a steady frame
// allocates nothing. Include it in exactly one file of a benchmark program: it replaces the
// global operator new and delete.
//
// To find what allocates, a benchmark can also record the call stack of every allocation made
// while `tracing` is set (StartTracing / StopTracing) and print them grouped by call site
// (PrintTrace, which names the code through addr2line).
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace murel::bench {
inline std::atomic<long> allocations{0};
// The calling thread's own: what a frame stepped on it allocated, without the work other
// threads do meanwhile (decoding, the audio mixer, the host).
inline thread_local long threadAllocations = 0;

// Call stacks of allocations made while tracing, in a buffer made before tracing starts (the
// recording itself must not allocate).
struct AllocationTrace {
    static constexpr int Depth = 24;
    static constexpr int Capacity = 8192;
    struct Record {
        void* frames[Depth];
        int depth;
        std::size_t size;
    };
    Record records[Capacity];
    std::atomic<int> count{0};
};
inline std::atomic<bool> tracing{false};
inline AllocationTrace* trace = nullptr;
inline thread_local bool inTrace = false;
// Only the thread that started tracing is traced.
inline thread_local bool tracedThread = false;

inline void RecordAllocation(std::size_t n) {
    if (inTrace || !trace) return;
    inTrace = true;
    int i = trace->count.fetch_add(1, std::memory_order_relaxed);
    if (i < AllocationTrace::Capacity) {
        auto& r = trace->records[i];
        r.depth = backtrace(r.frames, AllocationTrace::Depth);
        r.size = n;
    }
    inTrace = false;
}

inline void StartTracing() {
    if (!trace) trace = new AllocationTrace;
    void* warm[4];
    backtrace(warm, 4);  // the unwinder loads itself on first use
    trace->count = 0;
    tracedThread = true;
    tracing = true;
}

inline void StopTracing() { tracing = false; }

// Prints the traced allocations grouped by call stack, the most frequent first, `frames` being
// the number of frames traced. Frames inside this header and the allocator are left out.
inline void PrintTrace(long frames, int maxSites = 40) {
    if (!trace) return;
    int n = std::min(trace->count.load(), AllocationTrace::Capacity);
    std::map<std::vector<void*>, std::pair<int, std::size_t>> sites;
    for (int i = 0; i < n; ++i) {
        auto& r = trace->records[i];
        // frames[0] is RecordAllocation, frames[1] operator new.
        std::vector<void*> key(r.frames + std::min(2, r.depth), r.frames + r.depth);
        auto& s = sites[key];
        ++s.first;
        s.second += r.size;
    }
    std::vector<std::pair<std::vector<void*>, std::pair<int, std::size_t>>> sorted(sites.begin(), sites.end());
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second.first > b.second.first; });
    std::printf("%d allocations traced over %ld frames (%d call stacks)%s\n", trace->count.load(), frames,
                static_cast<int>(sorted.size()), trace->count.load() > n ? ", the buffer overflowed" : "");
    int shown = 0;
    // Names every return address once, one addr2line run per program file (a run per address
    // made a long trace take minutes).
    std::map<void*, std::string> names;
    std::map<std::string, std::vector<std::pair<void*, unsigned long>>> byFile;
    for (auto& [stack, stat] : sorted) {
        if (shown++ >= maxSites) break;
        for (void* pc : stack) {
            if (names.count(pc)) continue;
            names[pc] = "";
            Dl_info info{};
            if (!dladdr(pc, &info) || !info.dli_fname) continue;
            // Return addresses point after the call: step back one byte to name the call's line.
            auto offset = reinterpret_cast<char*>(pc) - reinterpret_cast<char*>(info.dli_fbase) - 1;
            byFile[info.dli_fname].push_back({pc, static_cast<unsigned long>(offset)});
        }
    }
    for (auto& [file, pcs] : byFile) {
        std::string listPath = (std::filesystem::temp_directory_path() / "murel-trace-XXXXXX").string();
        char* list = listPath.data();
        int fd = mkstemp(list);
        if (fd < 0) break;
        if (FILE* out = fdopen(fd, "w")) {
            for (auto& [pc, offset] : pcs) std::fprintf(out, "0x%lx\n", offset);
            std::fclose(out);
        }
        // -a starts each address's lines with the address, which splits the inlined frames apart.
        std::string cmd = "addr2line -a -C -f -i -p -e '" + file + "' < " + list + " 2>/dev/null";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[4096];
            std::size_t next = 0;
            std::string* into = nullptr;
            while (std::fgets(line, sizeof line, p)) {
                if (line[0] == '0' && line[1] == 'x') {
                    into = next < pcs.size() ? &names[pcs[next++].first] : nullptr;
                    const char* colon = std::strstr(line, ": ");
                    if (into) *into += colon ? colon + 2 : line;
                } else if (into) {
                    *into += std::string("  ") + line;
                }
            }
            pclose(p);
        }
        std::remove(list);
    }
    shown = 0;
    for (auto& [stack, stat] : sorted) {
        if (shown++ >= maxSites) break;
        std::printf("\n== %.2f per frame (%d, %zu bytes)\n", static_cast<double>(stat.first) / std::max(1L, frames),
                    stat.first, stat.second);
        for (void* pc : stack) {
            const std::string& name = names[pc];
            if (name.empty())
                std::printf("  %p\n", pc);
            else
                std::printf("  %s", name.c_str());
        }
    }
    std::fflush(stdout);
}
}  // namespace murel::bench

// The replacements pair malloc with free on purpose; GCC cannot see that and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    murel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    ++murel::bench::threadAllocations;
    if (murel::bench::tracing.load(std::memory_order_relaxed) && murel::bench::tracedThread)
        murel::bench::RecordAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t align) {
    murel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    ++murel::bench::threadAllocations;
    if (murel::bench::tracing.load(std::memory_order_relaxed) && murel::bench::tracedThread)
        murel::bench::RecordAllocation(n);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
