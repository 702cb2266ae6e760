// The reduction, tolerances, coefficients, residual sums of squares,
// covariance matrix and leverage of the least-squares engine.
#include "stats/least_squares.h"

#include <cmath>
#include <limits>

#include "core/missing_value.h"

namespace quor {

namespace {

// The spacing of doubles at 1.0, 2^-52.
constexpr double kEpsilon = 2.220446049250313e-16;

}  // namespace

// Clears the sums but only resizes the tolerances, residual sums and work arrays; their old
// contents are harmless because the two flags reset at the end make the methods recompute them
// before use.
void LSQ::STARTUP(int NVAR, bool FIT_CONST) {
    vsmall_ = 10.0 * std::numeric_limits<double>::min();
    nobs_ = 0;
    ncol_ = FIT_CONST ? NVAR + 1 : NVAR;
    const auto n = static_cast<std::size_t>(ncol_ < 0 ? 0 : ncol_);
    // assign() keeps the capacity of the previous problem: one problem per
    // reweighting iteration costs no allocation once the vectors are sized.
    d_.assign(n, 0.0);
    rhs_.assign(n, 0.0);
    r_.assign(n * (n == 0 ? 0 : n - 1) / 2, 0.0);
    tol_.resize(n);
    rss_.resize(n);
    vorder_.resize(n);
    row_ptr_.resize(n);
    sserr_ = 0.0;
    // With a constant, position 1 carries variable number 0 and the variables follow as 1, 2, ...;
    // without one, position and variable number start out equal.
    for (int i = 1; i <= ncol_; ++i) vorder_[i - 1] = FIT_CONST ? i - 1 : i;
    if (ncol_ >= 1) {
        row_ptr_[0] = 1;
        // Row i - 1 holds NCOL - i + 1 elements. For 4 columns the starts are 1, 4 and 6; the last
        // row has no element right of the diagonal and gets 0.
        for (int i = 2; i <= ncol_ - 1; ++i) row_ptr_[i - 1] = row_ptr_[i - 2] + ncol_ - i + 1;
        row_ptr_[ncol_ - 1] = 0;
    }
    initialized_ = true;
    tol_set_ = false;
    rss_set_ = false;
}

// Rotates the row into the triangle one position at a time. What is left of XROW, the weight and
// the response after each rotation goes on to the next position, and the final remainder of the
// response is added to SSERR.
void LSQ::INCLUD(double WEIGHT, VecRef<double> XROW, double YELEM) {
    nobs_ += 1;
    double w = WEIGHT;
    double y = YELEM;
    rss_set_ = false;
    int p = 1;
    for (int i = 1; i <= ncol_; ++i) {
        // A used-up weight ends the work. A position with D = 0 absorbs the row entirely: c = 0
        // makes w = 0, so nothing reaches later positions or SSERR.
        if (std::fabs(w) < vsmall_) return;
        const double xi = XROW(i);
        if (std::fabs(xi) < vsmall_) {
            // A zero needs no rotation, but p must still step over the packed elements of row i,
            // or later rows would update the wrong ones.
            p += ncol_ - i;
            continue;
        }
        const double di = d_[i - 1];
        const double wx = w * xi;
        const double dn = di + wx * xi;
        // D(i) = 2 and a row of weight 1 with x = 1 give dn = 3, c = 2/3 and s = 1/3, so the new
        // RHS(i) is the weighted mean of the old value and y, and weight 2/3 is passed on.
        const double c = di / dn;
        const double s = wx / dn;
        w = c * w;
        d_[i - 1] = dn;
        for (int k = i + 1; k <= ncol_; ++k) {
            const double xk = XROW(k);
            XROW(k) = xk - xi * r_[p - 1];
            r_[p - 1] = c * r_[p - 1] + s * xk;
            p += 1;
        }
        const double yk = y;
        y = yk - xi * rhs_[i - 1];
        rhs_[i - 1] = c * rhs_[i - 1] + s * yk;
    }
    sserr_ = sserr_ + (w * y) * y;
}

void LSQ::TOLSET() { TOLSET(0.0); }

void LSQ::TOLSET(double EPS) {
    // max() with a NaN first argument gives the second: 10 * epsilon.
    const double eps1 = std::fmax(std::fabs(EPS), 10.0 * kEpsilon);
    work_.resize(static_cast<std::size_t>(ncol_));
    for (int i = 1; i <= ncol_; ++i) work_[i - 1] = std::sqrt(d_[i - 1]);
    for (int j = 1; j <= ncol_; ++j) {
        // The tolerance scales with the size of column j before earlier positions were taken out.
        // With D = (4, 9) and R(1, 2) = 0.5, position 2 gets eps1 * (3 + 0.5 * 2) = 4 eps1.
        double total = work_[j - 1];
        for (int i = 1; i <= j - 1; ++i) total = total + std::fabs(rv(i, j)) * work_[i - 1];
        tol_[j - 1] = eps1 * total;
    }
    tol_set_ = true;
}

void LSQ::SING(VecRef<bool> LINDEP, int& IFAULT) {
    IFAULT = 0;
    // The root multipliers from before any re-inclusion judge every row.
    std::vector<double>& root = root_;
    root.resize(static_cast<std::size_t>(ncol_));
    for (int i = 1; i <= ncol_; ++i) root[i - 1] = std::sqrt(d_[i - 1]);
    if (!tol_set_) TOLSET();
    std::vector<double>& row = row_;
    row.resize(static_cast<std::size_t>(ncol_));
    for (int r = 1; r <= ncol_; ++r) {
        LINDEP(r) = false;
        // Written as a negation so that a root that is not a number leaves the position unflagged.
        if (!(root[r - 1] <= tol_[r - 1])) continue;
        LINDEP(r) = true;
        IFAULT -= 1;
        if (r < ncol_) {
            // Row r of the triangle is fed back as an observation of weight D(r), so that its
            // information on later columns and the response is kept. The zeros make INCLUD pass
            // over positions 1..r.
            for (int k = 1; k <= r; ++k) row[k - 1] = 0.0;
            for (int k = r + 1; k <= ncol_; ++k) {
                row[k - 1] = rv(r, k);
                this->r(r, k) = 0.0;
            }
            const double y = rhs_[r - 1];
            const double weight = d_[r - 1];
            d_[r - 1] = 0.0;
            rhs_[r - 1] = 0.0;
            INCLUD(weight, VecRef<double>(row.data(), ncol_), y);
            // INCLUD counted the re-included row, which is no new observation.
            nobs_ -= 1;
        } else {
            sserr_ = sserr_ + d_[r - 1] * (rhs_[r - 1] * rhs_[r - 1]);
        }
    }
}

// Back substitution from position NREQ upwards. Since R is triangular, any leading model can be
// solved without a new reduction.
void LSQ::REGCF(VecRef<double> BETA, int NREQ, int& IFAULT) {
    IFAULT = 0;
    if (NREQ < 1 || NREQ > ncol_) {
        IFAULT = 4;
        return;
    }
    if (!tol_set_) TOLSET();
    for (int i = NREQ; i >= 1; --i) {
        if (std::sqrt(d_[i - 1]) < tol_[i - 1]) {
            BETA(i) = 0.0;
            // This changes the reduction itself: a later COV whose model includes position i
            // returns a negative fault.
            d_[i - 1] = 0.0;
            IFAULT = -i;
        } else {
            double b = rhs_[i - 1];
            for (int j = i + 1; j <= NREQ; ++j) b = b - rv(i, j) * BETA(j);
            BETA(i) = b;
        }
    }
}

void LSQ::SS() {
    double total = sserr_;
    rss_[ncol_ - 1] = sserr_;
    for (int i = ncol_; i >= 2; --i) {
        // Dropping position i from the model gives back D(i) RHS(i)^2, so RSS(i - 1) is RSS(i)
        // plus that term.
        total = total + d_[i - 1] * (rhs_[i - 1] * rhs_[i - 1]);
        rss_[i - 2] = total;
    }
    rss_set_ = true;
}

void LSQ::COV(int NREQ, double& VAR, VecRef<double> COVMAT, int DIMCOV, VecRef<double> STERR, int& IFAULT) {
    if (DIMCOV < NREQ * (NREQ + 1) / 2) {
        IFAULT = 1;
        return;
    }
    IFAULT = 0;
    for (int i = 1; i <= NREQ; ++i)
        if (std::fabs(d_[i - 1]) < vsmall_) IFAULT = -i;
    if (IFAULT != 0) return;
    // A model of no position has no residual sum of squares to take: refused
    // like one without degrees of freedom.
    if (NREQ < 1 || nobs_ <= NREQ) {
        IFAULT = 2;
        return;
    }
    if (!rss_set_) SS();
    VAR = rss_[NREQ - 1] / static_cast<double>(nobs_ - NREQ);

    // The extra element keeps the array from being empty when NREQ is 1.
    std::vector<double> rinv(static_cast<std::size_t>(NREQ * (NREQ - 1) / 2 + 1));
    INV(NREQ, VecRef<double>(rinv.data(), static_cast<int>(rinv.size())));
    // T(i, k) of the unit triangle whose strict upper part RINV holds.
    auto t = [&](int i, int k) { return i == k ? 1.0 : rinv[(i - 1) * NREQ - (i - 1) * i / 2 + (k - i) - 1]; };
    int pos = 1;
    for (int i = 1; i <= NREQ; ++i) {
        for (int j = i; j <= NREQ; ++j) {
            // Element (i, j) of the inverse of R' diag(D) R, as the sum over k of t(i, k) t(j, k)
            // / D(k). It starts at k = j because t(j, k) is 0 below the diagonal.
            double total = t(i, j) / d_[j - 1];
            for (int k = j + 1; k <= NREQ; ++k) total = total + (t(i, k) * t(j, k)) / d_[k - 1];
            COVMAT(pos) = total * VAR;
            // A variance that is zero, negative or not a number yields the missing value instead
            // of a root.
            if (i == j) STERR(i) = COVMAT(pos) > 0.0 ? std::sqrt(COVMAT(pos)) : MISSING_VALUE;
            pos += 1;
        }
    }
}

void LSQ::INV(int NREQ, VecRef<double> RINV) {
    int q = NREQ * (NREQ - 1) / 2;
    auto t = [&](int i, int j) { return RINV((i - 1) * NREQ - (i - 1) * i / 2 + (j - i)); };
    // Filled from the last packed element backwards, because each element needs those of the rows
    // below it. R(1, 2) = 2, R(1, 3) = 3, R(2, 3) = 4 give -4 for (2, 3), then 2 * 4 - 3 = 5 for
    // (1, 3), then -2 for (1, 2).
    for (int i = NREQ - 1; i >= 1; --i) {
        for (int j = NREQ; j >= i + 1; --j) {
            double total = 0.0;
            for (int k = i + 1; k <= j - 1; ++k) total = total - rv(i, k) * t(k, j);
            RINV(q) = total - rv(i, j);
            q -= 1;
        }
    }
}

// Solves R' z = x by forward substitution, with z in the work array, and sums z(j)^2 / D(j). XROW
// is left as it was.
void LSQ::HDIAG(VecRef<const double> XROW, int NREQ, double& HII, int& IFAULT) {
    IFAULT = 0;
    if (NREQ > ncol_) {
        IFAULT = 4;
        return;
    }
    if (!tol_set_) TOLSET();
    HII = 0.0;
    work_.resize(static_cast<std::size_t>(ncol_));
    for (int j = 1; j <= NREQ; ++j) {
        // Equality counts as dependent, so a column of zeros, with D and tolerance both 0, never
        // reaches the division below.
        if (std::sqrt(d_[j - 1]) <= tol_[j - 1]) {
            work_[j - 1] = 0.0;
            continue;
        }
        double total = XROW(j);
        for (int i = 1; i <= j - 1; ++i) total = total - work_[i - 1] * rv(i, j);
        work_[j - 1] = total;
        HII = HII + total * total / d_[j - 1];
    }
}

}  // namespace quor
