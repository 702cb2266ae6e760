// The slope statistics of the coefficients in BMAIN: inner bounds and median
// under BOX, mean and variance without it, and the rows without a spread.
#include "pipeline/slope_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Variables Distance (chosen), Age, Education (chosen); the coefficient rows
// of the units: Distance, Education, then the constant.
void coefficients(StringSession& t, std::vector<std::vector<double>> rows) {
    quor::Run& r = t.run();
    testing::put_cases(r, {"Distance", "Age", "Education"}, {1}, {{0, 0, 0}});
    r.model.IVDO(1) = r.model.IVDO(3) = true;
    r.data.NUNITS = static_cast<int>(rows[0].size());
    r.model.BMAIN.fill(-99.0);
    for (std::size_t k = 0; k < rows.size(); ++k)
        for (std::size_t J = 0; J < rows[k].size(); ++J)
            r.model.BMAIN(static_cast<int>(k) + 1, static_cast<int>(J) + 1) = rows[k][J];
}

std::vector<double> one_to(int n) {
    std::vector<double> v;
    for (int J = 1; J <= n; ++J) v.push_back((J * 37) % n + 1);  // 1..n, shuffled
    return v;
}

TEST(SlopeStatistics, BoxGivesInnerBoundsAndMedian) {
    StringSession t;
    coefficients(t, {one_to(100), {1.0, 4.0, 2.0}, {5.0, -99.0, 7.0}});
    quor::Run& r = t.run();
    // Two rows of three units and one of a hundred: only the first hundred
    // units of the other rows are missing.
    r.settings.BOX = true;
    slope_statistics(t.session);
    const ModelState& m = r.model;
    ASSERT_EQ(m.NSLOPES, 3);
    // L = INT(0.5 x 50) + 1 = 26: the 26th smallest and the 26th largest.
    EXPECT_EQ(m.LOWBOUND(1), 26.0);
    EXPECT_EQ(m.HIGHBOUND(1), 75.0);
    EXPECT_EQ(m.MIDPOINT(1), 50.5);
    EXPECT_EQ(m.VARIANCE(1), 49.0);
    // Three present estimates: the bounds are the smallest and the largest.
    EXPECT_EQ(m.LOWBOUND(2), 1.0);
    EXPECT_EQ(m.HIGHBOUND(2), 4.0);
    EXPECT_EQ(m.VARIANCE(2), 3.0);
    // Two: the two estimates, and no spread.
    EXPECT_EQ(m.LOWBOUND(3), 5.0);
    EXPECT_EQ(m.HIGHBOUND(3), 7.0);
    EXPECT_EQ(m.VARIANCE(3), 0.0);
    EXPECT_EQ(t.log,
              " Slopes for variable Distance went from      1.00000000 to    100.00000000 with a median of     "
              "50.50000000 and a range of     49.00000000\n"
              " Slopes for variable Educatio went from      1.00000000 to      4.00000000 with a median of      "
              "2.00000000 and a range of      3.00000000\n"
              " Slopes for variable constant went from      5.00000000 to      7.00000000 with a median of      "
              "6.00000000 and a range of      0.00000000\n");
    EXPECT_EQ(t.console.text(), t.log);
}

TEST(SlopeStatistics, MeanAndVarianceLeaveTheOutlierOutOnRequest) {
    StringSession t;
    coefficients(t, {{1.0, 2.0, 3.0, -10.0}, {1.0, 1.0, 1.0, 1.0}, {1.0, 2.0, 3.0, -99.0}});
    quor::Run& r = t.run();
    r.record.CUTOUTLIERS = true;
    slope_statistics(t.session);
    const ModelState& m = r.model;
    EXPECT_EQ(m.MIDPOINT(1), 2.0);
    EXPECT_EQ(m.VARIANCE(1), 1.0);
    EXPECT_EQ(m.LOWBOUND(1), 2.0 - 1.4142135623730951);
    EXPECT_EQ(m.HIGHBOUND(1), 1.4142135623730951 + 2.0);
    // The constant: the missing estimate takes no part; 3 is cut.
    EXPECT_EQ(m.MIDPOINT(3), 1.5);
    EXPECT_EQ(m.VARIANCE(3), 0.5);
    // The cut estimate still shows as the smallest.
    EXPECT_EQ(t.log.substr(0, t.log.find('\n')),
              " Slopes for variable Distance went from    -10.00000000 to      3.00000000 with a mean of      "
              "2.00000000 and a variance of      1.00000000");

    t.log.clear();
    r.record.CUTOUTLIERS = false;
    slope_statistics(t.session);
    EXPECT_EQ(m.MIDPOINT(1), -1.0);
    EXPECT_EQ(m.VARIANCE(1), 110.0 / 3.0);
}

// A row without an estimate has nothing to show; a row of one estimate has a
// mean but no spread. Both store MISSING for what they cannot form.
TEST(SlopeStatistics, RowsWithoutSpreadStoreMissing) {
    StringSession t;
    coefficients(t, {{-99.0, -99.0}, {-99.0, 4.0}, {1.0, 2.0}});
    quor::Run& r = t.run();
    slope_statistics(t.session);
    const ModelState& m = r.model;
    for (const Vec<double>* a : {&m.VARIANCE, &m.LOWBOUND, &m.HIGHBOUND, &m.MIDPOINT}) EXPECT_EQ((*a)(1), -99.0);
    EXPECT_EQ(m.MIDPOINT(2), 4.0);
    EXPECT_EQ(m.VARIANCE(2), -99.0);
    EXPECT_EQ(m.LOWBOUND(2), -99.0);
    EXPECT_EQ(m.HIGHBOUND(2), -99.0);
    EXPECT_EQ(m.VARIANCE(3), 0.5);
    EXPECT_EQ(t.log,
              " Slopes for variable Distance went from    -99.00000000 to    -99.00000000 with a mean of    "
              "-99.00000000 and a variance of    -99.00000000\n"
              " ERROR #224: Divide by zero problem." +
                  std::string(57, ' ') +
                  "\n"
                  " Slopes for variable Educatio went from      4.00000000 to      4.00000000 with a mean of      "
                  "4.00000000 and a variance of    -99.00000000\n"
                  " Slopes for variable constant went from      1.00000000 to      2.00000000 with a mean of      "
                  "1.50000000 and a variance of      0.50000000\n");

    // Under BOX a single estimate is both bounds, its range 0.
    t.log.clear();
    r.settings.BOX = true;
    slope_statistics(t.session);
    EXPECT_EQ(m.LOWBOUND(2), 4.0);
    EXPECT_EQ(m.VARIANCE(2), 0.0);
    EXPECT_EQ(m.VARIANCE(1), -99.0);
}

}  // namespace
}  // namespace quor
