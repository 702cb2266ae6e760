// Time of the distance and correlation steps at capacity: an in-process
// scripted session on a generated file of 6000 cases in 2400 groups with
// LAT, LON and POS (group-level variables), timed line by line:
//   DIST GEO                 great-circle distances of 2,878,800 pairs
//   SINGLE CORR  (POS)       one group-level variable
//   MULTIPLE CORR (LAT LON POS) the percentile form, three variables
// and a second session on 2400 cases with a single group id:
//   SOCIAL DIST  (AGE EDU INCOME) social distances laid out over the cases
//
//   bench_dist_corr [limit-seconds]
//
// Each line's time runs from the read of the command line to the read of the
// next one. Prints one line per command; exits with 1 when one takes longer
// than the limit (2 seconds unless given) or the run does not reach its end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "in_process.h"

namespace fs = std::filesystem;
using quor_bench::run_in_process;
using quor_bench::TimedConsole;

namespace {

void write_nested_file(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  4\r\nTown Lat Lon Pos Income\r\n";
    int written = 0;
    for (int g = 1; g <= 2400; ++g) {
        const int in_group = g <= 1200 ? 3 : 2;  // 6000 cases
        const double lat = 25.0 + (g % 97) * 0.23 + (g % 7) * 0.011;
        const double lon = -124.0 + (g % 89) * 0.61 + (g % 11) * 0.007;
        const double pos = (g * 37 % 101) * 0.25;
        for (int k = 0; k < in_group; ++k, ++written)
            out << g << ' ' << lat << ' ' << lon << ' ' << pos << ' ' << (20 + (written * 37) % 61) << "\r\n";
    }
}

void write_social_file(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  3\r\nClub Age Edu Income\r\n";
    for (int i = 1; i <= 2400; ++i)
        out << 7 << ' ' << (18 + i % 60) << ' ' << (i % 5) << ' ' << (10 + (i * 13) % 40) << "\r\n";
}

struct Timed {
    const char* label;
    std::size_t from;  // script line of the command
    std::size_t to;    // script line of the next command
    const char* shows;  // a line the window shows when the command did its work
};

bool run_session(const fs::path& dir, const std::vector<std::string>& script, const std::vector<Timed>& timed,
                 double limit) {
    TimedConsole console(script);
    run_in_process(dir, console);
    // The run reached its EXIT.
    bool ok = console.reads() == script.size() && console.shows(" Bye!");
    // A name that does not match is asked again and leaves a step undone.
    if (console.shows("No match found") || console.shows(" ERROR #")) {
        std::printf("  a step failed\n");
        ok = false;
    }
    for (const Timed& t : timed) {
        if (t.to >= console.reads()) {
            std::printf("%-34s %9s\n", t.label, "not run");
            ok = false;
            continue;
        }
        const double s = std::chrono::duration<double>(console.read_at(t.to) - console.read_at(t.from)).count();
        const bool within = s < limit;
        const bool done = console.shows(t.shows);
        ok = ok && within && done;
        std::printf("%-34s %9.3f s %s\n", t.label, s, !done ? "DID NOT SHOW ITS RESULT" : within ? "within" : "OVER");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const double limit = argc > 1 ? std::atof(argv[1]) : 2.0;
    const fs::path dir = fs::temp_directory_path() / ("quor-bench-dist-" + std::to_string(getpid()));
    fs::create_directories(dir);
    write_nested_file(dir / "towns.dat");
    write_social_file(dir / "club.dat");

    bool ok = true;
    std::printf("6000 cases in 2400 groups\n");
    ok = run_session(dir,
                     {"towns.dat", "", "DIST GEO", "SINGLE CORR", "POS", "MULTIPLE CORR", "LAT LON POS", "EXIT"},
                     {{"  load", 1, 2, " Found longitude variable...."},
                      {"  DIST GEO", 2, 3, " LON variable found..."},
                      {"  SINGLE CORR (POS)", 3, 5, "     0 out of  2878800 possible pairs had missing values."},
                      {"  MULTIPLE CORR (LAT LON POS)", 5, 7, " Choose slopes to use for correlation function"}},
                     limit) &&
         ok;
    std::printf("2400 cases, one group id\n");
    ok = run_session(dir, {"club.dat", "", "SOCIAL DIST", "AGE EDU INCOME", "EXIT"},
                     {{"  SOCIAL DIST (AGE EDU INCOME)", 2, 4, " Choose variables to use for distance function"}}, limit) &&
         ok;
    fs::remove_all(dir);
    return ok ? 0 : 1;
}
