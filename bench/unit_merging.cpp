// One merging pass over 2400 units of two cases each, none of them fitted,
// spread over a grid of places with geographic distances: the two saves of
// the first pass (to files kept in memory), the list of every pair of units
// (2,878,800) sorted by distance, the scan up to the radius, the compaction of
// every unit array and pair matrix, and the fresh distances of the merged
// units. Each iteration starts from the same units; setting them up is not
// timed. Each run checks that five pairs were merged.
#include "benchmark_main.h"

#include "machine.h"

#include "console/text.h"
#include "platform/memory_file_system.h"
#include "pipeline/analysis_steps.h"
#include "pipeline/unit_merging.h"

namespace {

constexpr int kUnits = 2400;

using Machine = quor_bench::Machine<quor::MemoryFileSystem>;

// The units on a grid of 60 x 40 places a tenth of a degree apart, their
// distances computed, every unit unfitted, and a COLLAPSE NOW line.
bool setup(quor::Session& s) {
    quor::Run& r = s.run;
    r.per_file_reset();
    r.data.NVARS = 3;
    r.data.VARNAME[0] = quor::fixed_text("Lat", quor::NAME_LEN);
    r.data.VARNAME[1] = quor::fixed_text("Lon", quor::NAME_LEN);
    r.data.VARNAME[2] = quor::fixed_text("Score", quor::NAME_LEN);
    r.data.CAPSNAME = r.data.VARNAME;
    int i = 0;
    for (int g = 1; g <= kUnits; ++g)
        for (int k = 0; k < 2; ++k) {
            ++i;
            r.data.GPID(i) = g;
            r.data.VARS(1, i) = 35.0 + 0.1 * ((g - 1) % 60);
            r.data.VARS(2, i) = -90.0 + 0.1 * ((g - 1) / 60);
            r.data.VARS(3, i) = k;
        }
    r.data.NCASES = i;
    r.data.FILENAME = "grid.dat";
    if (!s.finish_load()) return false;
    r.file.GEOSEL = true;
    if (quor::distance_step(s) != quor::StepResult::ok) return false;
    r.file.HAVEDIST = r.file.REGRESULTS = true;
    r.file.DOGROUP2.fill(false);
    r.model.DOGROUP3.fill(true);
    r.model.UNID[0] = kUnits;
    r.settings.COLLAPSE = true;
    r.line.NOWREQ = true;
    r.model.PASSNO = 0;
    return true;
}

void BM_MergingPass(benchmark::State& state) {
    Machine machine;
    quor::Session& s = machine.session;
    s.startup();
    for (auto _ : state) {
        state.PauseTiming();
        if (!setup(s)) state.SkipWithError("units not set up");
        state.ResumeTiming();
        quor::merge_units(s, nullptr);
        benchmark::DoNotOptimize(s.run.data.NUNITS);
    }
    if (s.run.data.NUNITS != kUnits - 5) state.SkipWithError("five pairs were not merged");
    state.counters["units_after"] = s.run.data.NUNITS;
}

BENCHMARK(BM_MergingPass)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

QUOR_BENCHMARK_MAIN()
