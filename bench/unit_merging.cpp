// Unit merging at capacity, as whole runs of quor: a generated file of 6000
// cases in 2400 groups on a grid of 60 x 40 places a tenth of a degree apart
// (1200 groups of three cases, which fit Y on X1 and X2 by least squares, and
// 1200 of two, which cannot), DIST GEO and then AUTO COLLAPSE REGRESS: the
// groups of two cases merge with their nearest unfitted neighbours, five a
// pass, until every unit fits. The run with REGRESS alone gives the base.
// Each run is a process of its own; the two take turns, five times, and the
// best of each is taken, by elapsed and by processor time.
//
//   bench_unit_merging [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints both runs, what merging adds and what a pass takes
// on average; exits with 1 when a run fails, when its log does not show every
// merge, pass and saved copy, or when the merging run takes more than a
// second.
#include <cstdio>
#include <fstream>
#include <string>

#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

constexpr int GROUPS = 2400;
constexpr int MERGES = 600;  // every group of two cases joins one other
constexpr int PASSES = 120;  // five merges a pass

// Groups g = 1..2400 at latitude 35 + 0.1 ((g - 1) mod 60) and longitude
// -90 + 0.1 floor((g - 1) / 60); the odd ones have three cases, the even ones
// two. X2 differs by the group, so that two groups of two cases merged fit.
void write_merging_file(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  5\r\nGroup Lat Lon Y X1 X2\r\n";
    char line[96];
    for (int g = 1; g <= GROUPS; ++g) {
        const int cases = g % 2 == 0 ? 2 : 3;
        const double lat = 35.0 + 0.1 * ((g - 1) % 60), lon = -90.0 + 0.1 * ((g - 1) / 60);
        for (int k = 0; k < cases; ++k) {
            const int x1 = k + 1, x2 = (g * 7) % 11 + k * (k + 1) / 2;
            const double y = 2.0 + 0.5 * x1 + 0.3 * x2 + ((g * 7 + k * 3) % 11 - 5) * 0.01;
            std::snprintf(line, sizeof line, "%d %.1f %.1f %.2f %d %d\r\n", g, lat, lon, y, x1, x2);
            out << line;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const fs::path dir = bench_folder("merging-");
    write_merging_file(dir / "grid.dat");
    const std::string load = "grid.dat\n\nDIST GEO\n";
    const std::string fit = "R\nY\nX1 X2\nEXIT\n";
    BestRun base, merging;
    bool did_work = true;
    for (int k = 0; k < 5; ++k) {
        remove_logs(dir);
        keep_best(base, run_quor(quor, dir, load + "REGRESS\n" + fit));
        const ProcessRun r = run_quor_logged(quor, dir, load + "AUTO COLLAPSE REGRESS\n" + fit);
        keep_best(merging, r);
        // The work was done: the copies saved, every merge and pass made, and
        // every unit fitted at the end.
        did_work = did_work && r.ok && count_lines(r.log, " Case data before merging saved in Mgrid.dat") == 1 &&
                   count_lines(r.log, " In pass number  1 QUOR made   5 collapsings. ") == 1 &&
                   count_lines(r.log, " Beginning pass number " + std::to_string(PASSES)) == 1 &&
                   count_lines(r.log, " Beginning pass number " + std::to_string(PASSES + 1)) == 0 &&
                   count_lines(r.log, " For   0 groups, the model could not be fit.") == 1 &&
                   count_lines(r.log, " So   0 out of 1800 groups led to unidentified models in main analyses.") == 1;
        int merges = 0;
        for (std::size_t at = r.log.find(" has been aggregated with group "); at != std::string::npos;
             at = r.log.find(" has been aggregated with group ", at + 1))
            ++merges;
        did_work = did_work && merges == MERGES && fs::exists(dir / "Agrid.dat");
    }
    remove_logs(dir);
    fs::remove_all(dir);
    std::printf("%-22s %9s %9s\n", "run", "elapsed", "cpu");
    std::printf("%-22s %9.3f %9.3f\n", "DIST GEO, REGRESS", base.elapsed, base.cpu);
    std::printf("%-22s %9.3f %9.3f\n", "... AUTO COLLAPSE", merging.elapsed, merging.cpu);
    const double added = merging.elapsed - base.elapsed;
    std::printf("merging adds %.0f ms elapsed (%.0f ms of processor time): %d merges in %d passes, %.2f ms a pass\n",
                added * 1000.0, (merging.cpu - base.cpu) * 1000.0, MERGES, PASSES, added * 1000.0 / PASSES);
    const bool ok = base.elapsed >= 0.0 && merging.elapsed >= 0.0 && did_work;
    if (!ok) std::printf("a run failed or did not merge the groups\n");
    return ok && merging.elapsed <= 1.0 ? 0 : 1;
}
