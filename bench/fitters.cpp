// The own logistic and Poisson fitters, and the GLM fitter for the same
// models, over the units of a file at capacity: 6000 cases in 2400 units, so
// 1200 units of 2 rows and 1200 of 3, each fitted once per pass as the model
// step fits them. The rows of a unit sit in a block of 350 declared rows and
// 28 columns, as the model step hands them over.
//
//   LOGISTIC  one predictor and the fitter's own constant, start values 1 and
//             0 (the dispatch's least-squares start), 0/1 responses
//   DOPOISS   one predictor and the constant column, counts 0..9
//   DCTGLM    the same designs as logit (3), probit (4), Poisson (0) and
//             negative binomial with theta 1 (1)
//
// Every pass checks each fit's outcome: a unit whose rows admit a finite
// estimate must be fitted; the others (two rows of 0/1 responses always, and
// counts all zero or positive only at one end of the predictor) may be fitted
// or refused, and are counted.
#include "benchmark_main.h"
#include "finite_estimate.h"

#include <algorithm>
#include <random>
#include <vector>

#include "platform/console_window.h"
#include "platform/glm_fitter.h"
#include "platform/io.h"
#include "platform/tone.h"
#include "stats/least_squares.h"
#include "stats/logistic.h"
#include "stats/poisson.h"

namespace {

using namespace quor;

constexpr int kUnits = 2400;
constexpr int kLdx = 350;
constexpr int kLdc = 28;
constexpr double kEps = 0.0010000000474974513;

struct Unit {
    int nobs;
    std::vector<double> x;  // kLdx x kLdc: predictor, constant, response
    std::vector<int> s;     // the response as successes
    bool finite;            // the rows admit a finite estimate
};

std::vector<Unit> units(bool counts) {
    std::mt19937_64 g(counts ? 20240611 : 20240612);
    std::normal_distribution<double> predictor(0.0, 1.0);
    std::uniform_int_distribution<int> binary(0, 1), count(0, 9);
    std::vector<Unit> out(kUnits);
    for (int u = 0; u < kUnits; ++u) {
        Unit& unit = out[static_cast<std::size_t>(u)];
        unit.nobs = u % 2 == 0 ? 2 : 3;
        unit.x.assign(static_cast<std::size_t>(kLdx) * kLdc, 0.0);
        for (int i = 0; i < unit.nobs; ++i) {
            const int y = counts ? count(g) : binary(g);
            unit.x[i] = predictor(g);
            unit.x[kLdx + i] = 1.0;
            unit.x[2 * kLdx + i] = y;
            unit.s.push_back(y);
        }
        const std::vector<double> xs(unit.x.begin(), unit.x.begin() + unit.nobs),
            ys(unit.x.begin() + 2 * kLdx, unit.x.begin() + 2 * kLdx + unit.nobs);
        unit.finite = counts ? quor_bench::counts_have_finite_estimate(xs, ys)
                             : quor_bench::binary_has_finite_estimate(xs, ys);
    }
    return out;
}

// The outcomes of the timed fits.
struct Outcomes {
    long fitted = 0;   // fits that ended fitted
    long refused = 0;  // fits that ended unfitted on a unit that must be fitted
    void note(const Unit& u, bool ok) {
        fitted += ok;
        refused += u.finite && !ok;
    }
};

// Lines the fitters write are kept in memory, as in a session with the log open.
struct Quiet {
    StringConsole console{""};
    CountingTone tone;
    Io io{console, tone};
    std::string log;
    Quiet() { io.open_log(std::make_unique<StringSink>(&log)); }
};

void report(benchmark::State& state, const std::vector<Unit>& all, const Outcomes& o) {
    const long finite = std::count_if(all.begin(), all.end(), [](const Unit& u) { return u.finite; });
    if (finite == 0) state.SkipWithError("no unit of the data has a finite estimate");
    if (o.refused > 0) state.SkipWithError("a unit with a finite estimate was not fitted");
    const double passes = static_cast<double>(state.iterations());
    state.counters["fitted_per_pass"] = static_cast<double>(o.fitted) / passes;
    state.counters["no_finite_estimate"] = static_cast<double>(kUnits - finite);
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * kUnits);
}

void BM_LOGISTIC(benchmark::State& state) {
    const std::vector<Unit> all = units(false);
    Quiet q;
    LSQ lsq;
    const std::vector<int> trials(3, 1);
    Outcomes outcomes;
    for (auto _ : state) {
        for (const Unit& u : all) {
            double start[2] = {1.0, 0.0}, beta[2], se[2];
            LogisticArgs a;
            a.NOBS = u.nobs;
            a.K = 1;
            a.X = MatRef<const double>(u.x.data(), kLdx, kLdc);
            a.S = VecRef<const int>(u.s.data(), u.nobs);
            a.N = VecRef<const int>(trials.data(), u.nobs);
            a.STARTVALS = VecRef<const double>(start, 2);
            a.MAXIT = 30;
            a.EPS = kEps;
            a.LIMIT = 100.0;
            a.CLAMP = true;
            a.BETA = VecRef<double>(beta, 2);
            a.SE_BETA = VecRef<double>(se, 2);
            LOGISTIC(q.io, lsq, a);
            benchmark::DoNotOptimize(beta[1]);
            // A fit that stopped at its iteration limit is used, as the model step uses it.
            outcomes.note(u, !a.IERR && (a.IFAULT <= 0 || a.IFAULT == 8));
        }
    }
    report(state, all, outcomes);
}

void BM_DOPOISS(benchmark::State& state) {
    const std::vector<Unit> all = units(true);
    Quiet q;
    Outcomes outcomes;
    std::vector<double> y(3), b(kLdc + 1), se(kLdc + 1);
    for (auto _ : state) {
        for (const Unit& u : all) {
            for (int i = 0; i < u.nobs; ++i) y[i] = u.x[2 * kLdx + i];
            PoissonArgs a;
            a.NOBS = u.nobs;
            a.NCOL = 2;
            a.X = MatRef<const double>(u.x.data(), kLdx, kLdc);
            a.Y = vec_ref(y);
            a.MAXIT = 30;
            a.EPS = kEps;
            a.BTOVREN = vec_ref(b);
            a.SEB = vec_ref(se);
            DOPOISS(q.io, a);
            benchmark::DoNotOptimize(b[1]);
            outcomes.note(u, !a.IERR);
        }
    }
    report(state, all, outcomes);
}

// The GLM fitter on the same designs: effects predictor and constant, response in column 3.
void time_glm(benchmark::State& state, int model) {
    const std::vector<Unit> all = units(model == 0 || model == 1);
    Outcomes outcomes;
    const int nvef[2] = {1, 1}, indef[2] = {1, 2};
    std::vector<int> iadd(kLdx, 1);
    std::vector<double> coef(kLdc * 4), cov(kLdc * kLdc), xmean(kLdc), casestat(kLdx * 5), gr(kLdc);
    for (auto _ : state) {
        for (const Unit& u : all) {
            GlmArgs a;
            a.X = MatRef<const double>(u.x.data(), kLdx, kLdc);
            a.NOBS = u.nobs;
            a.NCOL = 3;
            a.MODEL = model;
            a.IRT = 3;
            a.IADD = VecRef<const int>(iadd.data(), kLdx);
            a.NEF = 2;
            a.NVEF = VecRef<const int>(nvef, 2);
            a.INDEF = VecRef<const int>(indef, 2);
            a.MAXIT = 30;
            a.EPS = kEps;
            a.COEF = MatRef<double>(coef.data(), kLdc, 4);
            a.COV = MatRef<double>(cov.data(), kLdc, kLdc);
            a.CASE = MatRef<double>(casestat.data(), kLdx, 5);
            a.XMEAN = vec_ref(xmean);
            a.GR = vec_ref(gr);
            const GlmStatus st = DCTGLM(a);
            benchmark::DoNotOptimize(coef[0]);
            outcomes.note(u, st == GlmStatus::ok);
        }
    }
    report(state, all, outcomes);
}

void BM_DCTGLM_logit(benchmark::State& state) { time_glm(state, 3); }
void BM_DCTGLM_probit(benchmark::State& state) { time_glm(state, 4); }
void BM_DCTGLM_poisson(benchmark::State& state) { time_glm(state, 0); }
void BM_DCTGLM_negative_binomial(benchmark::State& state) { time_glm(state, 1); }

}  // namespace

BENCHMARK(BM_LOGISTIC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DOPOISS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DCTGLM_logit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DCTGLM_probit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DCTGLM_poisson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DCTGLM_negative_binomial)->Unit(benchmark::kMillisecond);
QUOR_BENCHMARK_MAIN()
