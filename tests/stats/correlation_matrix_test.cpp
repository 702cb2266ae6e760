#include "stats/correlation_matrix.h"

#include <cmath>
#include <limits>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A data matrix of cases (rows) by variables, column-major, with room for
// NVMAX variables, and the outputs of one call, filled with a marker so that
// what the call leaves alone shows.
struct Corrs {
    static constexpr double UNTOUCHED = 42.0;
    Corrs(int nr, int nvmax, std::vector<std::vector<double>> rows)
        : nr(nr), nvmax(nvmax), x(nr, nvmax), corr(nvmax, nvmax), corvec(nvmax * (nvmax - 1) / 2) {
        for (int i = 1; i <= nr; ++i)
            for (int j = 1; j <= static_cast<int>(rows[i - 1].size()); ++j) x(i, j) = rows[i - 1][j - 1];
        corr.fill(UNTOUCHED);
        corvec.fill(UNTOUCHED);
    }
    bool run(Io& io, bool listwise, int nc, bool verbose = false) {
        return DOCORRS(io, x, nr, nvmax, listwise, nr, nc, corr, corvec, MISS, verbose);
    }
    int nr, nvmax;
    Mat<double> x, corr;
    Vec<double> corvec;
};

// Six cases of four variables; case 3 lacks variable 3 and case 2 variable 4.
// Reference values from R's cor(), use "pairwise.complete.obs" and
// "complete.obs".
Corrs six_cases() {
    return Corrs(6, 4,
                 {{1, 2, 5, 1.5}, {2, 1, 3, MISS}, {3, 4, MISS, 2.5}, {4, 3, 1, 4}, {5, 6, 2, 3}, {6, 5, 0, 0.5}});
}
const double PAIRWISE[6] = {0.828571428571428625,  -0.915077284279117831, -0.067345061252353927,
                            -0.589159347412582690, -0.058520573598065284, -0.049629166698546515};
const double LISTWISE[6] = {0.845154254728516463,  -0.928571428571428270, -0.049629166698546508,
                            -0.591607978309961591, -0.058722021951470346, -0.049629166698546508};

class DocorrsTest : public IoTest {};

TEST_F(DocorrsTest, MatchReferenceCorrelationsUnderBothDeletions) {
    for (bool listwise : {false, true}) {
        Corrs c = six_cases();
        const double* ref = listwise ? LISTWISE : PAIRWISE;
        ASSERT_TRUE(c.run(io, listwise, 4));
        // Line form: (1,2), (1,3), (1,4), (2,3), (2,4), (3,4).
        const int pair[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
        for (int m = 1; m <= 6; ++m) {
            const int j = pair[m - 1][0], k = pair[m - 1][1];
            EXPECT_NEAR(c.corvec(m), ref[m - 1], 1e-14) << listwise << " " << m;
            EXPECT_EQ(c.corr(j, k), c.corvec(m));
            EXPECT_EQ(c.corr(k, j), c.corvec(m));
        }
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(c.corr(j, j), 1.0);
    }
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(DocorrsTest, PairwiseUsesACaseForThePairsWhoseValuesItHas) {
    // Case 3 lacks only variable 3: it counts for the pair (1, 2) (R's cor()
    // over all three cases; without case 3 the pair would give -1).
    Corrs c(3, 3, {{1, 3, 1}, {2, 2, 2}, {10, 12, MISS}});
    ASSERT_TRUE(c.run(io, false, 3));
    EXPECT_NEAR(c.corvec(1), 0.98153967902593386, 1e-14);
    EXPECT_NEAR(c.corvec(2), 1.0, 1e-15);   // (1, 3) over cases 1 and 2
    EXPECT_NEAR(c.corvec(3), -1.0, 1e-15);  // (2, 3) over cases 1 and 2
}

TEST_F(DocorrsTest, OnlyTheDiagonalForOneVariable) {
    Corrs c(2, 3, {{1, 5}, {2, 7}});
    ASSERT_TRUE(c.run(io, true, 1, true));
    EXPECT_EQ(c.corr(1, 1), 1.0);
    EXPECT_EQ(c.corr(2, 2), Corrs::UNTOUCHED);
    EXPECT_EQ(c.corr(1, 2), Corrs::UNTOUCHED);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(c.corvec(m), Corrs::UNTOUCHED);
    EXPECT_EQ(log(), " var,vsum, vsumsq, num\n 1 3 5 2\n var1, var2, sxy\n");
}

TEST_F(DocorrsTest, ListwiseLogTellsWhichCasesAreTossedAndTheirTotalsStayOut) {
    // Case 2 lacks its last value, case 3 its first: neither adds to any
    // total, and the complete cases 1 and 4 give r = 1.
    Corrs c(4, 2, {{1, 2}, {3, MISS}, {MISS, 4}, {5, 7}});
    ASSERT_TRUE(c.run(io, true, 2, true));
    EXPECT_EQ(c.corvec(1), 1.0);
    EXPECT_EQ(log(),
              " LW toss case # 2 cause of variable 2\n"
              " LW toss case # 3 cause of variable 1\n"
              " var,vsum, vsumsq, num\n"
              " 1 6 26 2\n"
              " 2 9 53 2\n"
              " var1, var2, sxy\n"
              " 1 2 37\n"
              " corr between j and k is: 1 2 1\n");
    EXPECT_EQ(window(), "");
}

TEST_F(DocorrsTest, PairwiseLogListsThePairSums) {
    Corrs c(3, 2, {{1, 2}, {3, MISS}, {2, 4}});
    ASSERT_TRUE(c.run(io, false, 2, true));
    EXPECT_EQ(log(),
              " var1, var2, vsumj(j,k), vsumk, vsumsqj, vsumsqk,num2,SXY\n"
              " 1 2 3 6 5 20 2 10\n"
              " corr between j and k is: 1 2 1\n");
}

TEST_F(DocorrsTest, ValuesNearTheMissingCodeAndNotANumberArePresent) {
    // -99.0000001 is a value like any other; a value that is not a number
    // makes every coefficient of its variable not a number.
    Corrs c(3, 3, {{-99.0000001, 1, 1}, {0, 2, NaN}, {1, 4, 3}});
    ASSERT_TRUE(c.run(io, true, 3));
    EXPECT_NEAR(c.corvec(1), 0.76159805575591899, 1e-12);  // R's cor()
    EXPECT_TRUE(std::isnan(c.corvec(2)));
    EXPECT_TRUE(std::isnan(c.corvec(3)));
}

TEST_F(DocorrsTest, PairsWithoutSpreadGetTheMissingCode) {
    // Variable 2 is the same whole number in every case (0/0); the pair
    // (1, 3) has one usable case only; (3, 4) has none.
    Corrs c(3, 4, {{1, 7, 2, MISS}, {2, 7, MISS, 1}, {4, 7, MISS, 3}});
    ASSERT_TRUE(c.run(io, false, 4));
    EXPECT_EQ(c.corr(1, 2), MISS);
    EXPECT_EQ(c.corr(2, 1), MISS);
    EXPECT_EQ(c.corvec(pair_position(1, 3, 4)), MISS);
    EXPECT_EQ(c.corvec(pair_position(3, 4, 4)), MISS);
    EXPECT_NEAR(c.corvec(pair_position(1, 4, 4)), 1.0, 1e-15);
    EXPECT_EQ(c.corr(2, 2), 1.0);
}

TEST_F(DocorrsTest, CountsBeyondTheDeclaredSizesWriteNothing) {
    Corrs c(3, 3, {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}});
    struct Case {
        int ld, nvmax, nr, nc;
    } cases[] = {{3, 3, 4, 2}, {3, 3, 3, 0}, {3, 3, 3, 4}, {2, 3, 3, 3}, {3, 2, 3, 3}, {3, 3, -1, 2}};
    for (const Case& k : cases) {
        EXPECT_FALSE(DOCORRS(io, c.x, k.ld, k.nvmax, true, k.nr, k.nc, c.corr, c.corvec, MISS, true));
        EXPECT_EQ(c.corr(1, 1), Corrs::UNTOUCHED);
    }
    EXPECT_EQ(log(), "");
}

}  // namespace
}  // namespace quor
