#include "matrix/selection_prefix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "matrix/sorts.h"

namespace quor {
namespace {

// The records up to a bound come out in the order THREESORT leaves the whole
// list in: ties, keys that are not numbers (which never move), -99 and
// bounds below, between and above the keys.
TEST(SelectionPrefix, TheHeadOfTheThreeSortOrder) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    std::mt19937_64 g(77);
    for (int N : {0, 1, 2, 7, 40, 500, 5000}) {
        for (int spread : {2, 10, 1000}) {
            std::vector<double> list(3 * static_cast<std::size_t>(N));
            std::uniform_int_distribution<int> pick(0, spread + 2);
            for (int k = 1; k <= N; ++k) {
                const int v = pick(g);
                list[3 * (k - 1)] = k;
                list[3 * (k - 1) + 1] = 0;
                list[3 * (k - 1) + 2] = v == spread + 2 ? NaN : v == spread + 1 ? -99.0 : v;
            }
            std::vector<double> sorted = list;
            THREESORT(MatRef<double>(sorted.data(), 3, N), N);
            for (double bound : {-100.0, -99.0, 0.0, spread / 3.0, static_cast<double>(spread)}) {
                SelectionPrefix head;
                for (int k = 1; k <= N; ++k) {
                    const double d = list[3 * (k - 1) + 2];
                    if (std::isnan(d)) head.add_unordered(k);
                    else if (d <= bound) head.add(k, d);
                }
                std::vector<int> expect, got;
                for (int k = 1; k <= N; ++k)
                    if (sorted[3 * (k - 1) + 2] <= bound) expect.push_back(static_cast<int>(sorted[3 * (k - 1)]));
                for (int p = 0; head.next(p);) got.push_back(p);
                EXPECT_EQ(got, expect) << "N=" << N << " spread=" << spread << " bound=" << bound;
            }
        }
    }
}

}  // namespace
}  // namespace quor
