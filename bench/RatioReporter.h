#pragma once
// Ratios between a measurement and its baseline, measured in the same run.
//
// Each ratio is the median CPU time per iteration of the measured benchmark over the median of
// its baseline, across repetitions (5 unless --benchmark_repetitions says otherwise), with the
// spread of the per-repetition ratios, so a shared or busy machine shows as a wide spread
// instead of a wrong figure. Every ratio says in one line what each side does.
//
// `make bench` gathers the ratios of every benchmark program into one table: when the
// environment names a file in MUREL_BENCH_TABLE, each ratio is appended there as one line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace murel::bench {

struct Ratio {
    std::string measured;  // benchmark name
    std::string baseline;  // benchmark name
    std::string what;      // "restoring a mesh / memcpy of its output bytes"
    std::string sides;     // one line: what each side does
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                cpuPerIteration[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
    }

    // Prints "WHAT: 3.21x (spread 3.10-3.40 over 5 runs)" and the sides, when both ran.
    void Print(const Ratio& ratio) const {
        auto a = cpuPerIteration.find(ratio.measured), b = cpuPerIteration.find(ratio.baseline);
        if (a == cpuPerIteration.end() || b == cpuPerIteration.end()) return;
        std::size_t n = std::min(a->second.size(), b->second.size());
        if (n == 0) return;
        std::vector<double> each;
        for (std::size_t i = 0; i < n; ++i)
            if (b->second[i] > 0) each.push_back(a->second[i] / b->second[i]);
        if (each.empty()) return;
        double median = Median(a->second) / Median(b->second);
        auto [lo, hi] = std::minmax_element(each.begin(), each.end());
        std::printf("%s: %.2fx (spread %.2f-%.2f over %zu runs)\n  %s\n", ratio.what.c_str(), median, *lo, *hi,
                    each.size(), ratio.sides.c_str());
        if (const char* table = std::getenv("MUREL_BENCH_TABLE"); table && *table) {
            if (FILE* f = std::fopen(table, "a")) {
                std::fprintf(f, "| %s | %.2fx | %.2f-%.2f | %zu |\n", ratio.what.c_str(), median, *lo, *hi,
                             each.size());
                std::fclose(f);
            }
        }
    }

    std::map<std::string, std::vector<double>> cpuPerIteration;

private:
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    }
};

// A benchmark program's main: repetitions by default, the console report, then the ratios.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) reporter.Print(r);
    benchmark::Shutdown();
    return 0;
}

}  // namespace murel::bench
