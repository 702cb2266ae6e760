// Checks of a model's data before it is fitted: the response against the
// model, and the columns of one unit's design for spread.
//
// A value equal to the missing code XMISS (exact comparison) is absent; a
// value that is not a number counts as present but takes no part in a range.
// Numbered messages go through ERRMESS: warning 60 leaves the error flag
// alone, errors 167, 168 and 197 set it.
#pragma once

#include "core/mat.h"
#include "core/missing_value.h"
#include "platform/io.h"
#include "stats/column_roles.h"

namespace quor {

// The value that replaces a response at or below zero under the log option:
// -18.420681 as held in single precision.
inline constexpr double kLogOfNothing = static_cast<double>(-18.420681f);

// The arguments of CHECKDV and CHECKDV2, named.
struct ResponseCheckArgs {
    // CHECKDV: the responses are variable IVAR of VARS (variable index
    // first), rows 1..NROWS, copied into DV. CHECKDV2: they are DV(1..NROWS)
    // already, and are changed in place.
    MatRef<const double> VARS;
    int IVAR = 0;
    VecRef<double> DV;
    int NROWS = 0;
    double XMISS = MISSING_VALUE;  // the missing value of the data
    // The model the responses are tested for, the log option, and whether
    // the message of a response without variance is kept back.
    int MODEL = 0;
    bool LOGFLAG = false;
    bool QUIET = false;

    // Out. ALLMISS is written by CHECKDV2 only.
    bool ERRFLAG = false;
    bool DICHOT = false;
    double DMIN = 0.0, DMAX = 0.0;
    bool NOVAR = false;
    bool ALLMISS = false;
};

// CHECKDV: DV(i) = VARS(IVAR, i) for i = 1..NROWS, under LOGFLAG replaced by
// its natural logarithm (a value at or below zero by kLogOfNothing, with
// warning 60 once per call); DMIN, DMAX the smallest and largest present
// value before logarithms (9999999 and -999999 when none is present); DICHOT
// when DMAX - DMIN is exactly 1.0. The model test, the first that applies:
// logistic and probit (3, 4) need DICHOT (else error 167); the Poisson and
// negative binomial codes (0, 1, 11, 13) refuse a negative value (error
// 168). Then DMAX == DMIN sets NOVAR, with error 197 unless QUIET. ERRFLAG is
// cleared on entry and set by the errors.
void CHECKDV(Io& io, ResponseCheckArgs& args);

// CHECKDV2: the same tests in place on the responses DV(1..NROWS) of one
// unit, with the variance test first: DMAX == DMIN or NROWS < 2 sets NOVAR
// (error 197 unless QUIET) and ends the call. A failed model test sets
// ERRFLAG whether or not QUIET keeps its message back, so a quiet caller
// knows not to fit the unit. ALLMISS: no response is present.
void CHECKDV2(Io& io, ResponseCheckArgs& args);

// CHECKIV: marks every column j of X(1..NOBS, 1..NCOL) (declared LDX x LDC)
// that cannot carry a coefficient, fewer than 2 present values or no spread
// (BAD_IV(j)), and removes the marked columns: the others keep their order
// and move left over rows 1..NOBS; NCOLNEW is the number left. Columns are
// exempt by role: DVCOL and every column of ROLES (the intercept, response,
// parameter, fixed-part and frequency columns) are never examined or
// removed, their BAD_IV is false, and ROLES follows the moves (a role column
// behind NCOL, the count column of merged rows, moves too). NOIV: no column
// is left that is neither marked nor exempt.
void CHECKIV(MatRef<double> X, int LDX, int LDC, int NOBS, int NCOL, double XMISS, bool& NOIV, VecRef<bool> BAD_IV,
             int& NCOLNEW, int DVCOL, ColumnRoles& ROLES);

}  // namespace quor
