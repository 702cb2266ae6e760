// What one permutation of the permutation test costs the model step's side:
// the design rows rebuilt from the case data (MAKEXY and the unit buckets)
// and a quiet fitting pass over 2400 units of 6000 cases (1200 groups of
// three cases, 1200 of two), least squares of one variable on two. The test
// repeats both up to 1000 times.
// Each run checks that every group of three cases was fitted and the others
// counted as not fitted.
#include "benchmark_main.h"

#include "machine.h"

#include "platform/posix_file_system.h"
#include "pipeline/model_fits.h"

namespace {

constexpr int kGroups = 2400;
constexpr int kCases = 6000;

using Machine = quor_bench::Machine<quor::PosixFileSystem>;

// The cases of the groups, Score on Hours and Effort chosen.
void load(quor::Session& s) {
    quor::Run& r = s.run;
    r.per_file_reset();
    r.data.NVARS = 3;
    int i = 0;
    for (int g = 1; g <= kGroups; ++g) {
        const int in_group = g <= kCases - 2 * kGroups ? 3 : 2;
        for (int k = 0; k < in_group; ++k) {
            ++i;
            r.data.GPID(i) = g;
            r.data.VARS(1, i) = k + 1;
            r.data.VARS(2, i) = g % 5 + k * (k + 1) / 2;
            r.data.VARS(3, i) = 2.0 + 0.5 * (k + 1) + 0.3 * r.data.VARS(2, i) + ((g * 7 + k * 3) % 11 - 5) * 0.01;
        }
    }
    r.data.NCASES = i;
    s.finish_load();
    quor::ModelState& m = r.model;
    m.CHOICE.MODEL = 6;
    m.IDV = 3;
    for (int c = 1; c <= r.data.NCASES; ++c) m.DV(c) = r.data.VARS(3, c);
    m.IVDO(1) = m.IVDO(2) = true;
    m.NPICK = 2;
}

// Builds the design rows from the cases on every iteration when REBUILD,
// else once, and refits the units quietly.
void refits(benchmark::State& state, bool rebuild) {
    Machine machine;
    quor::Session& s = machine.session;
    s.startup();
    load(s);
    quor::ModelDesign d;
    if (quor::allocate_design(s.run, d) != quor::ALLOC_OK) state.SkipWithError("no design");
    quor::Mat<double> BPERM(quor::MAXDESIGNCOLS, quor::MAXUNITS);
    int unfitted = 0;
    for (int built = 0; auto _ : state) {
        if (rebuild || built++ == 0) {
            bool ierr = false;
            quor::build_design(s, s.run.data.VARS, quor::MAXVARS_RUN, false, d, ierr);
            if (ierr) state.SkipWithError("design not built");
        }
        BPERM.fill(-99.0);
        unfitted = quor::fitting_pass(s, d, BPERM, quor::FitReport::quiet, 1);
        benchmark::DoNotOptimize(BPERM.data());
    }
    if (unfitted != 3 * kGroups - kCases) state.SkipWithError("the groups of three were not all fitted");
    state.counters["units_not_fitted"] = unfitted;
}

void BM_DesignAndQuietPass(benchmark::State& state) { refits(state, true); }
// The quiet pass alone, on design rows built once.
void BM_QuietPass(benchmark::State& state) { refits(state, false); }

BENCHMARK(BM_DesignAndQuietPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuietPass)->Unit(benchmark::kMillisecond);

}  // namespace

QUOR_BENCHMARK_MAIN()
