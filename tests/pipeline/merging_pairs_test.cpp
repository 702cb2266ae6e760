#include "pipeline/merging_pairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "matrix/sorts.h"

namespace quor {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A pair matrix of n units whose distances come from a few values, so that
// most pairs tie: the missing value (-99), one below it, values that are not
// a number, and small whole numbers.
struct Pairs {
    int n;
    Mat<double> DIST;
    Mat<bool> DONE;
    std::mt19937_64 g;

    Pairs(int units, unsigned seed) : n(units), DIST(units, units), DONE(units, units), g(seed) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) DONE(i, j) = true;
        for (int j = 2; j <= n; ++j)
            for (int i = 1; i < j; ++i) set(i, j, draw());
    }
    double draw() {
        const int v = std::uniform_int_distribution<int>(0, 11)(g);
        return v == 0 ? -99.0 : v == 1 ? kNaN : v == 2 && g() % 8 == 0 ? -150.0 : static_cast<double>(v % 5);
    }
    void set(int a, int b, double d) { DIST(a, b) = DIST(b, a) = d; }
    double upper(int a, int b) const { return a < b ? DIST(a, b) : DIST(b, a); }
};

// The pairs of the current units up to the radius in the order THREESORT
// leaves the whole pair list in, without those of the missing distance
// (which a merging pass passes over).
std::vector<std::pair<int, int>> sorted_order(const Pairs& p, VecRef<const std::int32_t> at, int n, double radius) {
    const int K = n * (n - 1) / 2;
    Mat<double> LIST(3, std::max(K, 1));
    int k = 0;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            ++k;
            LIST(1, k) = i;
            LIST(2, k) = j;
            LIST(3, k) = p.upper(at(i), at(j));
        }
    THREESORT(LIST, K);
    std::vector<std::pair<int, int>> order;
    for (k = 1; k <= K; ++k) {
        const double d = LIST(3, k);
        if (d > radius) break;
        if (d <= radius && d != -99.0) order.emplace_back(static_cast<int>(LIST(1, k)), static_cast<int>(LIST(2, k)));
    }
    return order;
}

// Pass after pass, the walk gives the pairs in the order of the sorted pair
// list, while units are dropped and the pairs of others change (a radius
// that grows beyond the pairs held makes it read every pair again; one that
// is not a number lets none through), and the largest distance follows.
TEST(MergingPairs, EveryPassInTheOrderOfTheSortedPairList) {
    const struct {
        int units;
        unsigned seed;
        std::vector<double> radii;  // one a pass
    } cases[] = {
        {2, 1, {5.0, 5.0}},
        {9, 2, {1.0, 2.0, -99.0, 4.0}},
        {40, 3, {0.0, 1.0, 3.0, kNaN, 2.0, 4.0}},
        {80, 4, {2.0, -100.0, 2.0, 1.0, 3.5, 4.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Pairs p(c.units, c.seed);
        MergingPairs walk;
        walk.start(p.DIST, p.DONE, p.n, c.radii[0], -99.0);
        for (std::size_t pass = 0; pass < c.radii.size(); ++pass) {
            SCOPED_TRACE(pass);
            const double radius = c.radii[pass];
            const int n = walk.units();
            const auto expect = std::isnan(radius) ? std::vector<std::pair<int, int>>{}
                                                   : sorted_order(p, walk.at(), n, radius);
            std::vector<std::pair<int, int>> got;
            walk.begin_pass(radius);
            int i = 0, j = 0;
            double d = 0.0;
            while (walk.next(i, j, d))
                if (d != -99.0) got.emplace_back(i, j);
            EXPECT_EQ(got, expect);

            // About a sixth of the units dropped, a sixth of the others with
            // new distances.
            Vec<bool> keep(std::max(n, 1), true), merged(std::max(n, 1), false);
            for (int u = 1; u <= n; ++u) keep(u) = p.g() % 6 != 0 || n < 3;
            walk.keep(keep);
            for (int u = 1; u <= walk.units(); ++u) {
                merged(u) = p.g() % 6 == 0;
                if (!merged(u)) continue;
                for (int v = 1; v <= walk.units(); ++v)
                    if (v != u) p.set(walk.at()(u), walk.at()(v), p.draw());
            }
            walk.renew(merged, true);
            double largest = 0.0;
            for (int u = 1; u <= walk.units(); ++u)
                for (int v = u + 1; v <= walk.units(); ++v)
                    if (p.upper(walk.at()(u), walk.at()(v)) > largest) largest = p.upper(walk.at()(u), walk.at()(v));
            EXPECT_EQ(walk.largest(), largest);
        }
    }
}

// Each unit's largest distance follows its partner: the unit it is farthest
// from merged away, or moved nearer, or farther; or the unit itself moved.
TEST(MergingPairs, TheLargestDistanceFollowsTheMerges) {
    const struct {
        const char* what;
        int drop;                  // the unit merged away (0 for none)
        int moved;                 // the unit with new distances
        std::vector<double> to;    // its new distances to units 1..5 (itself left out)
        double largest;
    } cases[] = {
        {"the farthest unit merged away", 5, 4, {3.0, 3.5, 1.0, 0.0, 0.0}, 3.5},
        {"the farthest unit moved nearer", 0, 5, {2.5, 2.0, 1.5, 1.0, 0.0}, 3.0},
        {"the farthest unit moved farther", 0, 5, {9.0, 2.0, 1.5, 1.0, 0.0}, 9.0},
        {"a unit moved farther than any", 0, 2, {1.0, 0.0, 1.0, 1.0, 12.0}, 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Five units on a line at 0, 1, 2, 3 and 10: the largest distance is
        // that of units 1 and 5; then 1 and 4 (3.0).
        Pairs p(5, 1);
        const double place[] = {0.0, 1.0, 2.0, 3.0, 10.0};
        for (int a = 1; a <= 5; ++a)
            for (int b = a + 1; b <= 5; ++b) p.set(a, b, place[b - 1] - place[a - 1]);
        MergingPairs walk;
        walk.start(p.DIST, p.DONE, 5, 1.0, -99.0);
        EXPECT_EQ(walk.largest(), 10.0);
        Vec<bool> keep(5, true), merged(5, false);
        if (c.drop) keep(c.drop) = false;
        walk.keep(keep);
        int u = 0;
        for (int v = 1; v <= walk.units(); ++v)
            if (walk.at()(v) == c.moved) u = v;
        ASSERT_GT(u, 0);
        merged(u) = true;
        for (int b = 1; b <= 5; ++b)
            if (b != c.moved) p.set(c.moved, b, c.to[static_cast<std::size_t>(b - 1)]);
        walk.renew(merged, true);
        EXPECT_EQ(walk.largest(), c.largest);
    }
}

}  // namespace
}  // namespace quor
