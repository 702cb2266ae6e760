/*
 * Deletes, inserts and copies rows or columns inside fixed storage, and edits integer lists in the
 * same manner. The routines shift lines in place and update the count passed to them, so the tests
 * look at both the moved values and the leftovers past the new count. An operation that would
 * exceed the capacity must leave the counts alone and set the error flag.
 */
#include "matrix/edits.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/messages.h"
#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

// Reads down to the row capacity and not just to the count in use, which makes the leftover rows
// visible to the comparisons.
template <class T>
std::vector<T> column(const Mat<T>& m, int j) {
    std::vector<T> c;
    for (int i = 1; i <= m.ld(); ++i) c.push_back(m(i, j));
    return c;
}

TEST(Edits, DeleteRowsMovesTheLaterOnesUpAndLeavesTheOldTail) {
    Mat<double> m = numbered<double>(5, 2);
    int nr = 5, nc = 2;
    // Starting at row 2, two rows go: 41 and 51 move up to rows 2 and 3. Rows 4 and 5 are not
    // cleared and so appear twice.
    DELETERCREAL(m, 5, 2, nr, nc, 2, 2, true);
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(column(m, 1), (std::vector<double>{11, 41, 51, 41, 51}));
    // The last row: nothing moves, the count still falls.
    DELETERCREAL(m, 5, 2, nr, nc, 3, 1, true);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(column(m, 2), (std::vector<double>{12, 42, 52, 42, 52}));
    // Nothing to delete.
    DELETERCREAL(m, 5, 2, nr, nc, 1, 0, true);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(column(m, 1), (std::vector<double>{11, 41, 51, 41, 51}));
}

TEST(Edits, DeleteColumnsOfIntegers) {
    Mat<int> m = numbered<int>(2, 4);
    int nr = 2, nc = 4;
    // Column 1 goes and the other three move left; column 4 keeps its old values, so 24 stands in
    // both columns 3 and 4.
    DELETERCINT(m, 2, 4, nr, nc, 1, 1, false);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(m(1, 1), 12);
    EXPECT_EQ(m(2, 3), 24);
    EXPECT_EQ(m(2, 4), 24);
}

TEST(Edits, InsertRowsKeepsTheOpenedRows) {
    IoFixture f;
    Mat<double> m = numbered<double>(5, 2);
    int nr = 3, nc = 2;
    bool ierr = false;
    // The start row itself moves: rows 2 and 3 go to 4 and 5. The opened rows keep 21 and 31 until
    // the caller fills them.
    INSERTRCREAL(f.io, m, 5, 2, nr, nc, 2, 2, true, ierr);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(nr, 5);
    EXPECT_EQ(column(m, 1), (std::vector<double>{11, 21, 31, 21, 31}));
}

TEST(Edits, InsertColumnWithTheCountPassedAsStart) {
    IoFixture f;
    Mat<double> m = numbered<double>(2, 6);
    int nr = 2, nc = 4;
    bool ierr = false;
    // The same variable is both the count to be raised and the start. The start must remain 4
    // throughout; read again after the count had risen, it would be 5 and column 4 would not be
    // moved.
    INSERTRCREAL(f.io, m, 2, 6, nr, nc, nc, 1, false, ierr);
    EXPECT_EQ(nc, 5);
    EXPECT_EQ(m(1, 5), 14.0);
    EXPECT_EQ(m(1, 4), 14.0);
    EXPECT_EQ(m(2, 6), 26.0);
}

TEST(Edits, GrowingPastTheCapacityIsRefused) {
    struct Case {
        bool rows;
        int nr, nc, grow;
        bool refused;
    } cases[] = {
        {true, 2, 2, 2, false},   // rows reach LD 4 exactly
        {true, 3, 2, 2, true},    // one row too many
        {false, 2, 1, 2, false},  // columns reach NCD 3 exactly
        {false, 2, 2, 2, true},
    };
    for (const Case& c : cases) {
        // The real and the integer form must refuse and accept the same cases.
        for (int form = 0; form < 2; ++form) {
            IoFixture f;
            bool ierr = false;
            int nr = c.nr, nc = c.nc;
            if (form == 0) {
                Mat<double> m = numbered<double>(4, 3);
                INSERTRCREAL(f.io, m, 4, 3, nr, nc, 1, c.grow, c.rows, ierr);
            } else {
                Mat<int> m = numbered<int>(4, 3);
                INSERTRCINT(f.io, m, 4, 3, nr, nc, 1, c.grow, c.rows, ierr);
            }
            EXPECT_EQ(ierr, c.refused);
            if (c.refused) {
                // A refused insertion leaves both counts as they were, and the message goes to
                // window and log with 20 tones.
                EXPECT_EQ(nr, c.nr);
                EXPECT_EQ(nc, c.nc);
                EXPECT_EQ(f.window(), errmess_line(180) + "\n");
                EXPECT_EQ(f.log, errmess_line(180) + "\n");
                EXPECT_EQ(f.tone.calls.size(), 20u);
            } else {
                EXPECT_EQ(c.rows ? nr : nc, (c.rows ? c.nr : c.nc) + c.grow);
                EXPECT_EQ(f.window(), "");
            }
        }
    }
}

TEST(Edits, CopyALineAsTheNewLast) {
    IoFixture f;
    Mat<double> m = numbered<double>(2, 4);
    int nr = 2, nc = 3;
    bool ierr = false;
    // Column 1 is copied behind the last one in use, and the count rises from 3 to 4, which is the
    // full capacity.
    COPYRCREAL(f.io, m, 2, 4, nr, nc, 1, false, ierr);
    EXPECT_EQ(nc, 4);
    EXPECT_EQ(m(1, 4), 11.0);
    EXPECT_EQ(m(2, 4), 21.0);
    // No fifth column and no third row.
    COPYRCREAL(f.io, m, 2, 4, nr, nc, 1, false, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(nc, 4);
    // Cleared so that the refused row has to set the flag itself.
    ierr = false;
    COPYRCREAL(f.io, m, 2, 4, nr, nc, 1, true, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(nr, 2);
}

TEST(Edits, DeleteFromAListInPlace) {
    std::vector<int> l = {4, 7, 4, 9};
    int n = 4;
    // Writing 7 into the first place changes the very entry that was passed as the value. The
    // comparison must go on using 4; against 7 the second 4 would survive and the count would be
    // 3.
    DELETEINTEL(vec_ref(l), l[0], vec_ref(l), n);  // the value is an entry of the list itself
    EXPECT_EQ(n, 2);
    // The two survivors are moved to the front, and the places past the new count keep 4 and 9.
    EXPECT_EQ(l, (std::vector<int>{7, 9, 4, 9}));
    std::vector<int> out(4, 0);
    // The value 5 does not occur, so the two entries in use are copied unchanged and the rest of
    // the output stays 0.
    DELETEINTEL(vec_ref(l), 5, vec_ref(out), n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out, (std::vector<int>{7, 9, 0, 0}));
}

// The direction is taken from the list itself: 5, 3, 1 is treated as descending, so 4 goes second.
// Lists that are empty or have equal entries count as ascending, which puts 1 before 3, 3 and 4
// after it.
TEST(Edits, InsertIntoASortedList) {
    struct Case {
        std::vector<int> list;
        int val;
        std::vector<int> expect;
    } cases[] = {
        {{1, 3, 5}, 4, {1, 3, 4, 5}}, {{1, 3, 5}, 0, {0, 1, 3, 5}}, {{1, 3, 5}, 9, {1, 3, 5, 9}},
        {{5, 3, 1}, 4, {5, 4, 3, 1}}, {{2, 2, 5}, 3, {2, 2, 3, 5}}, {{2, 2, 5}, 2, {2, 2, 2, 5}},
        {{}, 7, {7}},                 {{3, 3}, 1, {1, 3, 3}},       {{3, 3}, 4, {3, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> l = c.list;
        // Adds the one free place the insertion needs, since the routine shifts entries within the
        // given storage; the -1 must be gone afterwards.
        l.push_back(-1);
        int n = static_cast<int>(c.list.size());
        INSERTINTEL(vec_ref(l), c.val, n);
        EXPECT_EQ(n, static_cast<int>(c.expect.size()));
        EXPECT_EQ(l, c.expect);
    }
}

}  // namespace
}  // namespace quor
