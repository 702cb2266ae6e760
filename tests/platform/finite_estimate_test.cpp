#include "platform/finite_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quor {
namespace {

using V = std::vector<double>;

enum Family { binary, counts };

// A design (columns, the constant where the case has one) and its responses.
struct Case {
    const char* what;
    Family family;
    std::vector<V> columns;
    V y;
    bool diverges;
};

bool diverges(const Case& c) {
    RecessionCheck check;
    const int p = static_cast<int>(c.columns.size());
    check.start(p);
    for (std::size_t i = 0; i < c.y.size(); ++i) {
        auto row = [&](int j) { return c.columns[static_cast<std::size_t>(j - 1)][i]; };
        check.add(c.family == binary ? binomial_response(c.y[i], 1.0) : count_response(c.y[i]), row);
    }
    return check.diverges();
}

const V k10 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const V kOnes10(10, 1.0), kOnes8(8, 1.0), kOnes6(6, 1.0), kOnes4(4, 1.0);

// Where R's glm (4.2.2) says "fitted probabilities numerically 0 or 1
// occurred" or "fitted rates numerically 0 occurred", its estimates run to 20
// and more with standard errors in the millions, and statsmodels' GLM stops
// with PerfectSeparationError; the others are ordinary fits in both.
TEST(RecessionCheck, FindsExactlyTheDesignsWithoutFiniteEstimates) {
    const Case cases[] = {
        {"complete separation, y = 1 exactly when x > 5", binary, {k10, kOnes10}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, true},
        {"quasi-complete: both responses at x = 4 only", binary, {{1, 2, 3, 4, 4, 5, 6, 7}, kOnes8},
         {0, 0, 0, 0, 1, 1, 1, 1}, true},
        {"one response out of order", binary, {k10, kOnes10}, {0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, false},
        {"separated by x1 + x2 > 7, by neither alone", binary,
         {{1, 3, 2, 5, 4, 6, 2, 7}, {4, 1, 2, 2, 5, 3, 6, 1}, kOnes8}, {0, 0, 0, 0, 1, 1, 1, 1}, true},
        {"a dummy whose rows are all 0", binary, {{1, 2, 3, 4, 5, 1, 2, 3}, {0, 0, 0, 0, 0, 1, 1, 1}, kOnes8},
         {0, 1, 0, 1, 1, 0, 0, 0}, true},
        {"overlap by a millionth", binary, {{1, 2, 3, 3.000001, 4}, {1, 1, 1, 1, 1}}, {0, 0, 1, 0, 1}, false},
        {"separated on a predictor of millions", binary, {{1e6, 2e6, 3e6, 4e6}, kOnes4}, {0, 0, 1, 1}, true},
        {"overlap on a predictor of millions", binary, {{1e6, 2e6, 3e6, 4e6}, kOnes4}, {0, 1, 0, 1}, false},
        {"two rows, two coefficients", binary, {{1, 2}, {1, 1}}, {0, 1}, true},
        {"the same predictor twice, overlapping", binary, {k10, k10, kOnes10}, {0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, false},
        {"no constant: x > 0 exactly when y = 1", binary, {{-2, -1, 1, 2}}, {0, 0, 1, 1}, true},
        {"only count at the largest x", counts, {{1, 2, 3, 4, 5, 6}, kOnes6}, {0, 0, 0, 0, 0, 3}, true},
        {"counts with zeros among them", counts, {{1, 2, 3, 4, 5, 6}, kOnes6}, {0, 1, 0, 2, 1, 4}, false},
        {"a dummy whose counts are all 0", counts, {{1, 2, 3, 1, 2, 3}, {0, 0, 0, 1, 1, 1}, kOnes6}, {2, 1, 3, 0, 0, 0},
         true},
        {"no constant: the only count at x = 0", counts, {{0, 1, 2}}, {4, 0, 0}, true},
        {"no constant, ordinary", counts, {{0.5, 1, 1.5, 2, 2.5, 3}}, {1, 0, 2, 3, 2, 6}, false},
        {"no zero count at all", counts, {{1, 2, 3, 4}, kOnes4}, {1, 2, 2, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(diverges(c), c.diverges) << c.what;
}

TEST(RecessionCheck, GroupedRowsAndRowsThatTakeNoPart) {
    // Saturated: three rows, three coefficients. Proportions strictly inside
    // have a finite fit; a row without a success has none.
    const std::vector<V> rows = {{0, 1, 1}, {1, 0, 1}, {3, 2, 1}};
    auto check = [&](const V& S, const V& N) {
        RecessionCheck c;
        c.start(3);
        for (int i = 0; i < 3; ++i)
            c.add(binomial_response(S[i], N[i]), [&](int j) { return rows[static_cast<std::size_t>(i)][j - 1]; });
        return c.diverges();
    };
    EXPECT_FALSE(check({1, 1, 1}, {2, 3, 4}));
    EXPECT_TRUE(check({0, 1, 1}, {2, 3, 4}));
    EXPECT_TRUE(check({1, 3, 1}, {2, 3, 4}));

    // The row out of order takes no part: what is left is separated.
    const V x = {1, 2, 3, 4, 5};
    const ResponseAt at[] = {ResponseAt::low_end, ResponseAt::low_end, ResponseAt::high_end, ResponseAt::high_end,
                             ResponseAt::no_part};
    RecessionCheck c;
    c.start(2);
    for (int i = 0; i < 5; ++i) c.add(at[i], [&](int j) { return j == 1 ? x[static_cast<std::size_t>(i)] : 1.0; });
    EXPECT_TRUE(c.diverges());

    // Nothing to go on, or a value that is not finite: no refusal.
    RecessionCheck empty;
    empty.start(2);
    EXPECT_FALSE(empty.diverges());
    RecessionCheck nan;
    nan.start(1);
    nan.add(ResponseAt::low_end, [](int) { return std::numeric_limits<double>::quiet_NaN(); });
    nan.add(ResponseAt::high_end, [](int) { return 1.0; });
    EXPECT_FALSE(nan.diverges());
}

// A design as rows {y, x1, .., xp}.
struct Rows {
    const char* what;
    Family family;
    std::vector<V> rows;
    bool diverges;
};

bool diverges(const Rows& c) {
    RecessionCheck check;
    const int p = static_cast<int>(c.rows.front().size()) - 1;
    check.start(p);
    for (const V& r : c.rows) {
        const double y = r[0];
        check.add(c.family == binary ? binomial_response(y, 1.0) : count_response(y),
                  [&](int j) { return r[static_cast<std::size_t>(j)]; });
    }
    return check.diverges();
}

// Three 1s make a triangle (3, -1), (3, 1), (4, 0); a 1 at (5, 0.5); 0s at (1,
// 0), (2, 0.5), (0, -0.5) and one at (X0, 0); both predictors times SCALE,
// then the constant.
Rows triangle(double x0, double scale, bool diverges) {
    const double r[8][3] = {{1, 3, -1}, {1, 3, 1}, {1, 4, 0}, {1, 5, 0.5}, {0, x0, 0}, {0, 1, 0}, {0, 2, 0.5}, {0, 0, -0.5}};
    Rows c{"triangle", binary, {}, diverges};
    for (const auto& row : r) c.rows.push_back({row[0], row[1] * scale, row[2] * scale, 1.0});
    return c;
}

TEST(RecessionCheck, AZeroInsideTheTriangleOfOnesByAHairAtEveryScale) {
    // Strictly inside: no direction separates, the estimates are finite
    // (statsmodels fits them; see tests/stats/finite_estimate_fits_test.cpp).
    // On the edge x1 = 3: quasi-complete separation; beyond it: complete.
    for (double scale : {1e-3, 1.0, 1e3}) {
        for (double overlap : {1e-6, 1e-7, 1e-8, 1e-12, 0x1p-51})
            EXPECT_FALSE(diverges(triangle(3.0 + overlap, scale, false))) << overlap << " at scale " << scale;
        for (double x0 : {3.0, 3.0 - 0x1p-51, 3.0 - 1e-8, 2.9})
            EXPECT_TRUE(diverges(triangle(x0, scale, true))) << x0 << " at scale " << scale;
    }
    // The counts' counterpart: positive counts at (3, -1) and (3, 1), 0s at (1,
    // 0), (2, 0.5), (0, -0.5) and (X0, 0): every rate but those two can run
    // to 0 along x1 - 3 unless X0 > 3.
    for (double scale : {1e-3, 1.0, 1e3}) {
        for (double x0 : {3.0 + 1e-8, 3.0, 3.0 - 1e-8}) {
            const Rows c{"counts", counts,
                         {{2, 3 * scale, -scale, 1}, {1, 3 * scale, scale, 1}, {0, x0 * scale, 0, 1}, {0, scale, 0, 1},
                          {0, 2 * scale, 0.5 * scale, 1}, {0, 0, -0.5 * scale, 1}},
                         x0 <= 3.0};
            EXPECT_EQ(diverges(c), c.diverges) << x0 << " at scale " << scale;
        }
    }
}

TEST(RecessionCheck, DecidesExactlyOnTheValuesAsRead) {
    // From a random test of 4485 designs decided by scipy 1.10's linprog
    // (HiGHS; max t with weights >= t summing the signed rows to 0, weights of
    // rows inside free) where its t* was clear of 0, and, near the edge, by
    // construction: 1s on one side of an integer hyperplane h'x = c or on it,
    // 0s on the other, one 0 on it (quasi-complete separation), moved off it
    // by 2^-8 .. 2^-40 of h outwards (complete) or inwards, strictly into the
    // hull of the 1s as checked in rational arithmetic (finite); counts alike
    // with the positive counts on the plane. The first six are the ones the
    // floating-point programme alone decided wrongly.
    const Rows cases[] = {
        {"a 0 inside by 2^-40 of a 1 (x scaled by 2^-9)", binary,
         {{0.0, -0.0029296874999928946, 1.0}, {1.0, 0.0, 1.0}, {1.0, -0.0029296875, 1.0}, {1.0, -0.00048828125, 1.0},
          {1.0, 0.00146484375, 1.0}},
         false},
        {"a 0 inside the 1s' hull by 2^-26 (two predictors, scaled by 8)", binary,
         {{1.0, 24.0, 56.0, 1.0}, {0.0, 24.0, 40.0, 1.0}, {1.0, -48.0, 48.0, 1.0}, {0.0, 24.0, -24.0, 1.0},
          {1.0, -40.0, 32.0, 1.0}, {0.0, -4.000000014901161, 28.00000001490116, 1.0}, {1.0, -32.0, 0.0, 1.0},
          {1.0, -16.0, 64.0, 1.0}},
         false},
        {"a 0 inside the 1s' hull by 2^-40 (three predictors)", binary,
         {{1.0, -0.0625, 0.5, -0.25, 1.0}, {0.0, -0.0625, 0.125, 0.4375, 1.0}, {1.0, 0.15625, 0.0625, -0.375, 1.0},
          {0.0, -0.06250000000045475, 0.06250000000022737, -0.15625000000045475, 1.0}, {1.0, -0.25, -0.125, -0.0625, 1.0},
          {1.0, 0.0, -0.1875, -0.375, 1.0}, {1.0, 0.125, 0.25, -0.25, 1.0}},
         false},
        {"two rows 2^-30 of 256 apart", binary, {{1.0, -256.0, 1.0}, {0.0, -255.9999999962747, 1.0}}, true},
        {"a 0 beyond the 1s' edge by 2^-28", binary,
         {{1.0, 11.0, -6.0, 1.0}, {1.0, 16.0, -16.0, 1.0}, {0.0, 13.49999999627471, -11.000000001862645, 1.0}}, true},
        {"a count of 0 just below the only positive one", counts, {{3.0, -32.0, 1.0}, {0.0, -32.00000000046566, 1.0}},
         true},
        {"a 0 on the hyperplane among 1s on it (three predictors)", binary,
         {{0.0, 26.0, -20.0, -20.0, 1.0}, {1.0, -36.0, -8.0, -64.0, 1.0}, {0.0, 8.0, -40.0, 40.0, 1.0},
          {1.0, 48.0, -16.0, 8.0, 1.0}, {1.0, 4.0, -24.0, -48.0, 1.0}, {1.0, 16.0, -8.0, -40.0, 1.0}},
         true},
        {"counts of 0 only", counts, {{0.0, 6.0, 8.0, 1.0, 1.0}, {0.0, 6.0, 3.0, -4.0, 1.0}, {0.0, -6.0, 4.0, 6.0, 1.0}},
         true},
        {"a 0 inside by 2^-22 (three predictors)", binary,
         {{0.0, -0.09375, 0.078125, -0.015625, 1.0}, {1.0, 0.15625, -0.09375, 0.03125, 1.0},
          {0.0, 0.109375, 0.078125, 0.125, 1.0}, {0.0, -0.1640627384185791, 0.023437023162841797, -0.0546872615814209, 1.0},
          {1.0, -0.078125, -0.015625, 0.078125, 1.0}, {1.0, -0.109375, -0.125, -0.046875, 1.0},
          {1.0, -0.375, 0.09375, -0.125, 1.0}, {1.0, 0.109375, -0.125, 0.015625, 1.0},
          {1.0, 0.046875, -0.046875, 0.015625, 1.0}},
         false},
        {"counts on two predictors (scipy t* = 0.09)", counts,
         {{0.0, -0.6231994165230728, 0.06172459514484432, 1.0}, {1.0, 0.27737173097360457, 0.0, 1.0},
          {3.0, -1.7881657125588377, -0.02057486504828144, 1.0}, {4.0, -0.024196176629609257, -0.02057486504828144, 1.0}},
         false},
        {"two dummies and a predictor (scipy: separated)", binary,
         {{0.0, 0.0, 1.0, -125.15403805557087, 1.0}, {1.0, 1.0, 0.0, -101.47624707208448, 1.0},
          {0.0, 1.0, 1.0, 3.382541569069483, 1.0}, {0.0, 1.0, 0.0, 20.295249414416894, 1.0},
          {0.0, 1.0, 0.0, 20.295249414416894, 1.0}, {1.0, 0.0, 1.0, -16.912707845347413, 1.0},
          {0.0, 1.0, 0.0, 101.47624707208448, 1.0}, {1.0, 1.0, 0.0, -6.765083138138966, 1.0},
          {0.0, 1.0, 1.0, 101.47624707208448, 1.0}},
         true},
        {"counts on four predictors of scales 1e-2 to 1e2 (scipy: finite)", counts,
         {{0.0, -379.4273287859022, 31.656779788038342, 0.1047607665127708, -0.04096703362097064, 1.0},
          {1.0, 368.20775439272904, -2.029376349190274, -0.0074980036625411865, 0.027311355747313762, 1.0},
          {3.0, 198.41847272115245, 21.37577049976408, -0.36281918263924673, -0.027311355747313762, 1.0},
          {0.0, -118.94566235626873, 2.3424647999178667, -0.1673004457130554, 0.013655677873656881, 1.0},
          {2.0, 337.21659659994833, -12.9946606002597, -0.36895742565258155, -0.027311355747313762, 1.0},
          {0.0, -510.3584701303511, 36.0174813359286, -0.0035279452454177436, -0.013655677873656881, 1.0},
          {0.0, 22.21522766928317, 68.1798572427832, -0.023121029955686934, -0.027311355747313762, 1.0},
          {2.0, -211.98621481377901, 79.15149949309235, -0.016556833913498062, -0.013655677873656881, 1.0},
          {2.0, 176.41390116471567, -62.96075395335503, -0.5950831974177117, 0.027311355747313762, 1.0}},
         false},
        {"four predictors of scales 1e-2 to 1e3 (scipy: separated)", binary,
         {{0.0, 0.04151633405750567, 668.5121085747255, -1.0223962415712955, 1.0, 1.0},
          {0.0, -0.019855638027502714, -334.25605428736276, 1.0223962415712955, 0.0, 1.0},
          {1.0, -0.009025290012501233, 0.0, 0.0, 0.0, 1.0},
          {0.0, -0.033393573046254565, -1002.7681628620883, 0.34079874719043185, 1.0, 1.0},
          {0.0, 0.01083034801500148, 0.0, 1.0223962415712955, 1.0, 1.0},
          {1.0, -0.01714805102375234, 334.25605428736276, 1.0223962415712955, 0.0, 1.0},
          {1.0, 0.0018050580025002465, 1002.7681628620883, 1.0223962415712955, 1.0, 1.0},
          {0.0, -0.006317703008750863, 334.25605428736276, 0.34079874719043185, 1.0, 1.0}},
         true},
        // Exact zeros from values with long fractions: 1s at v = (0.1, 0.3)
        // and 4v, a 0 at 2v, all on one line through 0 (doubling is exact);
        // a 1 below it and a 0 above separate along it. A 1 above and a 0
        // below as well, and no line separates.
        {"three points in line, the classes on its two sides", binary,
         {{1, 0.1, 0.3, 1}, {1, 0.4, 1.2, 1}, {0, 0.2, 0.6, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}}, true},
        {"three points in line, both classes on both sides", binary,
         {{1, 0.1, 0.3, 1}, {1, 0.4, 1.2, 1}, {0, 0.2, 0.6, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 2, 1}, {0, 2, 0, 1}},
         false},
        // Values that no power of two brings into one floating-point range
        // (the programme scales each column by one), and subnormal ones.
        {"1e-300 to 1e300, separated", binary, {{0, 1e-300, 1}, {1, 2e-300, 1}, {1, 1e300, 1}}, true},
        {"1e-300 to 1e300, overlapping", binary, {{1, 1e-300, 1}, {0, 2e-300, 1}, {1, 1e300, 1}}, false},
        {"subnormal, separated", binary, {{0, 5e-324, 1}, {1, 1e-323, 1}, {1, 1.5e-323, 1}}, true},
        {"subnormal, overlapping", binary, {{1, 5e-324, 1}, {0, 1e-323, 1}, {1, 1.5e-323, 1}}, false},
        {"counts, one positive between zeros an ulp either side", counts, {{0, 1, 1}, {2, 1 + 0x1p-52, 1}, {0, 1 + 0x1p-51, 1}},
         false},
    };
    for (const Rows& c : cases) EXPECT_EQ(diverges(c), c.diverges) << c.what;
}

// A design of N rows: Q predictors, multiples of 1/4 in [-4, 4], and the
// constant; a hyperplane h'x = 0 (h of -2, -1, 1, 2) with Q rows on it (a face).
// KIND: 'o' 1s above it and on the face, 0s below, one 0 on the face
// (between two of its rows); 'i' that 0 moved from the face's centre 2^-30 h
// into the 1s' side; 'c' counts: positive ones on the face, 0s below, and
// with 'C' also one 0 above.
inline std::vector<V> big_design(int N, int Q, char kind) {
    std::uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    auto quarter = [&] { return static_cast<double>(static_cast<int>(next() % 33) - 16) / 4.0; };
    const double steps[4] = {-2, -1, 1, 2};
    V h(static_cast<std::size_t>(Q));
    for (double& v : h) v = steps[next() % 4];
    auto side = [&](const V& x) {
        double s = 0.0;
        for (int j = 0; j < Q; ++j) s += h[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)];
        return s;
    };
    auto row = [](double y, const V& x) {
        V r{y};
        r.insert(r.end(), x.begin(), x.end());
        r.push_back(1.0);
        return r;
    };
    std::vector<V> face;
    while (static_cast<int>(face.size()) < Q) {
        V x(static_cast<std::size_t>(Q));
        for (double& v : x) v = quarter();
        x[0] = 0.0;
        x[0] = -side(x) / h[0];  // a multiple of 1/8: exact
        face.push_back(x);
    }
    std::vector<V> rows;
    const bool count = kind == 'c' || kind == 'C';
    for (const V& x : face) rows.push_back(row(count ? 1.0 + static_cast<double>(next() % 4) : 1.0, x));
    while (static_cast<int>(rows.size()) < N - 1) {
        V x(static_cast<std::size_t>(Q));
        for (double& v : x) v = quarter();
        const double s = side(x);
        if (s < 0.0)
            rows.push_back(row(0.0, x));
        else if (s > 0.0 && !count)
            rows.push_back(row(1.0, x));
    }
    V special(static_cast<std::size_t>(Q));
    for (int j = 0; j < Q; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (kind == 'o') special[k] = (face[0][k] + face[1][k]) / 2.0;
        if (kind == 'i') {
            double centre = 0.0;
            for (const V& f : face) centre += f[k];
            special[k] = centre / Q + 0x1p-30 * h[k];
        }
        if (kind == 'c') special[k] = face[0][k] - h[k];  // below
        if (kind == 'C') special[k] = face[0][k] + h[k];  // above
    }
    rows.push_back(row(0.0, special));
    return rows;
}

TEST(RecessionCheck, ALargeUnitWithRowsOnTheHyperplane) {
    // 2000 rows, 11 predictors and the constant; scipy's linprog agrees on
    // each (t* of 0, 1.1e-10, infeasible, 3.6e-4).
    const struct {
        char kind;
        Family family;
        bool diverges;
    } cases[] = {{'o', binary, true}, {'i', binary, false}, {'c', counts, true}, {'C', counts, false}};
    for (const auto& c : cases) {
        const Rows r{"large", c.family, big_design(2000, 11, c.kind), c.diverges};
        EXPECT_EQ(diverges(r), c.diverges) << c.kind;
    }
}

TEST(StepWitness, EveryRowAtAnEndMustKeepItsSideAndTheStepMustBalance) {
    // Rows of one column; the weighted residuals W e x balance (sum 0) unless
    // a case says otherwise.
    struct Row {
        ResponseAt at;
        double e, r, w, x;
    };
    const ResponseAt low = ResponseAt::low_end, high = ResponseAt::high_end, inside = ResponseAt::inside;
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool holds;
    } cases[] = {
        {"residuals keep their sides", {{low, -0.3, -0.4, 2, 1}, {high, 0.2, 0.3, 3, 1}}, true},
        {"a row inside may have either sign", {{low, -0.3, -0.4, 1, 1}, {inside, 5.0, -1.0, 1, 1}, {inside, -4.7, 1, 1, 1}},
         true},
        {"a low row's residual taken to 0", {{low, -1e-4, -0.4, 1, 1}, {high, 1e-4, 0.3, 1, 1}}, false},
        {"a high row's residual turned", {{low, -0.2, -0.4, 1, -1}, {high, -0.2, 0.3, 1, 1}}, false},
        {"a row at an end too light to trust", {{low, -0.3, -0.4, 1e-10, 1}, {inside, 3e-11, 0.3, 1, 1}}, false},
        {"a light row inside does not matter", {{low, -0.3, -0.4, 1, 1}, {inside, 0.3e12, 0.3, 1e-12, 1}}, true},
        {"normal equations that do not hold", {{low, -0.3, -0.4, 1, 1}, {high, 0.2, 0.3, 1, 1}}, false},
        {"a weight that is not finite", {{low, -0.3, -0.4, std::numeric_limits<double>::infinity(), 1}}, false},
        {"rows that take no part are not looked at", {{ResponseAt::no_part, 1.0, -1.0, 0.0, 1}}, true},
    };
    for (const Case& c : cases) {
        StepWitness w;
        w.start(1);
        for (const Row& r : c.rows) w.row(r.at, r.e, r.r, r.w, [&](int) { return r.x; });
        EXPECT_EQ(w.holds(), c.holds) << c.what;
    }
}

}  // namespace
}  // namespace quor
