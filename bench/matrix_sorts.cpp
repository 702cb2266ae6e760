// The one-key sorts on lists as long as the largest pair lists: every pair of
// 2400 units, 2,878,800 records, with keys full of ties.
//
//   REALSORT2  (correlation, distance) pairs on the distance, as the
//              field-effect step sorts them: distances drawn from a few
//              thousand values, so most keys occur hundreds of times.
//   REALSORT2 on distinct distances, for comparison.
//   THREESORT  (unit i, unit j, distance) triples on the distance, as unit
//              merging sorts them, with the same kind of keys.
// Each iteration sorts a fresh copy of the same list; copying is not timed.
#include "benchmark_main.h"

#include <cmath>
#include <random>
#include <vector>

#include "matrix/sorts.h"

namespace {

constexpr int kUnits = 2400;
constexpr int kRecords = kUnits * (kUnits - 1) / 2;  // 2,878,800

// 3001 different distances up to about 1500 miles, each with every bit of
// its mantissa in use, so most keys occur about 960 times.
double tied_distance(std::mt19937_64& g) {
    std::uniform_int_distribution<int> d(0, 3000);
    return std::sqrt(static_cast<double>(d(g))) * 27.38612787525831;
}

std::vector<double> pair_list() {
    std::mt19937_64 g(20240601);
    std::uniform_real_distribution<double> corr(-1.0, 1.0);
    std::vector<double> v(2 * static_cast<std::size_t>(kRecords));
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRecords); ++k) {
        v[2 * k] = corr(g);
        v[2 * k + 1] = tied_distance(g);
    }
    return v;
}

std::vector<double> triple_list() {
    std::mt19937_64 g(20240602);
    std::vector<double> v;
    v.reserve(3 * static_cast<std::size_t>(kRecords));
    for (int i = 1; i <= kUnits; ++i)
        for (int j = i + 1; j <= kUnits; ++j) {
            v.push_back(i);
            v.push_back(j);
            v.push_back(tied_distance(g));
        }
    return v;
}

// Times sort(list, kRecords) on fresh copies of one list of R-element records.
template <int R>
void time_sort(benchmark::State& state, const std::vector<double>& original, void (*sort)(quor::MatRef<double>, int)) {
    std::vector<double> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = original;
        state.ResumeTiming();
        sort(quor::MatRef<double>(list.data(), R, kRecords), kRecords);
        benchmark::DoNotOptimize(list.data());
    }
    // The last list came out in order of its sort key, the last element of a record.
    for (std::size_t k = 1; k < static_cast<std::size_t>(kRecords); ++k)
        if (list[R * k + R - 1] < list[R * (k - 1) + R - 1]) {
            state.SkipWithError("the list is not sorted");
            break;
        }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_REALSORT2(benchmark::State& state) { time_sort<2>(state, pair_list(), quor::REALSORT2); }

void BM_REALSORT2_distinct(benchmark::State& state) {
    std::vector<double> list = pair_list();
    std::mt19937_64 g(20240603);
    std::uniform_real_distribution<double> dist(0.0, 1500.0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRecords); ++k) list[2 * k + 1] = dist(g);
    time_sort<2>(state, list, quor::REALSORT2);
}

void BM_THREESORT(benchmark::State& state) { time_sort<3>(state, triple_list(), quor::THREESORT); }

}  // namespace

BENCHMARK(BM_REALSORT2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_REALSORT2_distinct)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_THREESORT)->Unit(benchmark::kMillisecond)->Iterations(5);

QUOR_BENCHMARK_MAIN()
