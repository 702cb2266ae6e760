#include "relations/permutation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Distances between units for the restricted deals: DIST(g, h), 1-based.
struct Distances {
    explicit Distances(int n) : m(n, n) {}
    Mat<double> m;
};

// The deal as the routine describes it: a stack of the cases left that is
// shifted down on every removal, the position of each draw computed in single
// precision and held to the cases left; with the restriction, a slot for
// which no case left lies within the radius ends the deal (empty result).
std::vector<int> plain_deal(PermutationGenerator& rng, int ncur, const std::vector<int>& unit, const Mat<double>* dist,
                            double radius) {
    auto within = [&](int d, int m) {
        const double v = (*dist)(unit[static_cast<std::size_t>(d - 1)], unit[static_cast<std::size_t>(m - 1)]);
        return v != -99.0 && !std::isnan(v) && radius >= v;
    };
    std::vector<int> stack(static_cast<std::size_t>(ncur));
    std::iota(stack.begin(), stack.end(), 1);
    std::vector<int> placed;
    for (int m = 1; m <= ncur; ++m) {
        if (dist) {
            bool any = false;
            for (int d : stack) any = any || within(d, m);
            if (!any) return {};
        }
        for (;;) {
            const int L = static_cast<int>(stack.size());
            const float u = rng.next();
            const float product = u * static_cast<float>(L);
            const float sum = product + 1.0f;
            int r = static_cast<int>(sum);
            if (r > L) r = L;
            const int d = stack[static_cast<std::size_t>(r - 1)];
            if (dist && !within(d, m)) continue;
            placed.push_back(d);
            stack.erase(stack.begin() + (r - 1));
            break;
        }
    }
    return placed;
}

std::vector<int> as_vector(VecRef<const int> v) { return std::vector<int>(v.data(), v.data() + v.size()); }

// Units 1..units, dealt round the cases: case i in unit (i - 1) % units + 1.
std::vector<int> round_units(int ncur, int units) {
    std::vector<int> u(static_cast<std::size_t>(ncur));
    for (int i = 1; i <= ncur; ++i) u[static_cast<std::size_t>(i - 1)] = (i - 1) % units + 1;
    return u;
}

VecRef<const int> view(const std::vector<int>& v) { return VecRef<const int>(v.data(), static_cast<int>(v.size())); }

TEST(StackPosition, SinglePrecisionAndHeldToTheCasesLeft) {
    const float below_one = 1.0f - 1.0f / 16777216.0f;  // the largest deviate
    const struct {
        float u;
        int L, r;
    } cases[] = {
        {0.5f, 10, 6},
        {1.0f / 16777216.0f, 6000, 1},
        {0.25f, 4, 2},
        {below_one, 6000, 6000},
        // The sum rounds up to L + 1 when L is a power of two.
        {below_one, 4, 4},
        {below_one, 1, 1},
        {below_one, 4096, 4096},
    };
    for (const auto& c : cases) EXPECT_EQ(stack_position(c.u, c.L), c.r) << c.u << " " << c.L;
}

// The order-statistics stack draws what the shifted stack draws, with the
// same number of deviates, restricted or not.
TEST(CaseDealer, DealsAsTheShiftedStack) {
    for (int ncur : {1, 2, 7, 64, 300}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            const std::vector<int> units = round_units(ncur, 5);
            PermutationGenerator a(seed), b(seed);
            CaseDealer dealer;
            ASSERT_TRUE(dealer.deal(a, ncur, view(units), nullptr));
            EXPECT_EQ(as_vector(dealer.placed()), plain_deal(b, ncur, units, nullptr, 0.0)) << ncur;
            EXPECT_EQ(a.next(), b.next());

            // Distances that let a unit take only some others, some missing.
            Distances dist(5);
            for (int g = 1; g <= 5; ++g)
                for (int h = 1; h <= 5; ++h) dist.m(g, h) = (g * 7 + h * 3 + static_cast<int>(seed)) % 10;
            dist.m(2, 3) = -99.0;
            dist.m(4, 1) = kNaN;
            const DealRestriction restriction{dist.m, 5, 4.5, -99.0};
            const bool dealt = dealer.deal(a, ncur, view(units), &restriction);
            const std::vector<int> plain = plain_deal(b, ncur, units, &dist.m, 4.5);
            EXPECT_EQ(dealt, !plain.empty()) << ncur;
            if (dealt) {
                EXPECT_EQ(as_vector(dealer.placed()), plain) << ncur;
            }
            EXPECT_EQ(a.next(), b.next());
        }
    }
}

class PermuteGp : public IoTest {
protected:
    // Cases 1..n with three values each, 100 i + k, in a block of 28 rows.
    explicit PermuteGp(int n = 12) : vars(28, n), permvars(3, n), ego(static_cast<std::size_t>(n)) {
        for (int i = 1; i <= n; ++i) {
            for (int k = 1; k <= 3; ++k) vars(k, i) = 100.0 * i + k;
            ego[static_cast<std::size_t>(i - 1)] = i;
        }
        permvars.fill(-1.0);
    }
    bool deal(int n, const std::vector<int>& units, bool restrict, double radius, const Mat<double>& dist,
              bool list = false) {
        PermuteArgs a;
        a.NCUR = n;
        a.EGO = view(ego);
        a.GPID = view(units);
        a.RESTRICT = restrict;
        a.PERMRADIUS = radius;
        a.DIST = dist;
        a.LISTPERM = list;
        a.VARS = vars;
        a.NV = 3;
        a.PERMVARS = permvars;
        if (!PERMUTE_GP(io, rng, work, a)) return false;
        stayers = a.STAYFRAC;
        return true;
    }
    Mat<double> vars, permvars;
    std::vector<int> ego;
    PermutationGenerator rng{11};
    CaseDealer work;
    double stayers = -1.0;
};

TEST_F(PermuteGp, EveryCaseLandsInExactlyOneSlotWithAllItsValues) {
    const std::vector<int> units = round_units(12, 3);
    Mat<double> none(1, 1);
    ASSERT_TRUE(deal(12, units, false, 0.0, none));
    std::vector<int> times(13, 0);
    int own = 0;
    for (int m = 1; m <= 12; ++m) {
        const int d = static_cast<int>(permvars(1, m) / 100.0);
        ASSERT_TRUE(d >= 1 && d <= 12);
        ++times[static_cast<std::size_t>(d)];
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(permvars(k, m), vars(k, d));
        own += units[static_cast<std::size_t>(d - 1)] == units[static_cast<std::size_t>(m - 1)];
    }
    for (int d = 1; d <= 12; ++d) EXPECT_EQ(times[static_cast<std::size_t>(d)], 1) << d;
    EXPECT_EQ(stayers, own / 12.0);
    // The listing goes to the log only, and only when asked for.
    EXPECT_EQ(log(), "");
    ASSERT_TRUE(deal(12, units, false, 0.0, none, true));
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log().substr(0, 23), " i, ego(i), permego(i)\n");
    EXPECT_EQ(std::count(log().begin(), log().end(), '\n'), 13);
}

TEST_F(PermuteGp, Stayers) {
    Mat<double> none(1, 1);
    // One case stays in its slot.
    ASSERT_TRUE(deal(1, {1}, false, 0.0, none));
    EXPECT_EQ(permvars(1, 1), 101.0);
    EXPECT_EQ(stayers, 1.0);
    // All cases in one unit: every slot keeps a case of its unit.
    for (int p = 0; p < 5; ++p) {
        ASSERT_TRUE(deal(12, std::vector<int>(12, 4), false, 0.0, none));
        EXPECT_EQ(stayers, 1.0);
    }
    // Every case its own unit: the share of slots that drew their own case.
    std::vector<int> own(12);
    std::iota(own.begin(), own.end(), 1);
    ASSERT_TRUE(deal(12, own, false, 0.0, none));
    int same = 0;
    for (int m = 1; m <= 12; ++m) same += permvars(1, m) == 100.0 * m + 1;
    EXPECT_EQ(stayers, same / 12.0);
}

TEST_F(PermuteGp, ARadiusNoCaseMeetsAbandonsTheDeal) {
    Distances dist(3);
    dist.m.fill(10.0);
    EXPECT_FALSE(deal(12, round_units(12, 3), true, 1.0, dist.m));
    EXPECT_EQ(permvars(1, 1), -1.0);
    EXPECT_EQ(stayers, -1.0);
    // Units beyond the distances lie within no radius either.
    dist.m.fill(0.0);
    EXPECT_FALSE(deal(12, round_units(12, 4), true, 1.0, dist.m));
}

TEST_F(PermuteGp, ARadiusEveryCaseMeetsDealsAsWithoutTheRestriction) {
    Distances dist(3);
    dist.m.fill(2.0);
    const std::vector<int> units = round_units(12, 3);
    ASSERT_TRUE(deal(12, units, true, 2.0, dist.m));
    std::vector<double> restricted(permvars.data(), permvars.data() + 36);
    const float after_restricted = rng.next();
    rng.seed(11);
    ASSERT_TRUE(deal(12, units, false, 0.0, dist.m));
    EXPECT_EQ(std::vector<double>(permvars.data(), permvars.data() + 36), restricted);
    EXPECT_EQ(rng.next(), after_restricted);
}

// Missing and NaN distances reject: each case stays within its own unit.
TEST_F(PermuteGp, MissingDistancesNeverAccept) {
    Distances dist(2);
    dist.m(1, 1) = dist.m(2, 2) = 0.0;
    dist.m(1, 2) = -99.0;
    dist.m(2, 1) = kNaN;
    const std::vector<int> units = round_units(12, 2);
    for (int p = 0; p < 5; ++p) {
        ASSERT_TRUE(deal(12, units, true, 5.0, dist.m));
        EXPECT_EQ(stayers, 1.0);
    }
}

}  // namespace
}  // namespace quor
