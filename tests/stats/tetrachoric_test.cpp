#include "stats/tetrachoric.h"

#include <vector>

#include "platform/tetrachoric_correlation.h"
#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
constexpr double UNTOUCHED = 42.0;

// " ERROR #134: " and the message's text in its 80 columns.
const std::string NOT_DICHOTOMIES =
    " ERROR #134: Some variables were not dichotomies." + std::string(80 - 36, ' ') + "\n";

struct Tets {
    Tets(int nvmax, std::vector<std::vector<double>> rows)
        : nr(static_cast<int>(rows.size())),
          nvmax(nvmax),
          x(nr, nvmax),
          corr(nvmax, nvmax),
          corvec(nvmax * (nvmax - 1) / 2) {
        for (int i = 1; i <= nr; ++i)
            for (int j = 1; j <= static_cast<int>(rows[i - 1].size()); ++j) x(i, j) = rows[i - 1][j - 1];
        corr.fill(UNTOUCHED);
        corvec.fill(UNTOUCHED);
    }
    bool run(Io& io, bool listwise, int nc) {
        return DOTETS(io, lib, x, nr, nvmax, listwise, nr, nc, corr, corvec, MISS);
    }
    int nr, nvmax;
    Mat<double> x, corr;
    Vec<double> corvec;
    LibraryStatus lib;
};

// The cases of a 2 x 2 table of two variables coded lo and lo + 1, with the
// values of further variables appended to every case.
std::vector<std::vector<double>> cases_of(int n11, int n12, int n21, int n22, double lo = 0,
                                          std::vector<double> more = {}) {
    std::vector<std::vector<double>> rows;
    auto add = [&](int count, double a, double b) {
        for (int i = 0; i < count; ++i) {
            std::vector<double> r = {a, b};
            r.insert(r.end(), more.begin(), more.end());
            rows.push_back(r);
        }
    };
    add(n11, lo, lo);
    add(n12, lo, lo + 1);
    add(n21, lo + 1, lo);
    add(n22, lo + 1, lo + 1);
    return rows;
}

// The tetrachoric correlation of the table 40 10 / 20 30 (see the library's
// tests for its reference).
constexpr double R_40_10_20_30 = 0.607072812945735;

// The library's coefficient of a table given row by row.
double table_r(int n11, int n12, int n21, int n22) {
    int cells[4] = {n11, n21, n12, n22};
    LibraryStatus lib;
    double r = 0.0;
    DTETCC(lib, MatRef<const int>(cells, 2, 2), r);
    return r;
}

class DotetsTest : public IoTest {};

TEST_F(DotetsTest, TheCoefficientIsThatOfTheCountedTable) {
    for (double lo : {0.0, -1.0}) {  // 0/1 and -1/0 are both dichotomies
        Tets t(3, cases_of(40, 10, 20, 30, lo));
        ASSERT_TRUE(t.run(io, true, 2));
        EXPECT_NEAR(t.corr(1, 2), R_40_10_20_30, 1e-9) << lo;
        EXPECT_EQ(t.corr(2, 1), t.corr(1, 2));
        EXPECT_EQ(t.corvec(1), t.corr(1, 2));
        EXPECT_EQ(t.corr(1, 1), 1.0);
        EXPECT_EQ(t.corr(3, 3), UNTOUCHED);
        EXPECT_EQ(t.corvec(2), UNTOUCHED);
    }
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(DotetsTest, MissingValuesListwiseAndPairwise) {
    // The table of variables 1 and 2, plus one case that lacks only variable
    // 3 and sits in cell (2, 2) of variables 1 and 2; variable 3 copies 1.
    std::vector<std::vector<double>> rows = cases_of(40, 10, 20, 29);
    for (auto& r : rows) r.push_back(r[0]);
    rows.push_back({1, 1, MISS});
    Tets pairwise(3, rows);
    ASSERT_TRUE(pairwise.run(io, false, 3));
    EXPECT_NEAR(pairwise.corvec(1), R_40_10_20_30, 1e-9);  // the case counts for (1, 2)
    EXPECT_EQ(pairwise.corvec(2), 1.0);                    // (1, 3): the off-diagonal cells are empty
    Tets listwise(3, rows);
    ASSERT_TRUE(listwise.run(io, true, 3));
    EXPECT_EQ(listwise.corvec(1), table_r(40, 10, 20, 29));  // without it
    EXPECT_EQ(window(), "");
}

TEST_F(DotetsTest, DichotomyTestByTheWholeExtremesFromZero) {
    struct Case {
        std::vector<double> values;
        bool passes;
    } cases[] = {
        {{0, 1, 1, 0}, true},    {{-1, 0, 0, -1}, true}, {{1, 1, 1, 1}, true},  // minimum 0, maximum 1
        {{0, 1, 0.5, 1}, true},                                                 // 0.5 leaves the extremes as they are
        {{1, 2, 2, 1}, false},                                                  // minimum 0, maximum 2
        {{0, 0, 0, 0}, false},   {{0, 1.7, 1, 0}, true},                        // 1.7 is cut to 1
        {{0, MISS, 1, 0}, true},                                                // the missing code is not a value
    };
    for (const Case& c : cases) {
        std::vector<std::vector<double>> rows;
        for (double v : c.values) rows.push_back({v});
        Tets t(1, rows);
        TestIo out;
        EXPECT_EQ(t.run(out.io, true, 1), c.passes) << c.values[1];
        EXPECT_EQ(t.corr(1, 1), 1.0);
        EXPECT_EQ(out.con.text(), c.passes ? "" : NOT_DICHOTOMIES);
    }
}

TEST_F(DotetsTest, EveryFailingVariableIsNamedAndNothingButTheDiagonalWritten) {
    Tets t(4, {{0, 1, 2, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}});
    EXPECT_FALSE(t.run(io, false, 4));
    EXPECT_EQ(window(), NOT_DICHOTOMIES + NOT_DICHOTOMIES);
    EXPECT_EQ(log(), NOT_DICHOTOMIES + " Offending variable:   3\n" + NOT_DICHOTOMIES + " Offending variable:   4\n");
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(t.corr(j, j), 1.0);
    EXPECT_EQ(t.corr(1, 2), UNTOUCHED);
    EXPECT_EQ(t.corvec(1), UNTOUCHED);
}

TEST_F(DotetsTest, EmptyCellsAreNotFilledIn) {
    // A single empty cell puts the coefficient at 1 or -1; a value other than
    // the minimum (0.5) counts in row 2.
    Tets bound(2, cases_of(10, 0, 5, 20));
    ASSERT_TRUE(bound.run(io, true, 2));
    EXPECT_EQ(bound.corvec(1), 1.0);
    Tets half(2, {{0, 0}, {0.5, 0}, {0.5, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(half.run(io, true, 2));
    EXPECT_EQ(half.corvec(1), table_r(1, 1, 2, 1));
    // A variable that is 1 in every case leaves its first row empty: the
    // library cannot give a coefficient, and the pair says so.
    Tets constant(2, {{1, 0}, {1, 1}, {1, 0}});
    EXPECT_FALSE(constant.run(io, true, 2));
    EXPECT_EQ(constant.corr(1, 2), MISS);
    EXPECT_EQ(constant.corr(2, 1), MISS);
    EXPECT_EQ(constant.corvec(1), MISS);
    EXPECT_EQ(constant.lib.IERCD(), LIB_NO_INFORMATION);
    EXPECT_EQ(window(), " No tetrachoric correlation for variables 1 and 2\n");
    EXPECT_EQ(log(), window());
}

TEST_F(DotetsTest, CountsBeyondTheDeclaredSizesWriteNothing) {
    Tets t(2, cases_of(1, 1, 1, 1));
    EXPECT_FALSE(DOTETS(io, t.lib, t.x, t.nr, 2, true, t.nr, 3, t.corr, t.corvec, MISS));
    EXPECT_FALSE(DOTETS(io, t.lib, t.x, t.nr - 1, 2, true, t.nr, 2, t.corr, t.corvec, MISS));
    EXPECT_EQ(t.corr(1, 1), UNTOUCHED);
    EXPECT_EQ(window(), "");
}

}  // namespace
}  // namespace quor
