// The decision on the directions of recession (RecessionCheck) alone:
//
//   BM_SmallUnits   the units of a capacity-sized file, 2400 of 2 and 3 rows,
//                   as the permutation test hands them over, one or two
//                   continuous predictors and the constant, 0/1 responses or
//                   counts (0 three times in six); per pass every unit is
//                   decided, and with one predictor each decision is checked
//                   against the rule of finite_estimate.h.
//   BM_LargeUnit    one unit of 6000 rows, 24 predictors and the constant, near
//                   the edge: rows on a hyperplane h'x = 0, the 1s (or the
//                   positive counts) on it and on one side, the 0s on the
//                   other, and one 0 on it (o: separated), moved 2^-30 into
//                   the 1s' hull (i: finite); counts with a 0 below the plane
//                   (c: separated) or above it (C: finite). The floating-point
//                   programme's basis is checked in integers here; each
//                   decision is checked.
#include "benchmark_main.h"
#include "finite_estimate.h"

#include <cstdint>
#include <random>
#include <vector>

#include "platform/finite_estimate.h"

namespace {

using namespace quor;
using V = std::vector<double>;

struct Unit {
    V x;  // rows of P values
    std::vector<ResponseAt> at;
    int p = 0;
    bool check = false, finite = false;
};

bool decide(const Unit& u) {
    RecessionCheck c;
    c.start(u.p, static_cast<int>(u.at.size()));
    for (std::size_t i = 0; i < u.at.size(); ++i)
        c.add(u.at[i], [&](int j) { return u.x[i * static_cast<std::size_t>(u.p) + static_cast<std::size_t>(j - 1)]; });
    return c.diverges();
}

std::vector<Unit> small_units(bool counts, int predictors) {
    std::mt19937_64 g(counts ? 7 : 8);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    const double count_values[6] = {0, 0, 0, 1, 2, 5};
    std::vector<Unit> units(2400);
    for (std::size_t n = 0; n < units.size(); ++n) {
        Unit& u = units[n];
        u.p = predictors + 1;
        V xs, ys;
        for (int i = 0; i < (n % 2 == 0 ? 3 : 2); ++i) {
            for (int j = 0; j < predictors; ++j) u.x.push_back(value(g));
            u.x.push_back(1.0);
            const double y = counts ? count_values[g() % 6] : static_cast<double>(g() % 2);
            u.at.push_back(counts ? count_response(y) : binomial_response(y, 1.0));
            xs.push_back(u.x[u.x.size() - static_cast<std::size_t>(u.p)]);
            ys.push_back(y);
        }
        u.check = predictors == 1;
        u.finite = counts ? quor_bench::counts_have_finite_estimate(xs, ys) : quor_bench::binary_has_finite_estimate(xs, ys);
    }
    return units;
}

void BM_SmallUnits(benchmark::State& state) {
    const bool counts = state.range(0) != 0;
    const std::vector<Unit> units = small_units(counts, static_cast<int>(state.range(1)));
    long wrong = 0, separated = 0;
    for (auto _ : state) {
        for (const Unit& u : units) {
            const bool d = decide(u);
            separated += d;
            wrong += u.check && d == u.finite;
        }
    }
    if (wrong > 0) state.SkipWithError("a decision differs from the rule");
    state.counters["separated_per_pass"] = static_cast<double>(separated) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * static_cast<long>(units.size()));
}

// Rows of Q predictors (multiples of 1/4 in [-4, 4]) and the constant about
// the hyperplane h'x = 0, as BM_LargeUnit describes.
Unit large_unit(int N, int Q, char kind) {
    std::mt19937_64 g(11);
    auto quarter = [&] { return static_cast<double>(static_cast<int>(g() % 33) - 16) / 4.0; };
    const double steps[4] = {-2, -1, 1, 2};
    V h(static_cast<std::size_t>(Q));
    for (double& v : h) v = steps[g() % 4];
    auto side = [&](const V& x) {
        double s = 0.0;
        for (int j = 0; j < Q; ++j) s += h[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)];
        return s;
    };
    const bool counts = kind == 'c' || kind == 'C';
    Unit u;
    u.p = Q + 1;
    u.check = true;
    u.finite = kind == 'i' || kind == 'C';
    auto add = [&](ResponseAt at, const V& x) {
        u.x.insert(u.x.end(), x.begin(), x.end());
        u.x.push_back(1.0);
        u.at.push_back(at);
    };
    std::vector<V> face;
    while (static_cast<int>(face.size()) < Q) {
        V x(static_cast<std::size_t>(Q));
        for (double& v : x) v = quarter();
        x[0] = 0.0;
        x[0] = -side(x) / h[0];  // a multiple of 1/8: exact
        face.push_back(x);
        add(counts ? ResponseAt::inside : ResponseAt::high_end, x);
    }
    while (static_cast<int>(u.at.size()) < N - 1) {
        V x(static_cast<std::size_t>(Q));
        for (double& v : x) v = quarter();
        const double s = side(x);
        if (s < 0.0)
            add(ResponseAt::low_end, x);
        else if (s > 0.0 && !counts)
            add(ResponseAt::high_end, x);
    }
    V special(static_cast<std::size_t>(Q));
    for (std::size_t j = 0; j < special.size(); ++j) {
        double centre = 0.0;
        for (const V& f : face) centre += f[j];
        special[j] = kind == 'o'   ? (face[0][j] + face[1][j]) / 2.0
                     : kind == 'i' ? centre / Q + 0x1p-30 * h[j]
                     : kind == 'c' ? face[0][j] - h[j]
                                   : face[0][j] + h[j];
    }
    add(ResponseAt::low_end, special);
    return u;
}

void BM_LargeUnit(benchmark::State& state) {
    const char kinds[4] = {'o', 'i', 'c', 'C'};
    const Unit u = large_unit(6000, 24, kinds[state.range(0)]);
    long wrong = 0;
    for (auto _ : state) wrong += decide(u) == u.finite;
    if (wrong > 0) state.SkipWithError("a decision differs from the construction");
}

}  // namespace

BENCHMARK(BM_SmallUnits)->ArgsProduct({{0, 1}, {1, 2}})->ArgNames({"counts", "predictors"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeUnit)->DenseRange(0, 3)->ArgName("o_i_c_C")->Unit(benchmark::kMillisecond);
QUOR_BENCHMARK_MAIN()
