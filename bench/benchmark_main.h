// The main of the Google Benchmark programs: runs the benchmarks the command
// line selects, as BENCHMARK_MAIN does, and exits with 1 when a run failed
// its check (state.SkipWithError), so that a script running the benchmarks
// sees the failure and not only a line among the results.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quor_bench {

// Shows every run through the display reporter the flags choose and keeps
// the names and messages of the runs that failed.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
public:
    FailureNotingReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failures_.push_back(run.benchmark_name() + ": " + run.error_message);
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::vector<std::string> failures_;
};

inline int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& f : reporter.failures()) std::fprintf(stderr, "check failed: %s\n", f.c_str());
    return reporter.failures().empty() ? 0 : 1;
}

}  // namespace quor_bench

#define QUOR_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return quor_bench::run_benchmarks(argc, argv); }
