#include "platform/finite_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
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
