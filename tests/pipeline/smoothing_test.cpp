// The distance bins, the gap rules, the kernel passes and the raw points of
// the smoothed correlation curve, on small lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pipeline/smoothing.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// Row 2 of a bin matrix holds this marker where no record fell, so an expected curve names E for
// each bin that must stay empty.
constexpr double E = EMPTY_BIN;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A pair list of (correlation, distance) records.
Mat<double> pair_list(const std::vector<std::pair<double, double>>& records) {
    // Columns count from 1 while the records count from 0, hence k + 1. The records are not sorted
    // here: a test must give them by rising distance, as the sweep expects.
    Mat<double> list(2, static_cast<int>(records.size()));
    for (std::size_t k = 0; k < records.size(); ++k) {
        list(1, static_cast<int>(k + 1)) = records[k].first;
        list(2, static_cast<int>(k + 1)) = records[k].second;
    }
    return list;
}

// Takes only the first n columns, because some matrices under test are wider than the curve they
// hold.
std::vector<double> row(const Mat<double>& m, int r, int n) {
    std::vector<double> v;
    for (int k = 1; k <= n; ++k) v.push_back(m(r, k));
    return v;
}

TEST(Bins, OneSweepThroughTheSortedList) {
    StringSession t;
    Mat<double> list = pair_list({{0.2, 0.0}, {0.4, 1.0}, {0.6, 2.0}, {0.8, 4.0}});
    Mat<double> smooth(2, 4);
    // Distances 0 to 4 in four bins make each bin 1 wide, with upper edges 1, 2, 3 and 4.
    bin_means(t.io, list, 4, 0.0, 4.0, 4, smooth);
    EXPECT_EQ(row(smooth, 1, 4), (std::vector<double>{1, 2, 3, 4}));
    // Bin 1 takes distances up to 1 (0 and 1), bin 2 up to 2, bin 3 none.
    EXPECT_EQ(row(smooth, 2, 4), (std::vector<double>{(0.2 + 0.4) / 2, 0.6, E, 0.8}));
    EXPECT_EQ(t.console.text(), "");
}

TEST(Bins, TheLastBinTakesWhatTheRoundingOfItsEdgeLeaves) {
    StringSession t;
    // 3 * ((0.9 - 0.2) / 3) + 0.2 is just below 0.9.
    ASSERT_LT(3 * ((0.9 - 0.2) / 3) + 0.2, 0.9);
    // The computed edges are about 0.433, 0.667 and a hair under 0.9. Compared with that last edge
    // alone, the record at 0.9 would belong to no bin and its 0.7 would be lost.
    Mat<double> list = pair_list({{0.5, 0.2}, {0.7, 0.9}});
    Mat<double> smooth(2, 3);
    bin_means(t.io, list, 2, 0.2, 0.9, 3, smooth);
    EXPECT_EQ(row(smooth, 2, 3), (std::vector<double>{0.5, E, 0.7}));
}

TEST(Bins, ADistanceThatIsNotANumberCountsAsWithinTheBin) {
    StringSession t;
    // Every ordered comparison with NaN is false, so asking whether the distance is beyond the
    // edge keeps the record in bin 1, while asking whether it is within the edge would end the bin
    // there. Reversing that test changes this result.
    Mat<double> list = pair_list({{0.1, 0.0}, {0.3, NaN}, {0.9, 2.0}});
    Mat<double> smooth(2, 2);
    bin_means(t.io, list, 3, 0.0, 2.0, 2, smooth);
    EXPECT_EQ(row(smooth, 2, 2), (std::vector<double>{(0.1 + 0.3) / 2, 0.9}));
}

// When the list runs out before the last bin, the bin it ran out in keeps the
// mean of its records and every later bin is empty.
TEST(Bins, AListThatRunsOutEarlyLeavesTheLaterBinsEmpty) {
    StringSession t;
    Mat<double> list = pair_list({{0.2, 0.0}, {0.6, 1.0}});
    Mat<double> smooth(2, 4);
    for (int b = 1; b <= 4; ++b) smooth(2, b) = 12345.0;  // what an earlier slice left
    bin_means(t.io, list, 2, 0.0, 4.0, 4, smooth);
    // Both records lie within the first edge of 1, giving (0.2 + 0.6) / 2 = 0.4. The 12345 must be
    // gone from the other bins, since the matrix is used again from slice to slice.
    EXPECT_EQ(row(smooth, 2, 4), (std::vector<double>{0.4, E, E, E}));
    EXPECT_EQ(t.console.text(), " Problem in smoothing routine\n");
    EXPECT_EQ(t.log, " Problem in smoothing routine\n");
}

TEST(Bins, DistancesWithoutSpreadGiveTheMeanEverywhere) {
    StringSession t;
    Mat<double> list = pair_list({{0.1, 2.0}, {0.2, 2.0}, {0.6, 2.0}});
    Mat<double> smooth(2, 5);
    bin_means(t.io, list, 3, 2.0, 2.0, 5, smooth);
    // Summed in list order, since the comparison is exact and another order of additions may round
    // differently.
    const double mean = (0.1 + 0.2 + 0.6) / 3;
    EXPECT_EQ(row(smooth, 2, 5), std::vector<double>(5, mean));
    EXPECT_EQ(t.console.text(), "");
}

struct GapCase {
    const char* name;
    std::vector<double> bins;
    std::vector<double> filled;
};

TEST(Gaps, EmptyBinsAreFilledFromTheirNeighbours) {
    const std::vector<GapCase> cases = {
        {"inner gap: a straight line", {1, E, E, 4}, {1, 2, 3, 4}},
        {"two inner gaps", {0, E, 2, E, E, E, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"leading gap: the first value", {E, E, 5, 7}, {5, 5, 5, 7}},
        {"trailing gap: the last value", {2, 3, E, E}, {2, 3, 3, 3}},
        {"one value", {E, 4, E}, {4, 4, 4}},
        {"no gap", {0.5, 0.25}, {0.5, 0.25}},
    };
    for (const GapCase& c : cases) {
        const int n = static_cast<int>(c.bins.size());
        Mat<double> smooth(2, n);
        for (int b = 1; b <= n; ++b) smooth(2, b) = c.bins[static_cast<std::size_t>(b - 1)];
        // The result tells whether there was a value to fill from, not whether anything was
        // filled, so a curve without gaps also gives true. Between 1 and 4, two empty bins rise by
        // (4 - 1) / 3 = 1 each.
        EXPECT_TRUE(fill_gaps(smooth, n)) << c.name;
        EXPECT_EQ(row(smooth, 2, n), c.filled) << c.name;
    }
}

TEST(Gaps, NoBinWithAValueIsReportedAndLeftAlone) {
    Mat<double> smooth(2, 3);
    for (int b = 1; b <= 3; ++b) smooth(2, b) = E;
    EXPECT_FALSE(fill_gaps(smooth, 3));
    EXPECT_EQ(row(smooth, 2, 3), (std::vector<double>{E, E, E}));
}

// half_width counts the bins taken on each side of the centre; texture counts the passes.
struct KernelCase {
    const char* name;
    int half_width;
    int texture;
    std::vector<double> curve;  // on the plot scale
};

TEST(Kernel, MovingMeansShrinkAtTheEndsAndOnlyTheLastPassIsScaled) {
    const std::vector<double> bins = {0, 3, 6, 9, 12};
    // Puts a correlation of -1 at 5, 0 at 50 and 1 at 95. Scaling after every pass instead of the
    // last would apply this twice in the two-pass case.
    auto plot = [](double m) { return m * 45.0 + 50.0; };
    // The end bin has no left neighbour, so its first mean is (0 + 3) / 2 = 1.5; the second pass
    // makes it (1.5 + 3) / 2 = 2.25.
    const std::vector<KernelCase> cases = {
        {"one pass", 1, 1, {plot(1.5), plot(3), plot(6), plot(9), plot(10.5)}},
        // The second pass smooths 1.5, 3, 6, 9, 10.5.
        {"two passes", 1, 2, {plot(2.25), plot(3.5), plot(6), plot(8.5), plot(9.75)}},
        {"half-width 0", 0, 1, {plot(0), plot(3), plot(6), plot(9), plot(12)}},
        {"window wider than the curve", 9, 1, {plot(6), plot(6), plot(6), plot(6), plot(6)}},
    };
    for (const KernelCase& c : cases) {
        Mat<double> smooth(2, 5), smoothed(2, MAXBINS), save_line(NLINES_KEPT, MAXLINEPTS);
        for (int b = 1; b <= 5; ++b) {
            smooth(1, b) = b;
            smooth(2, b) = bins[static_cast<std::size_t>(b - 1)];
        }
        kernel_passes(smooth, smoothed, 5, c.half_width, c.texture, save_line);
        EXPECT_EQ(row(smoothed, 1, 5), (std::vector<double>{1, 2, 3, 4, 5})) << c.name;
        EXPECT_EQ(row(smoothed, 2, 5), c.curve) << c.name;
        EXPECT_EQ(row(save_line, NLINES_KEPT, 5), c.curve) << c.name;
        // The curve goes to the last kept line, and nothing may be written past its five points.
        EXPECT_EQ(save_line(NLINES_KEPT, 6), 0.0) << c.name;
    }
}

// The raw pairs and the bins share one x scale over the listed distances.
TEST(RawPoints, PairsStandOnTheScaleOfTheBins) {
    Mat<double> list = pair_list({{-1.0, 2.0}, {0.0, 4.0}, {1.0, 6.0}});
    Mat<double> smooth(2, 3);
    raw_points(list, 3, 2.0, 6.0, smooth);
    EXPECT_EQ(row(smooth, 1, 3), (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(row(smooth, 2, 3), (std::vector<double>{5, 50, 95}));
    // With equal limits there is no span to divide by, so each point stands in the middle, at 50.
    raw_points(list, 3, 3.0, 3.0, smooth);
    EXPECT_EQ(row(smooth, 1, 3), (std::vector<double>{50, 50, 50}));
}

TEST(Curve, BinsAreHeldToWhatAGraphLineHolds) {
    EXPECT_EQ(bins_for_window(639), 639);
    EXPECT_EQ(bins_for_window(1500), 1500);
    EXPECT_EQ(bins_for_window(1919), 1500);
    EXPECT_EQ(bins_for_window(1), 2);
    EXPECT_EQ(bins_for_window(0), 2);  // the window size could not be read
}

// The fraction is dropped towards zero, so -3.5 gives -3. A number too wide for the columns
// becomes six stars, and two blanks always follow. Converting 1.0e300 or NaN to an integer is
// undefined in C++, so the range must be tested before the cast.
TEST(Curve, SliceNamesAreTheWholeTimeIn6Columns) {
    EXPECT_EQ(slice_name(12.7), "    12  ");
    EXPECT_EQ(slice_name(-3.5), "    -3  ");
    EXPECT_EQ(slice_name(1999.0), "  1999  ");
    EXPECT_EQ(slice_name(1234567.0), "******  ");
    EXPECT_EQ(slice_name(1.0e300), "******  ");
    EXPECT_EQ(slice_name(NaN), "******  ");
}

}  // namespace
}  // namespace quor
