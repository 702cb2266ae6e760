// The rows of the speed table, each as whole runs of quor: a generated file
// of 6000 cases in 2400 groups with latitude, longitude and a time of 50
// values is loaded, and the lines of a row are typed after the ones of the
// run it adds to:
//   load and EXIT
//   + DIST GEO                 great-circle distances of 2,878,800 pairs
//   + SINGLE CORR (LAT)        the vector form over the pairs
//   + DO                       sums, sorted pair list, 639 bins, the graph
//                              (the whole session: load, DIST GEO, SINGLE CORR, DO)
//   + TIME, MOVE DO            50 time slices after SINGLE CORR
//   + MULTIPLE CORR            the percentile form of LAT, LON and TIME after load
// and the last one again on a file whose values hardly ever repeat. Each run
// is a process of its own; every row shows the median of several runs of its
// elapsed time, processor time (user and system) and peak resident size, and
// its elapsed time less that of the run it adds to, with the ratio of the two.
// A run counts only when its run log shows the results of its last step.
//
//   bench_field_effect [path/to/quor [runs]]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor); 5 runs a row unless given. Exits with 1 when a run fails
// or does not show its results.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

constexpr int GROUPS = 2400;
constexpr int CASES = 6000;
constexpr int TIMES = 50;

using Check = std::function<bool(const std::string&)>;

struct Row {
    const char* name;
    const char* file;
    std::string typed;
    int before;  // the row this one adds to (an index into the rows), or -1
    Check did_work;
};

bool has(const std::string& log, const std::string& line, int times = 1) { return count_lines(log, line) == times; }

bool no_failure(const std::string& log) {
    return log.find("ERROR #") == std::string::npos && log.find("WARNING #") == std::string::npos &&
           log.find("No valid correlation function observations.") == std::string::npos;
}

bool loaded(const std::string& log) {
    return has(log, " Found latitude variable....") && has(log, " Found longitude variable....") &&
           has(log, " Found time variable....") && has(log, " Program ended relatively normally.");
}

bool geo(const std::string& log) {
    return loaded(log) && has(log, " LAT variable found...") && has(log, " LON variable found...") && no_failure(log);
}

bool single(const std::string& log) {
    return geo(log) && has(log, "     0 out of  2878800 possible pairs had missing values.");
}

bool field_effect(const std::string& log) {
    return single(log) && has(log, " Number of valid pairs for this analysis :   2878800") &&
           log.find(" Unstandardized field effect: ") != std::string::npos;
}

bool slices(const std::string& log) {
    return single(log) && has(log, " Analysis for time :     1.00") && has(log, " Analysis for time :    50.00") &&
           count_lines(log, "  - - - - - - - - - - - - - - - ") == TIMES;
}

// The percentile form writes nothing of its own; the DO after it shows that
// it left a correlation for every pair.
bool multiple(const std::string& log) {
    return loaded(log) && has(log, " Choose slopes to use for correlation function") && no_failure(log);
}

bool multiple_then_do(const std::string& log) {
    return multiple(log) && has(log, " Number of valid pairs for this analysis :   2878800");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path dir = bench_folder("field-");
    write_nested_file(dir / "field.dat", GROUPS, CASES, TIMES);
    write_continuous_file(dir / "spread.dat", GROUPS, CASES, TIMES);

    const std::string load = "field.dat\n\n";
    const std::string spread = "spread.dat\n\n";
    const std::string pairs = "DIST GEO\nSINGLE CORR\nLAT\n";
    const std::string mult = "MULTIPLE CORR\nLAT LON TIME\n";
    const Row rows[] = {
        {"load and EXIT", "field", load + "EXIT\n", -1, loaded},
        {"+ DIST GEO", "field", load + "DIST GEO\nEXIT\n", 0, geo},
        {"+ SINGLE CORR", "field", load + pairs + "EXIT\n", 1, single},
        {"+ DO (whole session)", "field", load + pairs + "DO\n\n\nEXIT\n", 2, field_effect},
        {"+ TIME, MOVE DO 50 slices", "field", load + pairs + "TIME\n\nMOVE DO\n\nEXIT\n", 2, slices},
        {"+ MULTIPLE CORR (pct, 3)", "field", load + mult + "EXIT\n", 0, multiple},
        {"  + DIST GEO, DO (check)", "field", load + mult + "DIST GEO\nDO\n\n\nEXIT\n", 5, multiple_then_do},
        {"load spread values", "spread", spread + "EXIT\n", -1, loaded},
        {"+ MULTIPLE CORR (pct, 3)", "spread", spread + mult + "EXIT\n", 7, multiple},
        {"  + DIST GEO, DO (check)", "spread", spread + mult + "DIST GEO\nDO\n\n\nEXIT\n", 8, multiple_then_do},
    };
    constexpr int NROWS = static_cast<int>(sizeof rows / sizeof rows[0]);
    Medians medians[NROWS];
    int failures = 0;
    std::printf("medians of %d runs; 'added' is the elapsed time less that of the row it adds to\n", runs);
    std::printf("%-27s %9s %9s %9s %9s %7s\n", "row", "elapsed", "cpu", "peak MB", "added", "ratio");
    for (int k = 0; k < NROWS; ++k) {
        const Row& row = rows[k];
        medians[k] = median_runs(quor, dir, row.typed, runs, row.did_work);
        const Medians& m = medians[k];
        if (!m.ok) ++failures;
        std::printf("%-27s %9.3f %9.3f %9.1f", row.name, m.elapsed, m.cpu, m.peak_mb);
        if (row.before >= 0) {
            const Medians& b = medians[row.before];
            std::printf(" %9.3f %7.2f", m.elapsed - b.elapsed, m.elapsed / b.elapsed);
        } else {
            std::printf(" %9s %7s", "", "");
        }
        std::printf("%s\n", m.ok ? "" : "  FAILED or results missing");
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
