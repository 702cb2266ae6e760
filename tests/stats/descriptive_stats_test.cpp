/*
 * Checks the descriptive statistics on small vectors whose results can be worked out by hand, with
 * -99 as the missing code. Outputs are usually filled with distinct numbers before a call, so that
 * a value the routine could not form shows up as the old number. The fixtures take their Io and
 * the captured window and log texts from IoTest, and both texts grow over the calls of one test.
 * The routines differ in what they do to the caller's data: MEAN_MED_SD and MINMAXMISS leave the
 * vector as it was, CUT_OUT shortens it and MINMAX sorts it.
 */
#include "stats/descriptive_stats.h"

#include <cmath>
#include <limits>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
const double NaN = std::numeric_limits<double>::quiet_NaN();

class MeanSdTest : public IoTest {};

// With the code skipped, 1 and 3 remain: the mean is 2 and the variance (1 + 1) / (2 - 1) = 2.
// Without skipping, -99 counts as a number, the sum is -95 and the squared deviations are divided
// by 3 - 1 = 2.
TEST_F(MeanSdTest, SkipsTheMissingCodeOnlyWhenAsked) {
    std::vector<double> x = {1.0, MISS, 3.0};
    double mean = 0, sd = 0, var = 0;
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, true);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    EXPECT_DOUBLE_EQ(var, 2.0);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(2.0));
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, false);
    EXPECT_DOUBLE_EQ(mean, -95.0 / 3.0);
    EXPECT_DOUBLE_EQ(var, ((1 + 95.0 / 3) * (1 + 95.0 / 3) + (-99 + 95.0 / 3) * (-99 + 95.0 / 3) +
                           (3 + 95.0 / 3) * (3 + 95.0 / 3)) / 2.0);
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

// One present value is enough for a mean but not for a spread, so sd and var keep their 8 and 9.
// With no present value the mean keeps its 7 as well. Message 224 is written in each of these
// cases, the empty vector included.
TEST_F(MeanSdTest, TooFewValuesWriteOnlyWhatCanBeFormed) {
    struct Case {
        std::vector<double> x;
        bool mean_written;
    } cases[] = {{{MISS, 4.0, MISS}, true}, {{MISS, MISS}, false}, {{}, false}};
    std::string expected;
    for (auto& c : cases) {
        double mean = 7, sd = 8, var = 9;
        MEANSD(io, vec_ref(c.x), static_cast<int>(c.x.size()), mean, sd, var, MISS, true);
        EXPECT_EQ(mean, c.mean_written ? 4.0 : 7.0);
        EXPECT_EQ(sd, 8.0);
        EXPECT_EQ(var, 9.0);
        // The fixture's outputs are not cleared between cases, so the expected text grows along
        // with them.
        expected += message_line(224);
    }
    EXPECT_EQ(window(), expected);
    EXPECT_EQ(log(), expected);
}

// A NaN is not equal to the missing code and therefore takes part in the sums, turning mean and
// variance into NaN. The sd keeps the 5 it had, and no message is written.
TEST_F(MeanSdTest, NotANumberCountsAsPresentAndLeavesSdAlone) {
    std::vector<double> x = {1.0, NaN, 3.0};
    double mean = 0, sd = 5, var = 0;
    MEANSD(io, vec_ref(x), 3, mean, sd, var, MISS, true);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_TRUE(std::isnan(var));
    EXPECT_EQ(sd, 5.0);
    EXPECT_EQ(window(), "");
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

class MedianTest : public IoTest {};

// An even count takes the mean of the two middle values: 1, 2, 3, 5 gives (2 + 3) / 2 = 2.5.
// nvalid counts what is left after stripping, so the same four numbers give 3 or 4 depending on
// the flag.
TEST_F(MedianTest, MedianCountAndStripping) {
    struct Case {
        std::vector<double> x;
        bool strip;
        int nvalid;
        double median;
    } cases[] = {
        {{5, 1, 3, 2}, true, 4, 2.5},
        {{5, 1, 3}, true, 3, 3.0},
        {{5, MISS, 1, 3}, true, 3, 3.0},
        {{5, MISS, 1, 3}, false, 4, 2.0},  // the code is an ordinary value: (1 + 3) / 2
    };
    for (auto& c : cases) {
        double mean = 0, med = 0, sd = 0, var = 0;
        int nvalid = -1;
        MEAN_MED_SD(io, vec_ref(c.x), static_cast<int>(c.x.size()), mean, med, sd, nvalid, var, MISS, c.strip);
        EXPECT_EQ(nvalid, c.nvalid);
        EXPECT_EQ(med, c.median);
    }
    std::vector<double> x = {3, 1, 2};
    double mean = 0, med = 0, sd = 0, var = 0;
    int nvalid = 0;
    MEAN_MED_SD(io, vec_ref(x), 3, mean, med, sd, nvalid, var, MISS, true);
    EXPECT_EQ(x, (std::vector<double>{3, 1, 2}));  // the caller's vector keeps its order
    EXPECT_EQ(window(), "");
}

// The single present value gives the mean and the count; median, sd and var keep their markers.
// The median is left alone too, although one value would have one.
TEST_F(MedianTest, OneValueWritesTheMeanOnly) {
    std::vector<double> x = {MISS, 6.0};
    double mean = 0, med = 7, sd = 8, var = 9;
    int nvalid = -1;
    MEAN_MED_SD(io, vec_ref(x), 2, mean, med, sd, nvalid, var, MISS, true);
    EXPECT_EQ(nvalid, 1);
    EXPECT_EQ(mean, 6.0);
    EXPECT_EQ(med, 7.0);
    EXPECT_EQ(sd, 8.0);
    EXPECT_EQ(var, 9.0);
    EXPECT_EQ(window(), message_line(224));
    EXPECT_EQ(log(), message_line(224));
}

// The present values are 1, 3 and 3: mean 7 / 3, squared deviations 16/9 + 4/9 + 4/9 = 24/9, and
// half of that is the variance 1.333333. The missing value is left out of the minimum but appears
// in the closing counts, 3 + 1 = 4.
TEST_F(MedianTest, PrintedReportLineByLine) {
    std::vector<double> x = {1.0, MISS, 3.0, 3.0};
    double mean = 0, sd = 0, var = 0;
    PRINT_MEANSD(io, vec_ref(x), 4, mean, sd, var, MISS, true);
    const std::string report =
        " Mean:                       2.333333\n"
        " Standard Deviation:         1.154701\n"
        " Variance:                   1.333333\n"
        " Median:                     3.000000\n"
        " Mode:                       3.000000\n"
        " Maximum:                    3.000000\n"
        " Minimum:                    1.000000\n"
        " Number of valid cases:      3; number of missing values:      1; total:      4\n";
    EXPECT_EQ(window(), report + " \n");
    EXPECT_EQ(log(), report + " \n");
}

class CutOutTest : public IoTest {};

// Magnitude decides, so -7 goes before 5. The values behind it move one place left and n drops by
// one, while the slot past the new end keeps its old content: the final 5.0 of the first case is
// such a leftover. With no present value nothing is removed.
TEST_F(CutOutTest, RemovesThePresentValueOfLargestMagnitude) {
    struct Case {
        std::vector<double> x;
        int n_after;
        std::vector<double> after;
    } cases[] = {
        {{2.0, -7.0, MISS, 5.0}, 3, {2.0, MISS, 5.0, 5.0}},
        {{MISS, 5.0, -3.0}, 2, {MISS, -3.0, -3.0}},  // missing codes of larger magnitude stay
        {{MISS, MISS}, 2, {MISS, MISS}},
    };
    for (auto& c : cases) {
        int n = static_cast<int>(c.x.size());
        CUT_OUT(io, vec_ref(c.x), n, MISS);
        EXPECT_EQ(n, c.n_after);
        EXPECT_EQ(c.x, c.after);
    }
    // A count of 0 must come back as 0.
    int n = 0;
    std::vector<double> none;
    CUT_OUT(io, vec_ref(none), n, MISS);
    EXPECT_EQ(n, 0);
}

class MinMaxMissTest : public IoTest {
protected:
    struct Out {
        double min = 0, max = 0, low = 0, high = 0, spread = 0, med = 0;
        bool flag = false;
    };
    // Takes the data by value and compares it with a copy afterwards, so each run also checks that
    // MINMAXMISS does not reorder its input. The flag is both input and output, which is why its
    // starting value can be chosen.
    Out run(std::vector<double> x, double frac, bool flag_in = false) {
        Out o;
        o.flag = flag_in;
        std::vector<double> copy = x;
        MINMAXMISS(io, vec_ref(x), static_cast<int>(x.size()), o.min, o.max, frac, o.low, o.high, o.spread, o.med,
                   MISS, o.flag);
        EXPECT_EQ(x, copy);
        return o;
    }
};

// The two bounds lie equally far from their ends of the sorted values: second and sixth of seven,
// 26th and 75th of a hundred. For 1, 2, 3, 4 they are 2 and 3, so the spread is 1. With two values
// the bounds are the values themselves, yet the spread is 0.
TEST_F(MinMaxMissTest, InnerBoundsByCount) {
    Out o = run({4, MISS, 1, 3, 2}, 0.5);
    EXPECT_EQ(o.min, 1);
    EXPECT_EQ(o.max, 4);
    EXPECT_EQ(o.med, 2.5);
    EXPECT_EQ(o.low, 2);
    EXPECT_EQ(o.high, 3);
    EXPECT_EQ(o.spread, 1);
    EXPECT_FALSE(o.flag);
    o = run({3, 1}, 0.5);
    EXPECT_EQ(o.low, 1);
    EXPECT_EQ(o.high, 3);
    EXPECT_EQ(o.spread, 0);  // two values: no spread
    o = run({MISS, 6}, 0.5);
    EXPECT_EQ(o.min, 6);
    EXPECT_EQ(o.max, 6);
    EXPECT_EQ(o.med, 6);
    EXPECT_EQ(o.low, 6);
    EXPECT_EQ(o.high, 6);
    EXPECT_EQ(o.spread, 0);
    o = run({7, 6, 5, 4, 3, 2, 1}, 0.5);
    EXPECT_EQ(o.low, 2);
    EXPECT_EQ(o.high, 6);
    o = run({3, 1, 2}, 0.5);
    EXPECT_EQ(o.low, 1);
    EXPECT_EQ(o.high, 3);
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    o = run(hundred, 0.5);
    EXPECT_EQ(o.low, 26);
    EXPECT_EQ(o.high, 75);
    EXPECT_EQ(window(), "");
}

// A fraction of 2.0 asks for more than the data hold, so the bounds stop at the first and last
// value and the flag is set. A fraction of -3.0 makes both bounds meet at the middle value, 3.
TEST_F(MinMaxMissTest, FlagOnlyWhenThePositionFallsBelowOne) {
    for (double frac : {0.0, 0.5, 1.0}) {
        EXPECT_FALSE(run({1, 2, 3, 4, 5}, frac).flag) << frac;
        EXPECT_TRUE(run({1, 2, 3, 4, 5}, frac, true).flag) << frac;  // never cleared
    }
    Out o = run({1, 2, 3, 4, 5}, 2.0);
    EXPECT_TRUE(o.flag);
    EXPECT_EQ(o.low, 1);
    EXPECT_EQ(o.high, 5);
    o = run({1, 2, 3, 4, 5}, -3.0);  // never past the middle
    EXPECT_EQ(o.low, 3);
    EXPECT_EQ(o.high, 3);
}

// All missing and empty are treated alike: the six numbers become the missing code instead of
// keeping their 0.
TEST_F(MinMaxMissTest, NoPresentValueGivesMissingAndTheFlag) {
    for (auto x : {std::vector<double>{MISS, MISS}, std::vector<double>{}}) {
        Out o = run(x, 0.5);
        EXPECT_TRUE(o.flag);
        for (double v : {o.min, o.max, o.low, o.high, o.spread, o.med}) EXPECT_EQ(v, MISS);
    }
}

// MINMAX has no missing code and no Io. For 1 to 100 its lower bound is 25 where MINMAXMISS gives
// 26, while the upper one is 75 in both. The vector is left in ascending order.
TEST(MinMax, SortsInPlaceBoundsOnePlaceLower) {
    std::vector<double> x;
    for (int i = 100; i >= 1; --i) x.push_back(i);
    double mn = 0, mx = 0, lo = 0, hi = 0;
    MINMAX(vec_ref(x), 100, mn, mx, 0.5, lo, hi);
    EXPECT_EQ(mn, 1);
    EXPECT_EQ(mx, 100);
    EXPECT_EQ(lo, 25);
    EXPECT_EQ(hi, 75);
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(x[99], 100);
    // A fraction that would reach position 0 stays on the first value.
    std::vector<double> y = {3, 1, 2};
    MINMAX(vec_ref(y), 3, mn, mx, 1.0, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
}

}  // namespace
}  // namespace quor
