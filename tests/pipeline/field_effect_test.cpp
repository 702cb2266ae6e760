// The pair selection and the sums of one slice of the field effect, the time
// windows and the unit times, and the results-file record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pipeline/field_effect.h"
#include "pipeline/results_file.h"
#include "pipeline/time_slices.h"
#include "relations/line_form.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Three groups of nested cases with the pairs
//   (1,2): distance 1, correlation 0.5
//   (1,3): distance 2, correlation 0.25
//   (2,3): distance 3, correlation -0.5
// and per-unit values 0.5, -1.0 and none.
struct ThreeUnits {
    StringSession t;
    quor::Run& r = t.run();
    Vec<double> times{3, 0.0};

    ThreeUnits() {
        r.data.NESTED = true;
        r.data.NUNITS = 3;
        EXPECT_EQ(r.pairs.resize(3), ALLOC_OK);
        pair(1, 2, 1.0, 0.5);
        pair(1, 3, 2.0, 0.25);
        pair(2, 3, 3.0, -0.5);
        r.pairs.VEC_NOW(1) = 0.5;
        r.pairs.VEC_NOW(2) = -1.0;
        r.pairs.VEC_NOW(3) = r.fixed.MISSING;
        for (int g = 1; g <= 3; ++g) r.data.GPID2(g) = 10 * g;
        r.pairs.MASK.fill(true);
    }
    void pair(int i, int j, double d, double g) {
        r.pairs.DIST(i, j) = r.pairs.DIST(j, i) = d;
        r.pairs.GAM(i, j) = r.pairs.GAM(j, i) = g;
    }
    SliceSums sums(double slice_time = 0.0) { return slice_sums(t.io, r, 3, slice_time, times); }
};

TEST(SliceSums, AllPairsCount) {
    ThreeUnits u;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NUM, 0.5 * 1 + 0.25 * 2 + -0.5 * 3);  // -0.5
    EXPECT_EQ(s.LDEN, 0.5 + 0.25 + -0.5);             // 0.25
    EXPECT_EQ(s.FDEN, 1.0 + 2.0 + 3.0);
    EXPECT_EQ(s.NPAIRS, 3);
    EXPECT_EQ(s.value_sum, 1.5);  // |0.5| + |-1.0|; the third unit has none
    EXPECT_EQ(s.value_count, 2);
    EXPECT_TRUE(u.r.pairs.MASK(1, 2));
    EXPECT_TRUE(u.r.pairs.MASK(2, 3));
    EXPECT_EQ(u.t.log, "");
}

TEST(SliceSums, PairsWithoutADistanceOrACorrelationAreLeftOut) {
    ThreeUnits u;
    u.r.pairs.DIST(2, 3) = u.r.fixed.MISSING;
    u.r.pairs.GAM(1, 3) = u.r.fixed.MISSING;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NUM, 0.5);
    EXPECT_EQ(s.LDEN, 0.5);
    EXPECT_EQ(s.FDEN, 1.0);
    EXPECT_EQ(s.NPAIRS, 1);
    EXPECT_FALSE(u.r.pairs.MASK(1, 3));
    EXPECT_FALSE(u.r.pairs.MASK(2, 3));
    EXPECT_TRUE(u.r.pairs.MASK(3, 2));  // below the diagonal nothing is written
}

TEST(SliceSums, ADistanceThatIsNotANumberIsPresent) {
    ThreeUnits u;
    u.r.pairs.DIST(1, 2) = NaN;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NPAIRS, 3);
    EXPECT_TRUE(std::isnan(s.NUM));
}

TEST(SliceSums, WithoutSelfUnitsOfOneIdArePassedOverSilently) {
    ThreeUnits u;
    u.r.settings.SELF = false;
    u.r.data.GPID2(2) = u.r.data.GPID2(1);
    u.r.settings.DEBUGDO = true;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NPAIRS, 2);
    EXPECT_EQ(s.NUM, 0.25 * 2 + -0.5 * 3);
    EXPECT_FALSE(u.r.pairs.MASK(1, 2));
    // Only the counted pairs are listed, with the running sums.
    EXPECT_EQ(u.t.log,
              "   10   30               0.5000               0.2500               2.0000\n"
              "   10   30              -1.0000              -0.2500               5.0000\n");
}

// Case-level data compare the case ids, not the group ids of an earlier file.
// The pairs left out for a missing value are listed too, as the data's
// level and the time mode say.
TEST(SliceSums, PairsWithoutValuesAreListedWithDebug) {
    ThreeUnits u;
    u.r.settings.DEBUGDO = true;
    u.r.pairs.DIST(2, 3) = u.r.fixed.MISSING;
    u.sums();
    EXPECT_EQ(u.t.log.substr(u.t.log.rfind('\n', u.t.log.size() - 2) + 1), " No valid observations for 20 30\n");

    ThreeUnits c;
    c.r.data.NESTED = false;
    c.r.settings.DEBUGDO = c.r.file.TIMEON = true;
    for (int i = 1; i <= 3; ++i) {
        c.r.data.GPID(i) = 100 + i;
        c.times(i) = 1.5 * i;
    }
    c.r.pairs.GAM(1, 2) = c.r.fixed.MISSING;
    c.r.settings.TWINDOW = 10.0;
    c.sums();
    EXPECT_EQ(c.t.log,
              " No valid observations for group  101 at time     1.50 and group  102 at time     3.00.\n"
              "  101      1.50  103      4.50               0.5000               0.2500               2.0000\n"
              "  102      3.00  103      4.50              -1.0000              -0.2500               5.0000\n");
}

TEST(SliceSums, CaseLevelDataCompareTheCaseIds) {
    ThreeUnits u;
    u.r.data.NESTED = false;
    u.r.settings.SELF = false;
    for (int i = 1; i <= 3; ++i) u.r.data.GPID(i) = 7;
    u.r.data.GPID(3) = 8;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NPAIRS, 2);
    EXPECT_FALSE(u.r.pairs.MASK(1, 2));
}

TEST(SliceSums, LoggedDistancesAndWeights) {
    ThreeUnits u;
    u.r.file.LOG = true;
    u.pair(1, 2, std::exp(1.0) - 1.0, 0.5);
    u.pair(1, 3, 0.0, 0.25);
    SliceSums s = u.sums();
    EXPECT_EQ(s.FDEN, std::log(std::exp(1.0) - 1.0 + 1.0) + 0.0 + std::log(4.0));
    EXPECT_EQ(s.NUM, 0.5 * std::log(std::exp(1.0) - 1.0 + 1.0) + 0.25 * 0.0 + -0.5 * std::log(4.0));

    ThreeUnits w;
    w.r.file.WEIGHT = true;
    ASSERT_EQ(w.r.on_demand.WGHT.allocate(3, 3), ALLOC_OK);
    w.r.on_demand.WGHT(1, 2) = 2.0;  // the scaled weights of the upper triangle
    w.r.on_demand.WGHT(1, 3) = 0.5;
    w.r.on_demand.WGHT(2, 3) = 1.0;
    w.r.on_demand.WGHT(2, 1) = 99.0;  // the raw ones below are not read
    SliceSums ws = w.sums();
    EXPECT_EQ(ws.NUM, 0.5 * 1 * 2.0 + 0.25 * 2 * 0.5 + -0.5 * 3 * 1.0);
    EXPECT_EQ(ws.LDEN, 0.5 * 2.0 + 0.25 * 0.5 + -0.5 * 1.0);
    EXPECT_EQ(ws.FDEN, 1 * 2.0 + 2 * 0.5 + 3 * 1.0);
}

// With MOVE a unit is in the slice when its time, the difference cut to an
// integer, is within the window: 2.9 is inside a window of 0 around 2.0,
// 3.0 is not.
TEST(SliceSums, SlicesCountTheUnitsInsideTheirWindow) {
    ThreeUnits u;
    u.r.file.MOVE = u.r.file.TIMEON = true;
    u.r.settings.TWINDOW = 0.0;
    u.times(1) = 2.0;
    u.times(2) = 2.9;
    u.times(3) = 3.0;
    u.r.pairs.VEC_NOW(3) = 4.0;
    SliceSums s = u.sums(2.0);
    EXPECT_EQ(s.NPAIRS, 1);
    EXPECT_EQ(s.NUM, 0.5);
    EXPECT_EQ(s.LDEN, 0.5);
    EXPECT_EQ(s.FDEN, 1.0);
    EXPECT_EQ(s.value_sum, 1.5);  // unit 3 is outside the slice
    EXPECT_EQ(s.value_count, 2);
    EXPECT_TRUE(u.r.pairs.MASK(1, 2));
    EXPECT_FALSE(u.r.pairs.MASK(1, 3));
    EXPECT_FALSE(u.r.pairs.MASK(2, 3));
}

TEST(SliceSums, WithoutSlicesTheTimesOfThePairAreCompared) {
    ThreeUnits u;
    u.r.file.TIMEON = true;
    u.r.settings.TWINDOW = 0.0;
    u.times(1) = 1.0;
    u.times(2) = 1.5;  // not cut to an integer: outside a window of 0
    u.times(3) = 1.0;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NPAIRS, 1);
    EXPECT_EQ(s.NUM, 0.25 * 2);
    EXPECT_TRUE(u.r.pairs.MASK(1, 3));
    EXPECT_EQ(s.value_count, 2);  // the per-unit values do not depend on the window
}

TEST(SliceSums, InAggregateModeUnitsOutsideTheGroupsTakeNoPart) {
    ThreeUnits u;
    u.r.file.AGGMODE = true;
    u.r.file.DOGROUP(1) = false;
    SliceSums s = u.sums();
    EXPECT_EQ(s.NPAIRS, 1);
    EXPECT_EQ(s.NUM, -1.5);
    EXPECT_EQ(s.value_sum, 1.0);
    EXPECT_FALSE(u.r.pairs.MASK(1, 2));
    EXPECT_FALSE(u.r.pairs.MASK(1, 3));
}

// Passing over the rows outside a slice changes no result: the same sums,
// pair count, MASK and pair list as the full walk, slice after slice, a value
// that is not a number in an outside row included. The pair list is the
// line forms of DIST and GAM under the slice's MASK.
TEST(SliceSums, RowsOutsideTheSliceArePassedOverExactly) {
    for (bool poisoned : {false, true}) {
        StringSession t;
        quor::Run& r = t.run();
        const int n = 40;
        r.data.NESTED = false;
        r.data.NUNITS = n;
        ASSERT_EQ(r.pairs.resize(n), ALLOC_OK);
        Vec<double> times(n, 0.0);
        for (int i = 1; i <= n; ++i) {
            r.data.GPID(i) = i;
            r.pairs.VEC_NOW(i) = (i % 7) / 3.0 - 1.0;
            times(i) = 1 + i % 5;
            for (int j = 1; j <= n; ++j) {
                r.pairs.DIST(i, j) = 0.1 * ((i * 7 + j * 13) % 17);
                r.pairs.GAM(i, j) = std::sin(0.3 * i + 0.7 * j);
            }
        }
        r.pairs.DIST(3, 9) = r.fixed.MISSING;
        if (poisoned) r.pairs.GAM(2, 30) = NaN;  // unit 2 has time 3, outside the first slice, in the second
        r.file.MOVE = r.file.TIMEON = r.file.LOG = true;
        r.settings.TWINDOW = 0.0;
        SliceRows rows;
        ASSERT_TRUE(slice_rows(r, n, rows));
        EXPECT_EQ(rows.FINITE(2), !poisoned);
        EXPECT_TRUE(rows.FINITE(3));

        // The full walks first, then the slices one after another over the rows.
        const double slices[] = {2.0, 3.0, 5.0};
        std::vector<SliceSums> full;
        std::vector<std::vector<bool>> full_mask;
        for (double slice : slices) {
            r.pairs.MASK.fill(true);
            full.push_back(slice_sums(t.io, r, n, slice, times));
            full_mask.emplace_back();
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) full_mask.back().push_back(r.pairs.MASK(i, j));
        }
        Mat<double> list(2, n * (n - 1) / 2);
        r.pairs.MASK.fill(true);  // as the step starts it
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(slices[k]);
            PairList listed{list};
            const SliceSums passed = slice_sums(t.io, r, n, slices[k], times, &rows, &listed);
            const SliceSums& whole = full[static_cast<std::size_t>(k)];
            EXPECT_EQ(passed.NPAIRS, whole.NPAIRS);
            EXPECT_EQ(std::isnan(whole.NUM), poisoned);
            if (!std::isnan(whole.NUM)) {
                EXPECT_EQ(passed.NUM, whole.NUM);
                EXPECT_EQ(passed.LDEN, whole.LDEN);
                EXPECT_EQ(passed.FDEN, whole.FDEN);
            }
            EXPECT_EQ(std::isnan(passed.NUM), std::isnan(whole.NUM));
            EXPECT_EQ(std::isnan(passed.LDEN), std::isnan(whole.LDEN));
            EXPECT_EQ(passed.value_sum, whole.value_sum);
            EXPECT_EQ(passed.value_count, whole.value_count);
            // Above the diagonal as the full walk; on and below it as the start left it.
            std::size_t e = 0;
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i, ++e)
                    ASSERT_EQ(r.pairs.MASK(i, j), i < j ? bool(full_mask[static_cast<std::size_t>(k)][e]) : true)
                        << i << "," << j;

            Vec<double> dists(n * n), gams(n * n);
            LineFormArgs dform{.MATRIX = r.pairs.DIST, .NROW = n, .NCOL = n, .SYMM = true, .LINE = dists};
            LineFormArgs gform{.MATRIX = r.pairs.GAM, .NROW = n, .NCOL = n, .SYMM = true, .LINE = gams};
            MAT2LINM(t.io, dform, r.pairs.MASK);
            MAT2LINM(t.io, gform, r.pairs.MASK);
            int nd = dform.NLINE, kept = 0;
            STRIPMISS2(dists, gams, nd, kept, r.fixed.MISSING);
            ASSERT_EQ(listed.NLISTED, kept);
            EXPECT_EQ(kept, whole.NPAIRS);
            double lo = 999999999999.0, hi = 0.0;
            for (int k = 1; k <= kept; ++k) {
                const double d = std::log(dists(k) + 1.0);
                EXPECT_EQ(list(1, k), gams(k)) << k;
                EXPECT_EQ(list(2, k), d) << k;
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            EXPECT_EQ(listed.dmin, lo);
            EXPECT_EQ(listed.dmax, hi);
        }
    }
}

TEST(TimeWindows, UnitsWithoutATimeAreOutsideEveryWindow) {
    const double M = -99.0;
    EXPECT_TRUE(inside_slice(2.9, 2.0, 0.0, M));
    EXPECT_FALSE(inside_slice(3.0, 2.0, 0.0, M));
    EXPECT_TRUE(inside_slice(1.1, 2.0, 0.0, M));
    EXPECT_TRUE(inside_slice(3.5, 2.0, 1.0, M));
    EXPECT_FALSE(inside_slice(M, -98.5, 5.0, M));
    EXPECT_FALSE(inside_slice(NaN, 2.0, 1.0e9, M));
    EXPECT_FALSE(inside_slice(1.0e30, 0.0, 1.0e9, M));
    EXPECT_TRUE(inside_pair_window(1.0, 1.0, 0.0, M));
    EXPECT_FALSE(inside_pair_window(1.0, 1.5, 0.0, M));
    EXPECT_TRUE(inside_pair_window(1.0, 1.5, 0.5, M));
    EXPECT_FALSE(inside_pair_window(M, M, 1.0, M));
    EXPECT_FALSE(inside_pair_window(1.0, NaN, 1.0, M));
}

// Outside aggregate mode the time of a group is the time of its first case.
TEST(UnitTimes, GroupsTakeTheTimeOfTheirFirstCase) {
    StringSession t;
    quor::Run& r = t.run();
    r.data.NESTED = true;
    r.data.NCASES = 5;
    const int unit[] = {1, 1, 2, 3, 3};
    const double time[] = {4.0, 5.0, 6.0, 7.0, 8.0};
    for (int i = 1; i <= 5; ++i) {
        r.data.FIXGPID(i) = unit[i - 1];
        r.slices.TIME(i) = time[i - 1];
    }
    Vec<double> units(3, 0.0);
    unit_times(r, units);
    EXPECT_EQ(units(1), 4.0);
    EXPECT_EQ(units(2), 6.0);
    EXPECT_EQ(units(3), 7.0);

    r.slices.TIMEBYUNIT = true;  // TIME was filled from the group-level data
    unit_times(r, units);
    EXPECT_EQ(units(2), 5.0);

    r.data.NESTED = false;  // units are cases
    r.slices.TIMEBYUNIT = false;
    unit_times(r, units);
    EXPECT_EQ(units(2), 5.0);
    EXPECT_EQ(units(3), 6.0);
}

TEST(ResultsRecord, FieldsInTheFreeLayout) {
    EXPECT_EQ(field_effect_record(3, false, 0.0, -0.5, -2.0, -0.25, -0.1875), " 3 1 -0.5 -2 -0.25 -0.1875");
    EXPECT_EQ(field_effect_record(12, true, 1999.0, 1.5, 0.75, 0.125, 0.0625), " 12 1999 1 1.5 0.75 0.125 0.0625");
    // Figures that could not be formed are written as the missing value.
    EXPECT_EQ(field_effect_record(1, false, 0.0, 0.0, NaN, NaN, NaN), " 1 1 0 -99 -99 -99");
    EXPECT_EQ(field_effect_record(2, true, 3.0, 5.0, 2.5, -INFINITY, INFINITY), " 2 3 1 5 2.5 -99 -99");
}

}  // namespace
}  // namespace quor
