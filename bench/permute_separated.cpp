// Time of the permutation test where nearly every fit meets data without a
// finite estimate, so that the decision on the directions of recession runs
// for it: a generated file of 6000 cases in 2400 groups (1200 of three
// cases, 1200 of two) with a 0/1 response Y, a count C (0 three times in six)
// and two predictors. PERMUTE fits Y by the own logistic fitter (L) and C by
// the own Poisson fitter (S), on X1 alone and on X1 and X2, over 1000
// permutations; in a group of two or three cases most fits are separated in
// the data and in every permutation. The predictors are continuous in one
// file and small integers with ties (Hours and Effort of the model
// benchmarks) in the other. Each run is a process of its own; the runs take
// turns, five times, and the best of each is taken; the run that only loads
// the file gives the base.
//
//   bench_permute_separated [path/to/quor]
//
// Without an argument the quor binary is looked for beside the build's bench
// folder (../quor). Prints each PERMUTE's elapsed and processor time less
// the base. Exits with 1 when a run fails, its log does not hold the
// p-value lines, or a PERMUTE takes 1 s or more.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quor_process.h"

namespace fs = std::filesystem;
using namespace quor_bench;

namespace {

// INTEGERS: X1 = 1, 2, 3 and X2 = g % 5 + 0, 1, 3 down a group (as Hours and
// Effort); else both drawn from [-3, 3] to six decimals.
void write_file(const fs::path& path, bool integers) {
    std::ofstream out(path, std::ios::binary);
    out << "$NVAR:  4\r\nGroup X1 X2 Y C\r\n";
    unsigned state = 20240611u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    };
    const int counts[6] = {0, 0, 0, 1, 2, 5};
    char line[128];
    for (int g = 1; g <= MODEL_GROUPS; ++g) {
        const int in_group = g <= MODEL_CASES - 2 * MODEL_GROUPS ? 3 : 2;
        for (int k = 0; k < in_group; ++k) {
            const double u1 = (static_cast<double>(next() % 6000001) - 3000000.0) / 1e6;
            const double u2 = (static_cast<double>(next() % 6000001) - 3000000.0) / 1e6;
            const int y = static_cast<int>(next() % 2), c = counts[next() % 6];
            if (integers)
                std::snprintf(line, sizeof line, "%d %d %d %d %d\r\n", g, k + 1, g % 5 + k * (k + 1) / 2, y, c);
            else
                std::snprintf(line, sizeof line, "%d %.6f %.6f %d %d\r\n", g, u1, u2, y, c);
            out << line;
        }
    }
}

// The lines of TEXT that hold PART.
int count_lines_with(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

struct Script {
    const char* name;
    std::string file, model, response, predictors;
    int p_lines;  // one for each predictor and the constant
};

}  // namespace

int main(int argc, char** argv) {
    const fs::path quor = existing_quor_program(argc, argv);
    if (quor.empty()) return 1;
    const fs::path dir = bench_folder("permute-separated-");
    write_file(dir / "continuous.dat", false);
    write_file(dir / "integers.dat", true);
    const std::vector<Script> scripts = {
        {"L on X1", "continuous.dat", "L", "Y", "X1", 2},
        {"L on X1 X2", "continuous.dat", "L", "Y", "X1 X2", 3},
        {"S on X1", "continuous.dat", "S", "C", "X1", 2},
        {"S on X1 X2", "continuous.dat", "S", "C", "X1 X2", 3},
        {"L on X1, integers", "integers.dat", "L", "Y", "X1", 2},
        {"L on X1 X2, integers", "integers.dat", "L", "Y", "X1 X2", 3},
        {"S on X1, integers", "integers.dat", "S", "C", "X1", 2},
        {"S on X1 X2, integers", "integers.dat", "S", "C", "X1 X2", 3},
    };
    BestRun base[2];
    std::vector<BestRun> best(scripts.size());
    bool ok = true;
    for (int k = 0; k < 5; ++k) {
        for (int f = 0; f < 2; ++f)
            keep_best(base[f], run_quor(quor, dir, std::string(f == 0 ? "continuous.dat" : "integers.dat") + "\n\nEXIT\n"));
        for (std::size_t s = 0; s < scripts.size(); ++s) {
            const Script& c = scripts[s];
            const ProcessRun r = run_quor_logged(
                quor, dir, c.file + "\n\nPERMUTE\n" + c.model + "\n" + c.response + "\n" + c.predictors + "\n\nEXIT\n");
            keep_best(best[s], r);
            if (!r.ok || count_lines_with(r.log, " P-value for ") != c.p_lines) ok = false;
        }
    }
    fs::remove_all(dir);

    std::printf("%-22s %9s %9s\n", "PERMUTE (1000)", "elapsed", "cpu");
    bool fast = true;
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        const BestRun& b = base[scripts[s].file == "continuous.dat" ? 0 : 1];
        const double elapsed = best[s].elapsed - b.elapsed, cpu = best[s].cpu - b.cpu;
        std::printf("%-22s %9.3f %9.3f\n", scripts[s].name, elapsed, cpu);
        if (best[s].elapsed < 0.0 || !(elapsed < 1.0)) fast = false;
    }
    std::printf("loading alone: %.3f s and %.3f s elapsed\n", base[0].elapsed, base[1].elapsed);
    if (!ok) std::printf("a run failed or did not finish the test\n");
    return ok && fast ? 0 : 1;
}
