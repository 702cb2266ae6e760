// The design matrix of a model step: one row per usable data row (a case, or
// in general a dyad EGO-ALTER of group COMID), the chosen variables and the
// columns the model needs, tested for linear dependence before any fit.
#pragma once

#include <vector>

#include "core/mat.h"
#include "core/missing_value.h"
#include "platform/io.h"
#include "stats/column_roles.h"

namespace quor {

// The group list a reporting run remembers for the runs after it (the
// permutation test's refits), kept for the whole run.
struct GroupListMemory {
    std::vector<int> groups;
};

// The arguments of MAKEXY, named. The caller fills what its model needs; the
// members marked "in and out" or "out" carry the results back.
//
// MAKEXY builds X, Y, GPLIST and OFFSET from the data rows 1..NROWS. A row is
// kept when its response is present (HASDV), EGO < ALTER (ONEWAY), its group
// is marked in DOGROUP (USEVALID), its group lies in 1..MAXG, and every chosen
// variable (IVDO) is present, taken from the partner row REVLIST(j) for a
// variable marked in REVERSE. Columns, in the order they are made: the chosen
// variables; the intercept (INTERCEPT); the variable numbered IFIX on entry
// (for model 11 into OFFSET instead); the variable numbered IFRQ on entry (its
// column in IPAR with ASPARAM, else in IFRQ); with FIXEDEFFECTS a 0/1 column
// per group of GPSTACK but the last (ADDFIXED). With CHECKVAR the variables
// that never change are flagged in IVFLAG and their columns removed. The
// columns are then tested by DGRAM (message 166 for dependent columns, or a
// failed test; with AUTOELIM and FIXEDEFFECTS group columns are dropped until
// they are independent, else 169); with OWNLOGIT and model 3 the intercept is
// moved last; the response is added as a column for models other than 6, 11
// and 13 (first with YFIRST); model 1 gets a last column of NBPAR when NBPAR
// is not 1.0 (IPAR); with CRUNCHED equal rows of one group are merged under a
// count column behind the last (IFRQ), Y, GPLIST and OFFSET following the
// merged rows. ROLES receives the columns of the intercept, response,
// parameter, fixed part and frequencies.
//
// IERR true on entry asks for a reporting run: it lists the stacked groups
// without a kept row, writes GROUPROWS, and with KEEPLIST remembers the group
// stack in MEMORY, which later runs with FIXEDEFFECTS and KEEPLIST start from
// (and then skip the rank test). Out, IERR tells of a failure: no kept row
// (143), dependent columns (166, 169), a reversed variable without a valid
// partner row, more kept rows than X has rows or more columns than MAXCOL
// (nothing is stored beyond either), or the rank test's work copy not
// obtained.
struct MakexyArgs {
    // The data rows: variable k of row j at VARS(k, j), NVARS variables (at
    // most the rows of VARS); the response, the group and the dyad's members
    // of every row; the variables taken from the partner row REVLIST(j).
    MatRef<const double> VARS;
    int NVARS = 0;
    int NROWS = 0;
    VecRef<const double> DV;
    VecRef<const int> COMID;
    VecRef<const int> EGO, ALTER;
    VecRef<const bool> REVERSE;
    VecRef<const int> REVLIST;
    double XMISS = MISSING_VALUE;  // the missing value of the data

    // The rows kept.
    bool HASDV = false;     // the model has a response: a row without one is dropped
    bool ONEWAY = false;    // one direction of each dyad: EGO < ALTER
    bool USEVALID = false;  // only the groups marked in DOGROUP
    VecRef<const bool> DOGROUP;
    int MAXG = 0;           // groups are numbered 1..MAXG

    // The columns made.
    VecRef<const bool> IVDO;  // the chosen variables
    int MODEL = 0;
    bool INTERCEPT = false;
    bool ASPARAM = false;   // the frequency variable is the model's parameter
    bool CHECKVAR = false;  // remove the variables that never change
    bool FIXEDEFFECTS = false, AUTOELIM = false, KEEPLIST = false;
    double NBPAR = 1.0;
    bool YFIRST = false, OWNLOGIT = false;
    bool CRUNCHED = false;  // merge equal rows under a count column
    int MAXCOL = 0;         // at most this many columns
    bool DEBUG = false;     // list X and Y in the run log

    // In and out: the variables of the fixed part and of the frequencies on
    // entry, their columns after; the stacked groups; the reporting request
    // and the failure.
    int IFIX = 0, IFRQ = 0;
    int NGPSTACK = 0;
    VecRef<int> GPSTACK;
    bool IERR = false;

    // Out: the design (X holds the rows kept, at most its row capacity), the
    // counts, the flags of the unchanged variables and of the groups with
    // rows, and the columns by role.
    MatRef<double> X;
    VecRef<double> Y, OFFSET;
    VecRef<int> GPLIST;
    int NOBS = 0, NCOL = 0, NIV = 0, IPAR = 0;
    VecRef<bool> IVFLAG, GROUPROWS;
    ColumnRoles ROLES;
};

void MAKEXY(Io& io, GroupListMemory& MEMORY, MakexyArgs& args);

// ADDFIXED removes from GPSTACK(1..NGPSTACK) the groups whose VALGROUP entry
// is false (or that lie outside 1..MAXG), the others keeping their order, and
// writes for rows 1..NROWS of X a column COL0 + k, k = 1..NGPSTACK - 1, that
// is 1.0 where GPLIST names GPSTACK(k) and 0.0 elsewhere; the last group is
// the reference. NCOL = COL0 + NGPSTACK - 1 (not written when NROWS < 1).
// Returns false, with no column written, when the columns would pass MAXCOL.
bool ADDFIXED(int LDX, int MAXCOL, int MAXG, int& NGPSTACK, VecRef<int> GPSTACK, int NROWS, int COL0,
              VecRef<const int> GPLIST, MatRef<double> X, VecRef<const bool> VALGROUP, int& NCOL);

}  // namespace quor
