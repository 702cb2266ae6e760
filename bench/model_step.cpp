// Time of the model step in a whole run of quor: a generated file of 6000
// cases in 2400 groups (1200 of three cases, 1200 of two) is loaded, then
// REGRESS fits Score on Hours and Effort by least squares in every group;
// the groups of two cases cannot be fitted (three design columns). The run
// that only loads the file and ends gives the base. Each run is a process of
// its own; the two take turns, seven times, and the best of each is taken,
// by elapsed and by processor time.
//
//   bench_model_step [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints both runs and the difference, and the time of the
// REGRESS line in a session run inside this process (the load's own spread
// from run to run is wider than the step); exits with 1 when a run fails, its
// log does not show every group fitted or refused, or the REGRESS line adds
// 50 ms or more of processor time to the load.
#include <cstdio>
#include <string>

#include "in_process.h"
#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

constexpr int GROUPS = MODEL_GROUPS;
constexpr int CASES = MODEL_CASES;

// The REGRESS line run inside this process: seconds from the read of the
// line to the read of the next command (the answers in between are typed at
// once). Negative when the run did not get there.
double regress_line_in_process(const fs::path& dir) {
    TimedConsole console({"model.dat", "", "REGRESS", "R", "Score", "Hours Effort", "EXIT"});
    run_in_process(dir, console);
    if (!console.shows("groups led to unidentified models in main analyses.")) return -1.0;
    return console.seconds(2, 6);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const fs::path dir = bench_folder("model-");
    write_model_file(dir / "model.dat");
    const std::string load = "model.dat\n\n";
    // The two runs take turns, so that a busy stretch of the machine weighs on both.
    BestRun base, regress;
    for (int k = 0; k < 7; ++k) {
        remove_logs(dir);
        keep_best(base, run_quor(quor, dir, load + "EXIT\n"));
        remove_logs(dir);
        keep_best(regress, run_quor(quor, dir, load + "REGRESS\nR\nScore\nHours Effort\nEXIT\n"));
    }
    // The work was done: every group of two cases refused, the closing lines written.
    const int refused = log_lines_with(dir, "Insufficient N/variance in group");
    const int closing = log_lines_with(dir, "groups led to unidentified models in main analyses.");
    remove_logs(dir);
    double line = -1.0;
    for (int k = 0; k < 7; ++k) {
        const double t = regress_line_in_process(dir);
        if (t >= 0.0 && (line < 0.0 || t < line)) line = t;
    }
    fs::remove_all(dir);

    std::printf("%-10s %9s %9s\n", "run", "elapsed", "cpu");
    std::printf("%-10s %9.3f %9.3f\n", "load", base.elapsed, base.cpu);
    std::printf("%-10s %9.3f %9.3f\n", "+ REGRESS", regress.elapsed, regress.cpu);
    const double added = regress.cpu - base.cpu;
    std::printf("REGRESS adds %.1f ms of processor time (%.1f ms elapsed); groups refused: %d\n", added * 1000.0,
                (regress.elapsed - base.elapsed) * 1000.0, refused);
    std::printf("the REGRESS line itself, timed inside one process: %.1f ms\n", line * 1000.0);
    const bool ok =
        base.cpu >= 0.0 && regress.cpu >= 0.0 && line >= 0.0 && refused == 3 * GROUPS - CASES && closing == 1;
    if (!ok) std::printf("a run failed or did not fit the groups\n");
    return ok && added < 0.050 ? 0 : 1;
}
