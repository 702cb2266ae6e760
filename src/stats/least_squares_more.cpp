// Partial correlations, reordering of the variables and the variance of a
// prediction, on the reduction of the least-squares engine.
#include <cmath>
#include <utility>

#include "platform/number_text.h"
#include "stats/least_squares.h"

namespace quor {

void LSQ::PARTIAL_CORR(int NFORCED, VecRef<double> CORMAT, int DIMCOR, VecRef<double> YCORR, int& IFAULT) {
    IFAULT = 0;
    if (NFORCED < 0 || NFORCED > ncol_ - 1) IFAULT += 4;
    const int m = ncol_ - NFORCED;
    if (DIMCOR < m * (m - 1) / 2) IFAULT += 8;
    if (IFAULT != 0) return;

    // rms[j - 1]: 1 / root of the residual sum of squares of position j after
    // positions 1..NFORCED (0.0 when there is none).
    std::vector<double> rms(static_cast<std::size_t>(ncol_), 0.0);
    for (int j = NFORCED + 1; j <= ncol_; ++j) {
        double sxx = d_[j - 1];
        for (int i = NFORCED + 1; i <= j - 1; ++i) sxx = sxx + d_[i - 1] * (rv(i, j) * rv(i, j));
        if (sxx > 0.0) {
            rms[j - 1] = 1.0 / std::sqrt(sxx);
        } else {
            rms[j - 1] = 0.0;
            IFAULT = -j;
        }
    }
    double syy = sserr_;
    for (int i = NFORCED + 1; i <= ncol_; ++i) syy = syy + d_[i - 1] * (rhs_[i - 1] * rhs_[i - 1]);
    if (syy > 0.0) syy = 1.0 / std::sqrt(syy);

    std::vector<double> work(static_cast<std::size_t>(ncol_), 0.0);
    int pos = 1;
    for (int j1 = NFORCED + 1; j1 <= ncol_; ++j1) {
        double sxy = 0.0;
        for (int j2 = j1 + 1; j2 <= ncol_; ++j2) work[j2 - 1] = 0.0;
        for (int i = NFORCED + 1; i <= j1 - 1; ++i) {
            for (int j2 = j1 + 1; j2 <= ncol_; ++j2) work[j2 - 1] = work[j2 - 1] + d_[i - 1] * rv(i, j1) * rv(i, j2);
            sxy = sxy + d_[i - 1] * rv(i, j1) * rhs_[i - 1];
        }
        for (int j2 = j1 + 1; j2 <= ncol_; ++j2) {
            work[j2 - 1] = work[j2 - 1] + d_[j1 - 1] * rv(j1, j2);
            CORMAT(pos) = work[j2 - 1] * rms[j1 - 1] * rms[j2 - 1];
            pos += 1;
        }
        sxy = sxy + d_[j1 - 1] * rhs_[j1 - 1];
        YCORR(j1) = sxy * rms[j1 - 1] * syy;
    }
    for (int j = 1; j <= NFORCED; ++j) YCORR(j) = 0.0;
}

// Exchanges the variables at positions m and m + 1 by one plane rotation.
void LSQ::exchange_adjacent(int m) {
    const double d1 = d_[m - 1];
    const double d2 = d_[m];
    if (!(d1 < vsmall_ && d2 < vsmall_)) {
        double x = r(m, m + 1);
        if (std::fabs(x) * std::sqrt(d1) < tol_[m]) x = 0.0;
        if (d1 < vsmall_ || std::fabs(x) < vsmall_) {
            std::swap(d_[m - 1], d_[m]);
            r(m, m + 1) = 0.0;
            for (int k = m + 2; k <= ncol_; ++k) std::swap(r(m, k), r(m + 1, k));
            std::swap(rhs_[m - 1], rhs_[m]);
        } else if (d2 < vsmall_) {
            d_[m - 1] = (x * x) * d1;
            r(m, m + 1) = 1.0 / x;
            for (int k = m + 2; k <= ncol_; ++k) r(m, k) = r(m, k) / x;
            rhs_[m - 1] = rhs_[m - 1] / x;
        } else {
            const double dn = d2 + (x * x) * d1;
            const double c = d2 / dn;
            const double s = (d1 * x) / dn;
            d_[m - 1] = dn;
            d_[m] = d1 * c;
            r(m, m + 1) = s;
            for (int k = m + 2; k <= ncol_; ++k) {
                const double y = r(m, k);
                r(m, k) = c * r(m + 1, k) + y * s;
                r(m + 1, k) = y - x * r(m + 1, k);
            }
            const double y = rhs_[m - 1];
            rhs_[m - 1] = c * rhs_[m] + y * s;
            rhs_[m] = y - x * rhs_[m];
        }
    }
    for (int i = 1; i <= m - 1; ++i) std::swap(r(i, m), r(i, m + 1));
    std::swap(vorder_[m - 1], vorder_[m]);
    std::swap(tol_[m - 1], tol_[m]);
    rss_[m - 1] = rss_[m] + d_[m] * (rhs_[m] * rhs_[m]);
}

void LSQ::VMOVE(int FROM, int TO, int& IFAULT) {
    IFAULT = 0;
    if (FROM < 1 || FROM > ncol_) IFAULT += 4;
    if (TO < 1 || TO > ncol_) IFAULT += 8;
    if (IFAULT != 0 || FROM == TO) return;
    if (!rss_set_) SS();
    // The exchanges read the tolerances; a problem without them gets them now,
    // as its next SING or REGCF would.
    if (!tol_set_) TOLSET();
    if (FROM < TO) {
        for (int m = FROM; m <= TO - 1; ++m) exchange_adjacent(m);
    } else {
        for (int m = FROM - 1; m >= TO; --m) exchange_adjacent(m);
    }
}

void LSQ::REORDR(VecRef<const int> LIST, int NLIST, int POS1, int& IFAULT) {
    IFAULT = 0;
    // A first position below 1 is refused like a list that cannot fit.
    if (POS1 < 1 || NLIST < 1 || NLIST > ncol_ + 1 - POS1) {
        IFAULT = 4;
        return;
    }
    int next = POS1;
    for (int i = POS1; i <= ncol_; ++i) {
        bool listed = false;
        for (int l = 1; l <= NLIST; ++l) listed = listed || vorder_[i - 1] == LIST(l);
        if (!listed) continue;
        if (i > next) VMOVE(i, next, IFAULT);
        next += 1;
        if (next >= POS1 + NLIST) {
            IFAULT = 0;
            return;
        }
    }
    IFAULT = 8;
}

// The variance is that of the model of all NCOL positions (SSERR) divided by
// NOBS - NREQ, as the engine has always computed it, also for NREQ < NCOL
// where it is not the residual variance of the smaller model; nothing in the
// program reads it.
double LSQ::VARPRD(Io& io, VecRef<const double> X, int NREQ) {
    int ifault = 0;
    if (NREQ < 1 || NREQ > ncol_) ifault += 4;
    if (nobs_ <= NREQ) ifault += 8;
    if (ifault != 0) {
        io.log(" Error in function VARPRD: ifault =" + fmt_int(ifault, 4));
        return 0.0;
    }
    const double var = sserr_ / static_cast<double>(nobs_ - NREQ);
    if (!tol_set_) TOLSET();
    std::vector<double> wk(static_cast<std::size_t>(NREQ));
    BKSUB2(X, VecRef<double>(wk.data(), NREQ), NREQ);
    double result = 0.0;
    for (int i = 1; i <= NREQ; ++i)
        if (d_[i - 1] > tol_[i - 1]) result = result + wk[i - 1] * wk[i - 1] / d_[i - 1];
    return result * var;
}

void LSQ::BKSUB2(VecRef<const double> X, VecRef<double> B, int NREQ) {
    for (int i = 1; i <= NREQ; ++i) {
        double total = X(i);
        for (int j = 1; j <= i - 1; ++j) total = total - rv(j, i) * B(j);
        B(i) = total;
    }
}

}  // namespace quor
