// One fitting pass over the units of a capacity-sized file: 6000 cases in
// 2400 units of 2 and 3 rows, one predictor and the constant. Each unit's
// rows are copied into the 350 x 28 unit block, as the model step does, and
// fitted by ALL_MODS:
//   least squares (model 6), the own logistic fitter (3), the own Poisson
//   fitter (13).
// Every pass checks each fit's outcome: a unit whose rows admit a finite
// estimate must be fitted (by least squares every unit); the others may be
// fitted or refused. Each run reports the units fitted and the coefficients'
// sum.
#include "benchmark_main.h"
#include "finite_estimate.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/tone.h"
#include "stats/fitting_dispatch.h"

namespace {

constexpr int kUnits = 2400;
constexpr int LDX = 350;
constexpr int LDC = 28;

struct UnitRows {
    std::vector<double> x, y;
    bool must_fit = true;  // the rows admit a finite estimate the fitter gives
};

// Units alternately of 2 and 3 rows; responses for least squares, 0/1
// responses with both values in every unit, and counts.
std::vector<UnitRows> make_units(int model) {
    std::mt19937_64 g(20240611);
    std::uniform_real_distribution<double> u(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 0.5);
    std::vector<UnitRows> units(kUnits);
    for (int k = 0; k < kUnits; ++k) {
        const int n = k % 2 == 0 ? 2 : 3;
        UnitRows& r = units[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i) {
            double x = u(g);
            r.x.push_back(x);
            if (model == 6) r.y.push_back(1.0 + 0.5 * x + noise(g));
            if (model == 3) r.y.push_back(i == 0 ? 0.0 : i == 1 ? 1.0 : (x > 5.0 ? 1.0 : 0.0));
            if (model == 13) r.y.push_back(std::floor(std::exp(0.1 * x + noise(g))));
        }
        if (model == 3) r.must_fit = quor_bench::binary_has_finite_estimate(r.x, r.y);
        if (model == 13) r.must_fit = quor_bench::counts_have_finite_estimate(r.x, r.y);
    }
    return units;
}

void fitting_pass(benchmark::State& state, int model) {
    const std::vector<UnitRows> units = make_units(model);
    quor::StringConsole console;
    quor::SilentTone tone;
    quor::Io io(console, tone);
    quor::StartValueGenerator starts(1);
    quor::FitWorkspace work(starts);
    std::vector<double> xunit(LDX * LDC, 0.0), yunit(LDX, 0.0), b(LDC), resid(LDX);
    std::vector<int> nvef(LDC), indef(LDC);
    const long must_fit = std::count_if(units.begin(), units.end(), [](const UnitRows& r) { return r.must_fit; });
    int fitted = 0;
    long refused = 0;
    double sum = 0.0;
    for (auto _ : state) {
        fitted = 0;
        sum = 0.0;
        for (const UnitRows& r : units) {
            const int n = static_cast<int>(r.y.size());
            // The unit block: the predictor, then the constant (least squares,
            // Poisson) or the response (the own logistic fit).
            for (int i = 0; i < n; ++i) {
                xunit[static_cast<std::size_t>(i)] = r.x[static_cast<std::size_t>(i)];
                xunit[static_cast<std::size_t>(LDX + i)] = model == 3 ? r.y[static_cast<std::size_t>(i)] : 1.0;
                yunit[static_cast<std::size_t>(i)] = r.y[static_cast<std::size_t>(i)];
            }
            // As the model step fits a unit: the own logistic fitter after a
            // least-squares start, no lines shown.
            quor::AllModsArgs a;
            a.X = quor::MatRef<const double>(xunit.data(), LDX, LDC);
            a.Y = quor::VecRef<const double>(yunit.data(), LDX);
            a.NOBS = n;
            a.NCOL = 2;
            a.MODEL = model;
            a.OWNLOGIT = true;
            a.STARTMETHOD = 1;
            a.LIMIT = 100.0;
            a.MAXIT = 30;
            a.VERBOSE = true;
            a.TELL = false;
            a.B = quor::vec_ref(b);
            a.NVEF = quor::vec_ref(nvef);
            a.INDEF = quor::vec_ref(indef);
            a.RESID = quor::vec_ref(resid);
            quor::ALL_MODS(io, work, a);
            if (a.IERR) {
                refused += r.must_fit;
                continue;
            }
            ++fitted;
            sum += b[0] + b[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    if (must_fit == 0) state.SkipWithError("no unit of the data has a finite estimate");
    if (refused > 0) state.SkipWithError("a unit with a finite estimate was not fitted");
    state.counters["units_fitted"] = fitted;
    state.counters["units_to_fit"] = static_cast<double>(must_fit);
    state.counters["coefficient_sum"] = sum;
}

void BM_LeastSquares(benchmark::State& state) { fitting_pass(state, 6); }
void BM_OwnLogistic(benchmark::State& state) { fitting_pass(state, 3); }
void BM_OwnPoisson(benchmark::State& state) { fitting_pass(state, 13); }

BENCHMARK(BM_LeastSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnLogistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnPoisson)->Unit(benchmark::kMillisecond);

}  // namespace

QUOR_BENCHMARK_MAIN()
