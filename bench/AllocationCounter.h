#pragma once
// Counts heap allocations made through operator new, so a benchmark can show that a steady frame
// allocates nothing. Include it in exactly one file of a benchmark program: it replaces the
// global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace murel::bench {
inline std::atomic<long> allocations{0};
}  // namespace murel::bench

// The replacements pair malloc with free on purpose; GCC cannot see that and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    murel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
