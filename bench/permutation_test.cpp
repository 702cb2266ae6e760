// Time of the permutation test in a whole run of quor: a generated file of
// 6000 cases in 2400 groups (1200 of three cases, 1200 of two) is loaded,
// then PERMUTE fits Score on Hours and Effort by least squares in every group
// and repeats the fits over 1000 permutations of the cases. The run that only
// loads the file and ends gives the base. Each run is a process of its own;
// the two take turns, five times, and the best of each is taken.
//
//   bench_permutation_test [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints both runs and the difference, and the PERMUTE line
// timed inside this process on one thread and on the machine's threads.
// Exits with 1 when a run fails, its log does not hold the three p-value
// lines, or the line takes 2 s or more.
#include <cstdio>
#include <string>

#include "in_process.h"
#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {


// The PERMUTE line inside this process on THREADS threads (0: the
// machine's): seconds from its read to the read of the Enter that ends its
// histograms. Negative when the run did not get there.
double permute_line_in_process(const fs::path& dir, int threads) {
    TimedConsole console({"model.dat", "", "PERMUTE", "R", "Score", "Hours Effort", "", "EXIT"});
    run_in_process(dir, console, threads);
    if (!console.shows(" P-value for ")) return -1.0;
    return console.seconds(2, 6);
}

double best_in_process(const fs::path& dir, int threads) {
    double best = -1.0;
    for (int k = 0; k < 3; ++k) {
        const double t = permute_line_in_process(dir, threads);
        if (t >= 0.0 && (best < 0.0 || t < best)) best = t;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const fs::path dir = bench_folder("permute-");
    write_model_file(dir / "model.dat");
    const std::string load = "model.dat\n\n";
    BestRun base, permute;
    int p_lines = 0;
    for (int k = 0; k < 5; ++k) {
        remove_logs(dir);
        keep_best(base, run_quor(quor, dir, load + "EXIT\n"));
        remove_logs(dir);
        keep_best(permute, run_quor(quor, dir, load + "PERMUTE\nR\nScore\nHours Effort\n\nEXIT\n"));
        // The work was done: a p-value for Hours, Effort and the constant.
        p_lines = log_lines_with(dir, " P-value for ");
    }
    remove_logs(dir);
    const double one = best_in_process(dir, 1);
    const double many = best_in_process(dir, 0);
    remove_logs(dir);
    fs::remove_all(dir);

    std::printf("%-10s %9s %9s\n", "run", "elapsed", "cpu");
    std::printf("%-10s %9.3f %9.3f\n", "load", base.elapsed, base.cpu);
    std::printf("%-10s %9.3f %9.3f\n", "+ PERMUTE", permute.elapsed, permute.cpu);
    const double added = permute.elapsed - base.elapsed;
    std::printf("PERMUTE (1000 permutations) adds %.3f s elapsed, %.3f s of processor time; p-value lines: %d\n",
                added, permute.cpu - base.cpu, p_lines);
    std::printf("the PERMUTE line inside one process: %.3f s on one thread, %.3f s on the machine's threads\n", one,
                many);
    const bool ok = base.elapsed >= 0.0 && permute.elapsed >= 0.0 && p_lines == 3 && one >= 0.0 && many >= 0.0;
    if (!ok) std::printf("a run failed or did not finish the test\n");
    return ok && added < 2.0 ? 0 : 1;
}
