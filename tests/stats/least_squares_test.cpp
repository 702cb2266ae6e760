/*
 * Checks a least-squares engine that absorbs weighted rows one at a time into a triangular
 * reduction, then answers questions from that reduction alone. STARTUP fixes the shape and clears
 * the state, INCLUD adds rows, and coefficients, covariances, leverages, correlations and
 * reorderings are read afterwards. Expected values come from tiny data sets worked by hand or from
 * normal equations solved independently in Weighted. Refusals are checked by filling outputs with
 * 7 or 9 beforehand and seeing that they survive. Positions passed to the engine are one-based,
 * while the vectors holding its results are indexed from zero.
 */
#include "stats/least_squares.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

// Includes one row (copied, since the engine overwrites it).
void include(LSQ& lsq, double w, std::vector<double> row, double y) { lsq.INCLUD(w, vec_ref(row), y); }

// The two rows (1, 1) with responses 1 and 2: the second column repeats the constant.
LSQ repeated_column() {
    LSQ lsq;
    lsq.STARTUP(1, true);
    include(lsq, 1.0, {1.0, 1.0}, 1.0);
    include(lsq, 1.0, {1.0, 1.0}, 2.0);
    return lsq;
}

// R stores only the elements right of the diagonal, row by row, so NCOL columns need
// NCOL(NCOL-1)/2 places. With three columns row 1 fills places 1 and 2, row 2 starts at 3, and the
// last row has nothing to store, which ROW_PTR marks with 0.
TEST(LsqStartup, LaysOutTheReductionForEveryShape) {
    LSQ lsq;
    lsq.STARTUP(2, true);
    EXPECT_EQ(lsq.NCOL(), 3);
    EXPECT_EQ(lsq.R_DIM(), 3);
    EXPECT_EQ(lsq.NOBS(), 0);
    // VORDER holds variable numbers, not positions: the constant is variable 0, so position i
    // starts out holding variable i - 1.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lsq.VORDER(i), i - 1);
        EXPECT_EQ(lsq.D(i), 0.0);
        EXPECT_EQ(lsq.RHS(i), 0.0);
        EXPECT_EQ(lsq.R(i), 0.0);
    }
    EXPECT_EQ(lsq.ROW_PTR(1), 1);
    EXPECT_EQ(lsq.ROW_PTR(2), 3);
    EXPECT_EQ(lsq.ROW_PTR(3), 0);
    EXPECT_EQ(lsq.SSERR(), 0.0);
    EXPECT_FALSE(lsq.TOL_SET());
    EXPECT_FALSE(lsq.RSS_SET());

    // Calling STARTUP again on the same object replaces the old shape. Without a constant the
    // variable numbers begin at 1 and so equal the positions.
    lsq.STARTUP(2, false);
    EXPECT_EQ(lsq.NCOL(), 2);
    EXPECT_EQ(lsq.R_DIM(), 1);
    EXPECT_EQ(lsq.VORDER(1), 1);
    EXPECT_EQ(lsq.VORDER(2), 2);
    EXPECT_EQ(lsq.ROW_PTR(1), 1);
    EXPECT_EQ(lsq.ROW_PTR(2), 0);

    lsq.STARTUP(0, true);
    EXPECT_EQ(lsq.NCOL(), 1);
    EXPECT_EQ(lsq.R_DIM(), 0);
    EXPECT_EQ(lsq.ROW_PTR(1), 0);
}

// With a single column of ones, D(1) is the sum of the weights, RHS(1) the running mean and SSERR
// the squared deviations from it: the mean of 2, 4 and 9 is 5, giving 9 + 1 + 16.
TEST(LsqIncludeRows, ConstantOnlyGivesCountMeanAndSumOfSquares) {
    LSQ lsq;
    lsq.STARTUP(0, true);
    for (double y : {2.0, 4.0, 9.0}) include(lsq, 1.0, {1.0}, y);
    EXPECT_DOUBLE_EQ(lsq.D(1), 3.0);
    EXPECT_DOUBLE_EQ(lsq.RHS(1), 5.0);
    EXPECT_DOUBLE_EQ(lsq.SSERR(), 9.0 + 1.0 + 16.0);
}

TEST(LsqIncludeRows, NegligibleWeightOrZeroRowChangesOnlyTheCounts) {
    LSQ lsq = repeated_column();
    // SS sets RSS_SET, so the loop below can show that including a row clears it even when no
    // number in the reduction changes.
    lsq.SS();
    ASSERT_TRUE(lsq.RSS_SET());
    const double sserr = lsq.SSERR();
    for (double w : {0.0, 1.0e-308}) {
        include(lsq, w, {3.0, 5.0}, 7.0);
        EXPECT_FALSE(lsq.RSS_SET());
        EXPECT_EQ(lsq.SSERR(), sserr);
        EXPECT_EQ(lsq.D(1), 2.0);
        EXPECT_EQ(lsq.RHS(1), 1.5);
        EXPECT_EQ(lsq.R(1), 1.0);
    }
    EXPECT_EQ(lsq.NOBS(), 4);
    // No column can absorb any of this response, so the whole 2 * 3^2 = 18 is added to SSERR.
    include(lsq, 2.0, {0.0, 0.0}, 3.0);  // all zeros: only w y^2 into SSERR
    EXPECT_EQ(lsq.NOBS(), 5);
    EXPECT_DOUBLE_EQ(lsq.SSERR(), sserr + 18.0);
    EXPECT_EQ(lsq.D(1), 2.0);
    EXPECT_EQ(lsq.D(2), 0.0);
}

TEST(LsqDependentColumn, RepeatedConstantIsFlaggedZeroedAndRefusedByCov) {
    LSQ lsq = repeated_column();
    // The responses 1 and 2 have mean 1.5 and squared deviations 0.25 + 0.25. R(1) = 1 says the
    // second column equals the first, so nothing of it is left and D(2) is exactly 0.
    EXPECT_EQ(lsq.D(1), 2.0);
    EXPECT_EQ(lsq.D(2), 0.0);
    EXPECT_EQ(lsq.R(1), 1.0);
    EXPECT_EQ(lsq.RHS(1), 1.5);
    EXPECT_EQ(lsq.RHS(2), 0.0);
    EXPECT_EQ(lsq.SSERR(), 0.5);
    EXPECT_EQ(lsq.NOBS(), 2);

    Vec<bool> lindep(2);
    int ifault = 99;
    // One dependent column gives -1 here, while REGCF and COV below report -2 for the same column,
    // so the codes of these calls are not interchangeable.
    lsq.SING(lindep, ifault);
    EXPECT_EQ(ifault, -1);
    EXPECT_FALSE(lindep(1));
    EXPECT_TRUE(lindep(2));
    EXPECT_EQ(lsq.SSERR(), 0.5);
    EXPECT_EQ(lsq.NOBS(), 2);

    // Starting from 9 proves that the zero for the dependent column is written, not left over.
    // With that coefficient at 0, the first one is just RHS(1) = 1.5.
    std::vector<double> beta = {9.0, 9.0};
    lsq.REGCF(vec_ref(beta), 2, ifault);
    EXPECT_EQ(ifault, -2);
    EXPECT_EQ(beta[0], 1.5);
    EXPECT_EQ(beta[1], 0.0);
    EXPECT_EQ(lsq.D(2), 0.0);

    double var = 7.0;
    std::vector<double> covmat(3, 7.0), sterr(2, 7.0);
    lsq.COV(2, var, vec_ref(covmat), 3, vec_ref(sterr), ifault);
    EXPECT_EQ(ifault, -2);
    EXPECT_EQ(var, 7.0);
    EXPECT_EQ(covmat[0], 7.0);

    // Stopping before the dependent column makes the request valid: the variance is 0.5 / (2 - 1),
    // the covariance 0.5 / D(1) = 0.25, and the standard error its square root.
    lsq.COV(1, var, vec_ref(covmat), 1, vec_ref(sterr), ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_DOUBLE_EQ(var, 0.5);
    EXPECT_DOUBLE_EQ(covmat[0], 0.25);
    EXPECT_DOUBLE_EQ(sterr[0], 0.5);

    // Over the first column only, the leverage is 1^2 / D(1) = 1 / 2.
    double hii = 7.0;
    std::vector<double> row = {1.0, 1.0};
    lsq.HDIAG(vec_ref(row), 1, hii, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_DOUBLE_EQ(hii, 0.5);
}

TEST(LsqArguments, OutOfRangeRequestsWriteNothing) {
    LSQ lsq = repeated_column();
    // There are two columns but three elements, so a coefficient written for the refused request
    // of 3 would land inside the vector and be noticed.
    std::vector<double> beta = {9.0, 9.0, 9.0};
    int ifault = 0;
    for (int nreq : {0, 3}) {
        lsq.REGCF(vec_ref(beta), nreq, ifault);
        EXPECT_EQ(ifault, 4);
        EXPECT_EQ(beta, std::vector<double>(3, 9.0));
    }
    std::vector<double> row = {1.0, 1.0, 1.0};
    double hii = 7.0;
    lsq.HDIAG(vec_ref(row), 3, hii, ifault);
    EXPECT_EQ(ifault, 4);
    EXPECT_EQ(hii, 7.0);
    // Unlike REGCF, a request for no columns is not a fault here: the leverage is an empty sum,
    // and 0 is written.
    lsq.HDIAG(vec_ref(row), 0, hii, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(hii, 0.0);

    double var = 7.0;
    std::vector<double> covmat(3, 7.0), sterr(2, 7.0);
    lsq.COV(1, var, vec_ref(covmat), 0, vec_ref(sterr), ifault);  // needs 1 element
    EXPECT_EQ(ifault, 1);
    // Two independent columns fitted to two rows leave no residual degrees of freedom, so there is
    // nothing to estimate the variance from.
    LSQ two;
    two.STARTUP(1, true);
    include(two, 1.0, {1.0, 1.0}, 1.0);
    include(two, 1.0, {1.0, 2.0}, 2.0);
    two.COV(2, var, vec_ref(covmat), 3, vec_ref(sterr), ifault);  // NOBS = NREQ
    EXPECT_EQ(ifault, 2);
    two.COV(0, var, vec_ref(covmat), 3, vec_ref(sterr), ifault);  // no position
    EXPECT_EQ(ifault, 2);
    EXPECT_EQ(var, 7.0);
}

// Weighted rows of a constant, x and z, with the normal equations solved by
// hand (Cramer's rule on the 3 x 3 system) as the reference.
struct Weighted {
    std::vector<double> w = {1.0, 2.0, 1.0, 0.5, 3.0, 1.0};
    std::vector<double> x = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    std::vector<double> z = {2.0, -1.0, 0.5, 3.0, 1.0, -2.0};
    std::vector<double> y = {1.0, 3.0, 2.0, 5.0, 4.0, 4.5};

    // These accumulate X'WX, X'Wy and y'Wy, and must start at zero because the constructor only
    // adds to them.
    double a[3][3] = {}, b[3] = {}, yy = 0.0;
    Weighted() {
        for (std::size_t t = 0; t < w.size(); ++t) {
            const double row[3] = {1.0, x[t], z[t]};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) a[i][j] += w[t] * row[i] * row[j];
                b[i] += w[t] * row[i] * y[t];
            }
            yy += w[t] * y[t] * y[t];
        }
    }
    static double det(const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    // Cramer's rule: column k of the matrix is replaced by the right-hand side, and the two
    // determinants are divided.
    double coefficient(int k) const {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = j == k ? b[i] : a[i][j];
        return det(m) / det(a);
    }
    // Element (i, j) of the inverse of a, by cofactors.
    double inverse(int i, int j) const {
        // Taking the other two rows and columns in cyclic order builds the cofactor's sign into
        // the difference, so no separate (-1)^(i+j) is needed. Rows come from j and columns from i
        // because the inverse uses the transposed cofactors.
        const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
        return (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det(a);
    }
    // At the solution of the normal equations the residual sum of squares reduces to y'Wy minus
    // the coefficients times X'Wy, so no pass over the rows is needed.
    double rss() const {
        double fit = 0.0;
        for (int k = 0; k < 3; ++k) fit += coefficient(k) * b[k];
        return yy - fit;
    }
    // The engine with every row included: the constant, x and z, or with a
    // copy of 2x after x.
    LSQ problem(bool with_copy_of_x = false) const {
        LSQ lsq;
        // STARTUP counts the variables without the constant, whereas each included row carries the
        // leading 1, so rows have one element more than this number. The copy takes position 3 and
        // pushes z to position 4.
        lsq.STARTUP(with_copy_of_x ? 3 : 2, true);
        for (std::size_t t = 0; t < w.size(); ++t) {
            if (with_copy_of_x)
                include(lsq, w[t], {1.0, x[t], 2.0 * x[t], z[t]}, y[t]);
            else
                include(lsq, w[t], {1.0, x[t], z[t]}, y[t]);
        }
        return lsq;
    }
};

TEST(LsqRegression, CoefficientsCovarianceAndLeverageMatchTheNormalEquations) {
    const Weighted data;
    LSQ lsq = data.problem();
    Vec<bool> lindep(3);
    int ifault = 9;
    lsq.SING(lindep, ifault);
    EXPECT_EQ(ifault, 0);
    std::vector<double> beta(3);
    lsq.REGCF(vec_ref(beta), 3, ifault);
    EXPECT_EQ(ifault, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(beta[k], data.coefficient(k), 1e-12);

    double var = 0.0;
    std::vector<double> covmat(6), sterr(3);
    lsq.COV(3, var, vec_ref(covmat), 6, vec_ref(sterr), ifault);
    EXPECT_EQ(ifault, 0);
    // Six rows less three coefficients leave 3 degrees of freedom; the weights do not enter the
    // count.
    EXPECT_NEAR(var, data.rss() / 3.0, 1e-12);
    // The covariances are packed as the upper triangle by rows, diagonal included: (1,1), (1,2),
    // (1,3), (2,2), (2,3), (3,3), hence the 6 elements.
    int pos = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++pos) EXPECT_NEAR(covmat[pos], var * data.inverse(i, j), 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sterr[i], std::sqrt(var * data.inverse(i, i)), 1e-12);

    // Leverage of a row: x' (X'WX)^-1 x.
    const std::vector<double> row = {1.0, 2.5, -0.5};
    double expected = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) expected += row[i] * data.inverse(i, j) * row[j];
    double hii = 0.0;
    lsq.HDIAG(VecRef<const double>(row.data(), 3), 3, hii, ifault);
    EXPECT_NEAR(hii, expected, 1e-12);

    // RSS is read only after SS has filled it; its last entry is for the fit with all columns.
    lsq.SS();
    EXPECT_NEAR(lsq.RSS(3), data.rss(), 1e-12);
}

TEST(LsqRegression, CollinearColumnIsDroppedAndTheOthersFitAsWithoutIt) {
    const Weighted data;
    LSQ lsq = data.problem(true);  // position 3 is twice position 2
    Vec<bool> lindep(4);
    int ifault = 0;
    lsq.SING(lindep, ifault);
    EXPECT_EQ(ifault, -1);
    EXPECT_FALSE(lindep(1));
    EXPECT_FALSE(lindep(2));
    EXPECT_TRUE(lindep(3));
    EXPECT_FALSE(lindep(4));
    // The dropped column keeps its place with a zero coefficient, so z is found at index 3 here
    // but is coefficient 2 in the reference.
    std::vector<double> beta(4);
    lsq.REGCF(vec_ref(beta), 4, ifault);
    EXPECT_EQ(beta[2], 0.0);
    EXPECT_NEAR(beta[0], data.coefficient(0), 1e-10);
    EXPECT_NEAR(beta[1], data.coefficient(1), 1e-10);
    EXPECT_NEAR(beta[3], data.coefficient(2), 1e-10);
}

TEST(LsqTolerances, StayFixedForTheProblemOnceComputed) {
    const Weighted data;
    LSQ lsq = data.problem();
    std::vector<double> beta(3);
    int ifault = 0;
    // TOLSET is not called here: REGCF computes the tolerances itself when they are not yet set.
    lsq.REGCF(vec_ref(beta), 3, ifault);
    ASSERT_TRUE(lsq.TOL_SET());
    const double tol = lsq.TOL(2);
    EXPECT_GT(tol, 0.0);
    // A heavy row with much larger values would give other tolerances if they were recomputed, so
    // exact equality below shows that they are kept until the next STARTUP.
    include(lsq, 100.0, {1.0, 50.0, 10.0}, 3.0);
    lsq.REGCF(vec_ref(beta), 3, ifault);
    EXPECT_EQ(lsq.TOL(2), tol);
    lsq.STARTUP(2, true);
    EXPECT_FALSE(lsq.TOL_SET());
}

// Partial correlations and reordering.

TEST(LsqMove, BadPositionsAndStayingPutChangeNothing) {
    const Weighted data;
    LSQ lsq = data.problem();
    lsq.TOLSET();
    const double d1 = lsq.D(1), r3 = lsq.R(3), rhs2 = lsq.RHS(2);
    struct Case {
        // The faults add up: 4 for a bad source, 8 for a bad target and 12 for both. With three
        // columns, 4 is the first target out of range. Moving a position onto itself succeeds but
        // does no work, so RSS_SET stays false.
        int from, to, fault;
    } cases[] = {{0, 1, 4}, {1, 4, 8}, {0, 4, 12}, {2, 2, 0}};
    for (const Case& c : cases) {
        int ifault = -1;
        lsq.VMOVE(c.from, c.to, ifault);
        EXPECT_EQ(ifault, c.fault);
        EXPECT_EQ(lsq.D(1), d1);
        EXPECT_EQ(lsq.R(3), r3);
        EXPECT_EQ(lsq.RHS(2), rhs2);
        EXPECT_FALSE(lsq.RSS_SET());
        EXPECT_EQ(lsq.VORDER(1), 0);
    }
}

TEST(LsqMove, MovingThereAndBackRestoresAndCoefficientsFollowTheVariables) {
    const Weighted data;
    LSQ lsq = data.problem();
    std::vector<double> before(3);
    int ifault = 0;
    lsq.REGCF(vec_ref(before), 3, ifault);
    std::vector<double> d, r, rhs;
    // One loop serves all three arrays because three columns also happen to have three elements in
    // R.
    for (int i = 1; i <= 3; ++i) d.push_back(lsq.D(i)), r.push_back(lsq.R(i)), rhs.push_back(lsq.RHS(i));

    // Moving the constant to the end shifts x and z one place forward, so the order 0, 1, 2
    // becomes 1, 2, 0.
    lsq.VMOVE(1, 3, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(lsq.VORDER(1), 1);
    EXPECT_EQ(lsq.VORDER(2), 2);
    EXPECT_EQ(lsq.VORDER(3), 0);
    EXPECT_TRUE(lsq.RSS_SET());
    std::vector<double> moved(3);
    // Coefficients come back by current position, not by variable number, so they must be matched
    // through VORDER.
    lsq.REGCF(vec_ref(moved), 3, ifault);
    EXPECT_NEAR(moved[0], before[1], 1e-11);
    EXPECT_NEAR(moved[1], before[2], 1e-11);
    EXPECT_NEAR(moved[2], before[0], 1e-11);
    // RSS(k) belongs to the first k positions of the new order: x and z.
    EXPECT_NEAR(lsq.RSS(3), data.rss(), 1e-10);

    // The reduction is determined by the column order, so restoring the order restores the
    // numbers, apart from rounding.
    lsq.VMOVE(3, 1, ifault);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lsq.VORDER(i), i - 1);
        EXPECT_NEAR(lsq.D(i), d[i - 1], 1e-10 * std::fabs(d[i - 1]));
        EXPECT_NEAR(lsq.R(i), r[i - 1], 1e-10);
        EXPECT_NEAR(lsq.RHS(i), rhs[i - 1], 1e-10);
    }
}

TEST(LsqReorder, BringsListedVariablesForwardOrRefuses) {
    const Weighted data;
    LSQ lsq = data.problem();
    lsq.TOLSET();
    // The list names variables, not positions: variable 2 comes to the front and the others keep
    // their relative order. A zero in either integer argument gives fault 4, and a variable not in
    // the model gives fault 8.
    const std::vector<int> two = {2};
    int ifault = -1;
    lsq.REORDR(VecRef<const int>(two.data(), 1), 1, 1, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(lsq.VORDER(1), 2);
    EXPECT_EQ(lsq.VORDER(2), 0);
    EXPECT_EQ(lsq.VORDER(3), 1);
    lsq.REORDR(VecRef<const int>(two.data(), 1), 0, 1, ifault);
    EXPECT_EQ(ifault, 4);
    lsq.REORDR(VecRef<const int>(two.data(), 1), 1, 0, ifault);
    EXPECT_EQ(ifault, 4);
    const std::vector<int> absent = {7};
    lsq.REORDR(VecRef<const int>(absent.data(), 1), 1, 1, ifault);
    EXPECT_EQ(ifault, 8);
}

// The ordinary unweighted correlation, with the means computed first. Both vectors need the same
// length and some spread, since a constant one would make the divisor 0.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t t = 0; t < a.size(); ++t) ma += a[t] / n, mb += b[t] / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t t = 0; t < a.size(); ++t) {
        sab += (a[t] - ma) * (b[t] - mb);
        saa += (a[t] - ma) * (a[t] - ma);
        sbb += (b[t] - mb) * (b[t] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

TEST(LsqPartialCorrelation, AfterTheConstantTheyAreOrdinaryCorrelations) {
    Weighted data;
    LSQ lsq;
    lsq.STARTUP(2, true);
    // The rows get weight 1 instead of the weights in data, because correlation() is unweighted.
    // Forcing in the constant centres the other columns, which is why the results are plain
    // correlations.
    for (std::size_t t = 0; t < data.x.size(); ++t) include(lsq, 1.0, {1.0, data.x[t], data.z[t]}, data.y[t]);
    std::vector<double> cormat(1, 9.0), ycorr(3, 9.0);
    int ifault = -1;
    lsq.PARTIAL_CORR(1, vec_ref(cormat), 1, vec_ref(ycorr), ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(ycorr[0], 0.0);
    EXPECT_NEAR(ycorr[1], correlation(data.x, data.y), 1e-12);
    EXPECT_NEAR(cormat[0], correlation(data.x, data.z), 1e-12);

    // With two positions forced in, one variable remains and there are no pairs, so a size of 0 is
    // accepted and the matrix is left alone. Forced positions get 0 in ycorr.
    std::vector<double> none(1, 9.0);
    lsq.PARTIAL_CORR(2, vec_ref(none), 0, vec_ref(ycorr), ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(none[0], 9.0);
    EXPECT_EQ(ycorr[0], 0.0);
    EXPECT_EQ(ycorr[1], 0.0);
    EXPECT_NE(ycorr[2], 9.0);

    // The faults add up again. Forcing -1 is out of range although 6 places would hold the pairs
    // of 4 variables (4); forcing 0 leaves 3 pairs for 2 places (8); the last case fails on both
    // counts (12).
    for (auto [nforced, dimcor, fault] : {std::tuple{-1, 6, 4}, {0, 2, 8}, {3, -1, 12}}) {
        std::vector<double> c(3, 9.0), yc(3, 9.0);
        lsq.PARTIAL_CORR(nforced, vec_ref(c), dimcor, vec_ref(yc), ifault);
        EXPECT_EQ(ifault, fault);
        EXPECT_EQ(c, std::vector<double>(3, 9.0));
        EXPECT_EQ(yc, std::vector<double>(3, 9.0));
    }
}

TEST(LsqPrediction, VarianceOfAPredictionAndItsRefusals) {
    TestIo t;
    const Weighted data;
    LSQ lsq = data.problem();
    const std::vector<double> row = {1.0, 2.5, -0.5};
    double expected = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) expected += row[i] * data.inverse(i, j) * row[j];
    // The variance of a prediction is the leverage of the row times the residual variance, here
    // with 6 - 3 degrees of freedom.
    expected *= data.rss() / 3.0;
    EXPECT_NEAR(lsq.VARPRD(t.io, VecRef<const double>(row.data(), 3), 3), expected, 1e-12);

    // BKSUB2 solves R' b = x: multiplying back gives x.
    std::vector<double> b(3);
    lsq.BKSUB2(VecRef<const double>(row.data(), 3), vec_ref(b), 3);
    // R has an implied diagonal of ones, so the first element passes through unchanged and each
    // later one has the earlier products subtracted.
    EXPECT_NEAR(b[0], row[0], 1e-15);
    EXPECT_NEAR(lsq.R(1, 2) * b[0] + b[1], row[1], 1e-12);
    EXPECT_NEAR(lsq.R(1, 3) * b[0] + lsq.R(2, 3) * b[1] + b[2], row[2], 1e-12);
    EXPECT_EQ(t.log, "");

    // Three rows for three columns leave no degrees of freedom, which is fault 8. The empty
    // problem asked for 0 columns adds 4 for the bad request, giving 12. Both calls return 0.0,
    // and only the log tells that apart from a real result; the window stays empty.
    LSQ three;
    three.STARTUP(2, true);
    for (int k = 0; k < 3; ++k) include(three, 1.0, {1.0, data.x[k], data.z[k]}, data.y[k]);
    EXPECT_EQ(three.VARPRD(t.io, VecRef<const double>(row.data(), 3), 3), 0.0);
    LSQ empty;
    empty.STARTUP(2, true);
    EXPECT_EQ(empty.VARPRD(t.io, VecRef<const double>(row.data(), 3), 0), 0.0);
    EXPECT_EQ(t.log, " Error in function VARPRD: ifault =   8\n Error in function VARPRD: ifault =  12\n");
    EXPECT_EQ(t.con.text(), "");
}

}  // namespace
}  // namespace quor
