#pragma once
// Prints the usual console report and keeps each benchmark's time per iteration, so a benchmark
// program can print the ratio of a measurement to its baseline from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace murel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    // "TEXT: N.NNx" for the time of `measured` over the time of `baseline`, when both ran.
    void PrintRatio(const std::string& measured, const std::string& baseline, const char* text) const {
        auto a = perIteration.find(measured), b = perIteration.find(baseline);
        if (a != perIteration.end() && b != perIteration.end() && b->second > 0)
            std::printf("%s: %.2fx\n", text, a->second / b->second);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace murel::bench
