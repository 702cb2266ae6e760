// Time of whole runs of quor through the field effect: a generated file of
// 6000 cases in 2400 groups with latitude, longitude and a time of 50 values
// is loaded, then DIST GEO, SINGLE CORR (on LAT) and DO with its pause and
// its graph, each answered by one Enter; and the same with TIME and MOVE DO
// over the 50 time slices (the graphs follow one another, the trend plot
// waits for one Enter). Each run is a process of its own; the run that only
// loads the file and ends gives the base the steps are measured against.
// Both the elapsed time and the processor time (user and system) of the run
// are shown, the best of three runs each.
//
//   bench_field_effect [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints one line per run and exits with 1 when a run fails
// or the DO run takes 3 seconds or more.
#include <cstdio>
#include <string>

#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

constexpr int GROUPS = 2400;
constexpr int CASES = 6000;
constexpr int TIMES = 50;

struct Timing {
    double elapsed = -1.0;  // negative when the run failed
    double cpu = -1.0;
};

Timing timed_run(const fs::path& quor, const fs::path& dir, const std::string& typed) {
    const ProcessRun r = run_quor(quor, dir, typed);
    if (!r.ok) return {};
    return {r.elapsed, r.cpu};
}

struct Run {
    const char* name;
    std::string typed;
    int before;  // the run this one adds to (an index into the runs)
};

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const fs::path dir = bench_folder("field-");
    write_nested_file(dir / "field.dat", GROUPS, CASES, TIMES);

    const std::string load = "field.dat\n\n";
    const std::string pairs = "DIST GEO\nSINGLE CORR\nLAT\n";
    const Run runs[] = {
        {"load", load + "EXIT\n", 0},
        {"+ DIST GEO", load + "DIST GEO\nEXIT\n", 0},
        {"+ SINGLE CORR", load + pairs + "EXIT\n", 1},
        {"+ DO", load + pairs + "DO\n\n\nEXIT\n", 2},
        {"+ MOVE DO, 50 slices", load + pairs + "TIME\n\nMOVE DO\n\nEXIT\n", 2},
    };
    constexpr int NRUNS = static_cast<int>(sizeof runs / sizeof runs[0]);
    int failures = 0;
    Timing best_of[NRUNS];
    std::printf("%-22s %9s %9s %12s %12s\n", "run", "elapsed", "cpu", "cpu - load", "cpu - before");
    for (int r = 0; r < NRUNS; ++r) {
        const Run& run = runs[r];
        // The best of three, so that a busy moment of the machine does not count.
        Timing best;
        for (int k = 0; k < 3; ++k) {
            const Timing t = timed_run(quor, dir, run.typed);
            if (t.elapsed < 0.0) continue;
            if (best.elapsed < 0.0 || t.elapsed < best.elapsed) best.elapsed = t.elapsed;
            if (best.cpu < 0.0 || t.cpu < best.cpu) best.cpu = t.cpu;
        }
        if (best.elapsed < 0.0) {
            ++failures;
            std::printf("%-22s run failed\n", run.name);
            continue;
        }
        best_of[r] = best;
        const Timing& base = best_of[0];
        const Timing& before = best_of[run.before];
        std::printf("%-22s %9.3f %9.3f %12.3f %12.3f\n", run.name, best.elapsed, best.cpu, best.cpu - base.cpu,
                    best.cpu - before.cpu);
        if (r == 3 && best.elapsed >= 3.0) ++failures;  // DO, with everything before it
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
