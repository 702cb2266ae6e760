/*
 * Computes mean, spread, median, mode and extremes of a vector in which one value can stand for
 * missing, and removes a value of extreme size. MEAN_MED_SD and PRINT_MEANSD build on MEANSD; like
 * MINMAXMISS they take their data from values_used, whose work copy can be sorted without touching
 * the caller's vector. MINMAX makes no such copy and leaves X sorted. Several results stay as they
 * came in when there are too few values, so callers should set them beforehand.
 */
#include "stats/descriptive_stats.h"

#include <cmath>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/sorts.h"
#include "matrix/strip_missing.h"
#include "platform/number_text.h"

namespace quor {

void MEANSD(Io& io, VecRef<const double> X, int N, double& MEAN, double& SD, double& VAR, double XMISS, bool USEMISS) {
    int n = N;
    double sum = 0.0;
    for (int i = 1; i <= N; ++i) {
        if (USEMISS && X(i) == XMISS)
            --n;
        else
            sum += X(i);
    }
    if (n < 1) {
        ERRMESS(io, 224);
        return;
    }
    const double count = static_cast<double>(n);
    MEAN = sum / count;
    double d1 = 0.0;
    double d2 = 0.0;
    for (int i = 1; i <= N; ++i) {
        if (USEMISS && X(i) == XMISS) continue;
        double d = X(i) - MEAN;
        d1 += d;
        d2 += d * d;
    }
    // With one value MEAN has been written already, but VAR and SD keep what the caller had in
    // them.
    if (n < 2) {
        ERRMESS(io, 224);
        return;
    }
    // In exact arithmetic d1 is 0; its square over the count takes out the error made by rounding
    // MEAN. For 2, 4, 6 the mean is 4, d2 is 8 and VAR is 8 / 2 = 4.
    VAR = (d2 - d1 * d1 / count) / (count - 1.0);
    if (!std::isnan(VAR)) SD = std::sqrt(VAR);
}

namespace {

constexpr const char* STATS_STEP = "Descriptive stats   ";

// The values used, in a work vector of the routine: those that differ from
// XMISS (or all N without stripping), n of them. False when the work vector
// cannot be had (reported through ALLERR; n is then 0).
bool values_used(Io& io, VecRef<const double> X, int N, double XMISS, bool strip, Vec<double>& work, int& n) {
    n = 0;
    int st = work.allocate(N > 0 ? N : 0);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, STATS_STEP);
        return false;
    }
    if (strip) {
        STRIPMISS(X, work, N, n, XMISS);
    } else {
        for (int i = 1; i <= N; ++i) work(i) = X(i);
        n = N > 0 ? N : 0;
    }
    return true;
}

// Needs n of at least 1 and sorted values. With n = 5 it takes s(3), with n = 4 the mean of s(2)
// and s(3).
double median_of_sorted(VecRef<const double> s, int n) {
    int h = n / 2;
    return n % 2 == 1 ? s(h + 1) : (s(h) + s(h + 1)) * 0.5;
}

}  // namespace

void MEAN_MED_SD(Io& io, VecRef<const double> X, int N, double& XMEAN, double& XMED, double& SD, int& NVALID,
                 double& VAR, double XMISS, bool STRIP) {
    Vec<double> work;
    if (!values_used(io, X, N, XMISS, STRIP, work, NVALID)) return;
    MEANSD(io, work, NVALID, XMEAN, SD, VAR, XMISS, false);
    if (NVALID < 2) return;
    REALSORT(work, work, NVALID);
    XMED = median_of_sorted(work, NVALID);
}

void PRINT_MEANSD(Io& io, VecRef<const double> X, int N, double& XMEAN, double& SD, double& VAR, double XMISS,
                  bool STRIP) {
    double median = XMISS;
    int nvalid = 0;
    MEAN_MED_SD(io, X, N, XMEAN, median, SD, nvalid, VAR, XMISS, STRIP);
    // Mode (the most frequent value, the smallest of equally frequent ones),
    // maximum and minimum of the values used.
    double mode = XMISS, maximum = XMISS, minimum = XMISS;
    Vec<double> work;
    int n = 0;
    if (values_used(io, X, N, XMISS, STRIP, work, n) && n > 0) {
        REALSORT(work, work, n);
        minimum = work(1);
        maximum = work(n);
        int best = 0;
        for (int i = 1; i <= n;) {
            int run = 1;
            while (i + run <= n && work(i + run) == work(i)) ++run;
            // The strict comparison keeps the first of equally long runs: in 1, 2, 2, 3, 3 the run
            // of 3s does not replace mode 2.
            if (run > best) {
                best = run;
                mode = work(i);
            }
            i += run;
        }
    }
    auto report = [&](const char* label, double v) { io.window_log(" " + pad_right(label, 21) + fmt_fixed(v, 15, 6)); };
    report("Mean:", XMEAN);
    report("Standard Deviation:", SD);
    report("Variance:", VAR);
    report("Median:", median);
    report("Mode:", mode);
    report("Maximum:", maximum);
    report("Minimum:", minimum);
    io.window_log(" Number of valid cases: " + fmt_int_whole(nvalid, 6) +
                  "; number of missing values: " + fmt_int_whole(N - nvalid, 6) + "; total: " + fmt_int_whole(N, 6));
    io.log_window(" ");
}

void CUT_OUT(Io& io, VecRef<double> VEC, int& N, double XMISS) {
    if (N <= 0) return;
    Mat<double> absvec;
    int st = absvec.allocate(2, N);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, STATS_STEP);
        return;
    }
    for (int i = 1; i <= N; ++i) {
        // The position travels with the magnitude through the sort, so that the value can be found
        // again in VEC.
        absvec(1, i) = i;
        absvec(2, i) = std::fabs(VEC(i));
    }
    REALSORT2(absvec, N);
    for (int m = N; m >= 1; --m) {
        int k = static_cast<int>(absvec(1, m));
        // The test uses the signed value: with XMISS = -9 a 9 has the same magnitude but can still
        // be removed.
        if (VEC(k) == XMISS) continue;
        for (int i = k; i < N; ++i) VEC(i) = VEC(i + 1);
        --N;
        return;
    }
}

void MINMAXMISS(Io& io, VecRef<const double> X, int N, double& XMIN, double& XMAX, double FRAC, double& XLOW,
                double& XHIGH, double& XSPREAD, double& XMED, double XMISS, bool& IFLAG) {
    Vec<double> s;
    int n = 0;
    if (!values_used(io, X, N, XMISS, true, s, n) || n == 0) {
        XMIN = XMAX = XLOW = XHIGH = XSPREAD = XMED = XMISS;
        IFLAG = true;
        return;
    }
    REALSORT(s, s, n);
    XMIN = s(1);
    XMAX = s(n);
    XMED = median_of_sorted(s, n);
    if (n <= 2) {
        XLOW = s(1);
        XHIGH = s(n);
        XSPREAD = 0.0;
        return;
    }
    const int half = n / 2;
    const double p = (1.0 - FRAC) * static_cast<double>(half);
    int L;
    // The comparison is negated because a NaN makes p > -1.0 false; catching it here keeps it from
    // the conversion to int below.
    if (!(p > -1.0)) {  // the position falls below 1 (or FRAC is not a number)
        IFLAG = true;
        L = 1;
    } else if (p >= static_cast<double>(half)) {  // FRAC below 0: never past the middle
        L = half + 1;
    } else {
        // With n = 10 and FRAC = 0.5, p is 2.5 and L is 3, so XLOW is s(3) and XHIGH is s(8).
        L = static_cast<int>(p) + 1;
    }
    XLOW = s(L);
    XHIGH = s(n - L + 1);
    XSPREAD = XHIGH - XLOW;
}

void MINMAX(VecRef<double> X, int N, double& XMIN, double& XMAX, double P, double& XLOW, double& XHIGH) {
    if (N < 1) return;
    REALSORT(X, X, N);
    XMIN = X(1);
    XMAX = X(N);
    if (N == 1) {
        XLOW = XHIGH = X(1);
        return;
    }
    const double p = (1.0 - P) * static_cast<double>(N / 2);
    int L = 1;
    // L is held to N - 1 so that N - L stays at least 1. With N = 10 and P = 0.5, p is 2.5, L is 2
    // and the results are X(2) and X(8).
    if (p >= static_cast<double>(N - 1))
        L = N - 1;
    else if (p >= 1.0)
        L = static_cast<int>(p);
    XLOW = X(L);
    XHIGH = X(N - L);
}

}  // namespace quor
