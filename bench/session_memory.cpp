// Peak memory and time of whole runs of quor: a generated data file is loaded
// and the run ends with EXIT. Each run is a process of its own, so its peak
// resident size is the whole program's. A load takes memory only for what the
// file needs: the pair matrices come when a step first uses them.
//
//   bench_session_memory [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints one line per scenario and exits with 1 when a
// run goes over its limit or fails.
#include <cstdio>
#include <string>

#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

struct Scenario {
    const char* name;
    int groups;
    int cases;
    double limit_mb;
};

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const Scenario scenarios[] = {
        {"50 groups", 50, 200, 30.0},
        {"2400 groups", 2400, 6000, 40.0},
    };
    const fs::path dir = bench_folder("");
    int failures = 0;
    std::printf("%-12s %6s %6s %9s %10s %9s\n", "scenario", "groups", "cases", "seconds", "peak MB", "limit MB");
    for (const Scenario& s : scenarios) {
        write_nested_file(dir / "bench.dat", s.groups, s.cases, 0);
        // The file name, no number of cases, then EXIT.
        const ProcessRun o = run_quor_logged(quor, dir, "bench.dat\n\nEXIT\n");
        // The file was read whole.
        const bool loaded = o.log.find(" Found latitude variable....") != std::string::npos &&
                            o.log.find(" ERROR #") == std::string::npos;
        const bool within = o.ok && loaded && o.peak_mb < s.limit_mb;
        if (!within) ++failures;
        std::printf("%-12s %6d %6d %9.3f %10.1f %9.0f %s\n", s.name, s.groups, s.cases, o.elapsed, o.peak_mb, s.limit_mb,
                    !o.ok || !loaded ? "run failed" : within ? "within" : "OVER");
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
