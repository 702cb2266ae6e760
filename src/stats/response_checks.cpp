#include "stats/response_checks.h"

#include <cmath>

#include "console/messages.h"
#include "matrix/views.h"

namespace quor {

namespace {

// The range of the present responses, and the log option, over one vector.
// The range starts at the first present response, so that responses that all
// lie above 9999999 or below -999999 get their own range; without a present
// response it keeps the start values, which the callers are given.
struct ResponseRange {
    double DMIN = 9999999.0;
    double DMAX = -999999.0;
    bool any = false, ranged = false;
};

// Takes one response into the range and, under LOGFLAG, replaces it by its
// logarithm; warned tells whether warning 60 was shown in this call.
void take_response(Io& io, double& v, double XMISS, bool LOGFLAG, ResponseRange& r, bool& warned) {
    if (v == XMISS) return;
    if (!r.ranged && !std::isnan(v)) {
        r.DMIN = r.DMAX = v;
        r.ranged = true;
    }
    r.any = true;
    if (v > r.DMAX) r.DMAX = v;
    if (v < r.DMIN) r.DMIN = v;
    if (!LOGFLAG) return;
    if (v > 0.0 || std::isnan(v)) {
        v = std::log(v);
        return;
    }
    v = kLogOfNothing;
    if (!warned) {
        warned = true;
        ERRMESS(io, 60);
    }
}

// The model test: the message a range fails with for MODEL, or 0.
int model_test(int MODEL, bool DICHOT, double DMIN) {
    if ((MODEL == 3 || MODEL == 4) && !DICHOT) return 167;
    if ((MODEL == 0 || MODEL == 1 || MODEL == 11 || MODEL == 13) && DMIN < 0.0) return 168;
    return 0;
}

}  // namespace

void CHECKDV(Io& io, ResponseCheckArgs& a) {
    a.ERRFLAG = false;
    a.NOVAR = false;
    ResponseRange r;
    bool warned = false;
    for (int i = 1; i <= a.NROWS; ++i) {
        a.DV(i) = a.VARS(a.IVAR, i);
        take_response(io, a.DV(i), a.XMISS, a.LOGFLAG, r, warned);
    }
    a.DMIN = r.DMIN;
    a.DMAX = r.DMAX;
    a.DICHOT = a.DMAX - a.DMIN == 1.0;
    if (int code = model_test(a.MODEL, a.DICHOT, a.DMIN)) ERRMESS(io, code, a.ERRFLAG);
    if (a.DMAX == a.DMIN) {
        a.NOVAR = true;
        if (!a.QUIET) ERRMESS(io, 197, a.ERRFLAG);
    }
}

void CHECKDV2(Io& io, ResponseCheckArgs& a) {
    a.ERRFLAG = false;
    a.NOVAR = false;
    ResponseRange r;
    bool warned = false;
    for (int i = 1; i <= a.NROWS; ++i) take_response(io, a.DV(i), a.XMISS, a.LOGFLAG, r, warned);
    a.ALLMISS = !r.any;
    a.DMIN = r.DMIN;
    a.DMAX = r.DMAX;
    a.DICHOT = a.DMAX - a.DMIN == 1.0;
    if (a.DMAX == a.DMIN || a.NROWS < 2) {
        a.NOVAR = true;
        if (!a.QUIET) ERRMESS(io, 197, a.ERRFLAG);
        return;
    }
    if (int code = model_test(a.MODEL, a.DICHOT, a.DMIN)) {
        if (!a.QUIET) ERRMESS(io, code, a.ERRFLAG);
        a.ERRFLAG = true;
    }
}

namespace {

// Whether column j of X has fewer than 2 present values or no spread. The
// range starts at the first present value, so that a column whose values all
// lie beyond 99999999 in size is judged by its own values.
bool lacks_spread(MatRef<const double> X, int NOBS, int j, double XMISS) {
    int present = 0;
    bool ranged = false;
    double big = -99999999.0;
    double small = 99999999.0;
    for (int i = 1; i <= NOBS; ++i) {
        double v = X(i, j);
        if (v == XMISS) continue;
        if (!ranged && !std::isnan(v)) {
            big = small = v;
            ranged = true;
        }
        ++present;
        if (v > big) big = v;
        if (v < small) small = v;
    }
    return present < 2 || big == small;
}

}  // namespace

void CHECKIV(MatRef<double> X, int LDX, int LDC, int NOBS, int NCOL, double XMISS, bool& NOIV, VecRef<bool> BAD_IV,
             int& NCOLNEW, int DVCOL, ColumnRoles& ROLES) {
    X = with_ld(X, LDX);
    NOIV = false;
    NCOLNEW = NCOL;
    int marked = 0;
    int exempt = 0;
    for (int j = 1; j <= NCOL; ++j) {
        if (j == DVCOL || ROLES.has_role(j)) {
            BAD_IV(j) = false;
            ++exempt;
            continue;
        }
        BAD_IV(j) = lacks_spread(X, NOBS, j, XMISS);
        if (BAD_IV(j)) ++marked;
    }
    // Columns behind NCOL move with the others only when they carry a role.
    int last = NCOL;
    if (ROLES.last() > last) last = ROLES.last() <= LDC ? ROLES.last() : LDC;
    int to = 0;
    for (int j = 1; j <= last; ++j) {
        if (j <= NCOL && BAD_IV(j)) continue;
        ++to;
        if (to != j)
            for (int i = 1; i <= NOBS; ++i) X(i, to) = X(i, j);
    }
    // Removing from the last marked column down keeps the earlier numbers valid.
    for (int j = NCOL; j >= 1; --j)
        if (BAD_IV(j)) ROLES.removed(j);
    NCOLNEW = NCOL - marked;
    NOIV = marked + exempt >= NCOL;
}

}  // namespace quor
