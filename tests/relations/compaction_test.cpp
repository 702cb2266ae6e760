/*
 * Covers the routines that drop units from vectors and matrices, pack what is kept to the front,
 * and renumber references to match. Most calls pass the same object as input and output, so
 * packing in place must work. The kept count comes back through an argument or as the return
 * value, and the places beyond it are not cleared. Counts start at -1 in the tests, so a routine
 * that forgot to set one would be noticed.
 */
#include "relations/compaction.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(ClearThis, DropsOneUnitsFlagAndItsFirstCoefficients) {
    Mat<double> B(4, 3);
    B.fill(1.0);
    Vec<bool> flags(3, true);
    CLEAR_THIS(2, flags, 3, B, 4, 3, 3);
    EXPECT_FALSE(flags(2));
    EXPECT_TRUE(flags(1) && flags(3));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(B(i, 2), -99.0);
    // Row 4 lies beyond the first three coefficients, so it keeps its old value while rows 1 to 3
    // get -99.
    EXPECT_EQ(B(4, 2), 1.0);
    EXPECT_EQ(B(1, 1), 1.0);
    // A unit beyond those in use changes nothing.
    CLEAR_THIS(3, flags, 2, B, 4, 3, 3);
    EXPECT_TRUE(flags(3));
    EXPECT_EQ(B(1, 3), 1.0);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(StripMask, KeepsTheFlaggedEntriesInOrderAndLeavesTheTail) {
    Vec<double> v(3);
    v(1) = 1.5, v(2) = 2.5, v(3) = 3.5;
    Vec<bool> keep(3, true);
    keep(2) = false;
    int n = -1;
    // Entry 3 moves down to place 2, and its old copy stays in place 3; callers must go by n, not
    // by the vector's length.
    STRIPMASKR(v, v, 3, n, keep);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(v(1), 1.5);
    EXPECT_EQ(v(2), 3.5);
    EXPECT_EQ(v(3), 3.5);  // beyond the new count: as it was

    Vec<bool> none(3, false);
    Vec<double> w(3, 9.0);
    // With nothing kept the count is 0 and the separate output is not written at all.
    STRIPMASKR(v, w, 3, n, none);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(w(1), 9.0);

    Vec<std::int32_t> ids(4);
    for (int i = 1; i <= 4; ++i) ids(i) = 10 * i;
    Vec<bool> keep4(4, true);
    keep4(1) = keep4(3) = false;
    STRIPMASKI(ids, ids, 4, n, keep4);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ids(1), 20);
    EXPECT_EQ(ids(2), 40);

    Vec<bool> flags(4, false);
    flags(2) = true;
    // Entries 2 and 4 are kept, so true, false moves to places 1 and 2. Place 2 held true before
    // and now holds the old fourth flag.
    STRIPMASKL(flags, flags, 4, n, keep4);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(flags(1));
    EXPECT_FALSE(flags(2));
}

TEST(StripMask, ByTheFlagOfEachEntrysUnit) {
    Vec<std::int32_t> in(3), group(3), out(3, 0);
    in(1) = 7, in(2) = 8, in(3) = 9;
    group(1) = 2, group(2) = 1, group(3) = 2;
    Vec<bool> mask(3, true);
    mask(2) = false;
    int n = -1;
    // The mask is looked up by unit, not by position: entries 1 and 3 belong to unit 2, which is
    // off, so just the 8 of unit 1 is left.
    STRIPMASKI2(in, out, group, 3, n, mask);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out(1), 8);
}

TEST(DeleteRcMask, PacksColumnsOrRows) {
    Mat<double> x(2, 3);
    for (int j = 1; j <= 3; ++j) x(1, j) = j, x(2, j) = 3 + j;
    Vec<bool> cols(3, true);
    cols(2) = false;
    int n = -1;
    // The last argument chooses the direction: false packs columns, true packs rows. Column 3,
    // holding 3 and 6, moves into place 2.
    DELETERCMASK(x, x, 2, 3, 2, 3, n, cols, false);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(x(1, 1), 1.0);
    EXPECT_EQ(x(2, 1), 4.0);
    EXPECT_EQ(x(1, 2), 3.0);
    EXPECT_EQ(x(2, 2), 6.0);
    EXPECT_EQ(x(1, 3), 3.0);  // the old third column stays
    EXPECT_EQ(x(2, 3), 6.0);

    Mat<double> y(2, 3);
    for (int j = 1; j <= 3; ++j) y(1, j) = j, y(2, j) = 3 + j;
    Vec<bool> rows(2, true);
    rows(1) = false;
    DELETERCMASK(y, y, 2, 2, 2, 3, n, rows, true);
    ASSERT_EQ(n, 1);
    // Row 2, holding 4, 5 and 6, has moved up into row 1.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(y(1, j), 3.0 + j);
}

TEST(DockMaskI2, LowersEachNumberByTheRemovedUnitsBelowIt) {
    Vec<bool> killed(5, false);
    killed(2) = killed(4) = true;
    Vec<std::int32_t> units(4);
    units(1) = 1, units(2) = 3, units(3) = 5, units(4) = 3;
    // Units 2 and 4 are gone: 3 has one removed unit below it and becomes 2, while 5 has two and
    // becomes 3.
    ASSERT_TRUE(DOCKMASKI2(units, units, units, 4, 5, killed));
    EXPECT_EQ(units(1), 1);
    EXPECT_EQ(units(2), 2);
    EXPECT_EQ(units(3), 3);
    EXPECT_EQ(units(4), 2);

    // An entry of a removed unit would name its neighbour: refused, and
    // nothing is renumbered.
    Vec<std::int32_t> stale(2);
    // The valid entry comes first on purpose: it would already be lowered to 2 if the routine
    // renumbered before checking the whole list.
    stale(1) = 3, stale(2) = 2;
    EXPECT_FALSE(DOCKMASKI2(stale, stale, stale, 2, 5, killed));
    EXPECT_EQ(stale(1), 3);
    EXPECT_EQ(stale(2), 2);
    stale(2) = 6;  // no such unit
    EXPECT_FALSE(DOCKMASKI2(stale, stale, stale, 2, 5, killed));
}

TEST(PairCompaction, KeepsTheRowsAndColumnsOfTheKeptUnits) {
    Mat<double> p(4, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) p(i, j) = 10 * i + j;
    // Each element spells out its old row and column, so a misplaced one shows where it came from:
    // the new (2, 3) must be 34, from old row 3 and column 4.
    Vec<bool> keep(4, true);
    keep(2) = false;
    ASSERT_EQ(keep_pair_rows_and_columns<double>(p, 4, keep), 3);
    const int old[] = {1, 3, 4};
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) EXPECT_EQ(p(a, b), 10 * old[a - 1] + old[b - 1]);
}

}  // namespace
}  // namespace quor
