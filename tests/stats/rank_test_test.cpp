#include "stats/rank_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

// A matrix of the given columns, with a declared row capacity one more than
// the rows in use.
struct Columns {
    explicit Columns(std::vector<std::vector<double>> cols) : nrow(static_cast<int>(cols[0].size())),
                                                             ncol(static_cast<int>(cols.size())) {
        data.assign(static_cast<std::size_t>((nrow + 1) * ncol), 777.0);
        for (int j = 1; j <= ncol; ++j)
            for (int i = 1; i <= nrow; ++i) A()(i, j) = cols[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
    }
    MatRef<double> A() { return MatRef<double>(data.data(), nrow + 1, ncol); }
    int rank(bool& ierr) {
        int r = -5;
        DGRAM(A(), nrow + 1, nrow, ncol, r, ierr);
        return r;
    }
    std::vector<double> data;
    int nrow, ncol;
};

TEST(DmxspTest, SumsInIndexOrderAndIsZeroForNoEntries) {
    std::vector<double> a = {1e16, 1.0, -1e16}, b = {1.0, 1.0, 1.0};
    EXPECT_EQ(DMXSP(vec_ref(a), vec_ref(b), 3), 0.0);  // (1e16 + 1) - 1e16 in order
    EXPECT_EQ(DMXSP(vec_ref(a), vec_ref(b), 0), 0.0);
    EXPECT_EQ(DMXSP(vec_ref(a), vec_ref(b), -2), 0.0);
    EXPECT_EQ(kRankTolerance, 5.9604644775390625e-6);
}

TEST(DgramTest, RanksAndLeavesOrthonormalAndZeroColumns) {
    Columns c({{1, 1, 1}, {2, 2, 2}});
    bool ierr = true;
    EXPECT_EQ(c.rank(ierr), 1);
    EXPECT_FALSE(ierr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(c.A()(i, 1), 1.0 / std::sqrt(3.0), 1e-15);
        EXPECT_EQ(c.A()(i, 2), 0.0);
    }
    EXPECT_EQ(c.A()(4, 1), 777.0);  // rows beyond NROW untouched

    struct Case {
        std::vector<std::vector<double>> cols;
        int rank;
    } cases[] = {
        {{{1, 1, 1}, {1, 2, 3}, {0, 1, 2}}, 2},
        {{{1, 1, 1}, {1, 2, 3}, {0, 1, 2.000002}}, 2},   // one part in a million of its length
        {{{1, 1, 1}, {1, 2, 3}, {0, 1, 2.04}}, 3},       // about one per cent
        {{{3, 4}}, 1},
        // A dependent column between two independent ones takes no part.
        {{{1, 1, 1, 1}, {2, 2, 2, 2}, {1, 2, 3, 5}}, 2},
    };
    for (auto& k : cases) {
        Columns m(k.cols);
        EXPECT_EQ(m.rank(ierr), k.rank);
        EXPECT_FALSE(ierr);
    }
    Columns single({{3, 4}});
    single.rank(ierr);
    EXPECT_DOUBLE_EQ(single.A()(1, 1), 0.6);
    EXPECT_DOUBLE_EQ(single.A()(2, 1), 0.8);

    Columns mid({{1, 1, 1, 1}, {2, 2, 2, 2}, {1, 2, 3, 5}});
    mid.rank(ierr);
    double dot = 0, len = 0;
    for (int i = 1; i <= 4; ++i) {
        dot += mid.A()(i, 1) * mid.A()(i, 3);
        len += mid.A()(i, 3) * mid.A()(i, 3);
    }
    EXPECT_NEAR(dot, 0.0, 1e-15);
    EXPECT_NEAR(len, 1.0, 1e-15);
}

TEST(DgramTest, ATestThatCannotFinishSetsItsFlagAndLeavesTheRank) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<std::vector<double>>> cases = {
        {{1, 2, 3}, {0, 0, 0}},    // a later column of zeros
        {{0, 0, 0}, {1, 2, 3}},    // a first column of zeros is tested like the others
        {{1, 2, 3}, {1, nan, 3}},
        {{1, inf, 3}, {1, 2, 3}},
    };
    for (auto& cols : cases) {
        Columns m(cols);
        bool ierr = false;
        EXPECT_EQ(m.rank(ierr), -5);
        EXPECT_TRUE(ierr);
    }
    std::vector<double> wide(3 * 101, 1.0);
    int r = -5;
    bool ierr = false;
    DGRAM(MatRef<double>(wide.data(), 3, 101), 3, 3, 101, r, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(r, -5);
}

}  // namespace
}  // namespace quor
