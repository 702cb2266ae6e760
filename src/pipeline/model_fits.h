// The design rows of a model step and the fitting pass over its units.
//
// The model step builds the design rows of all cases once (build_design) and
// then fits every unit on them (fitting_pass). Unit merging refits the same
// rows after relabelling GPLIST (bucket_units, then fitting_pass); the
// permutation test builds rows of its own from the permuted case data with
// build_design and refits them quietly into its coefficient matrix, once per
// permutation. The pass itself allocates nothing: each unit's rows are found
// through the buckets made once per build (in row order, so that a unit's
// block is what SLICEMAT gives), and copied into the fixed unit block.
#pragma once

#include "pipeline/steps.h"
#include "stats/column_roles.h"

namespace quor {

// The rows of the unit block: the most design rows one unit's fit takes.
constexpr int MAXUNITROWS = 350;

// The design rows: X (rows 1..NOBS, columns 1..NCOL in use), the response Y
// and the unit GPLIST of each row, the columns with roles, and the rows of
// each unit. Then the work blocks of one unit's fit.
struct ModelDesign {
    Mat<double> X;
    Vec<double> Y;
    Vec<int> GPLIST;
    Vec<double> OFFSET;
    int NOBS = 0;
    int NCOL = 0;
    int IFRQ = 0;
    int IFIX = 0;
    int IPAR = 0;
    ColumnRoles ROLES;
    // The rows of unit J, in row order: UNITROWS(FIRSTROW(J)) ..
    // UNITROWS(FIRSTROW(J + 1) - 1); a row whose unit lies outside
    // 1..MAXUNITS belongs to no unit.
    Vec<int> UNITROWS;
    Vec<int> FIRSTROW{MAXUNITS + 1, 1};

    Mat<double> XUNIT{MAXUNITROWS, MAXDESIGNCOLS};
    Vec<double> YUNIT{MAXUNITROWS, 0.0};
    Vec<double> RESID{MAXUNITROWS, 0.0};
    Vec<bool> BAD_IV{MAXDESIGNCOLS, false};
    Vec<int> NVEF{MAXDESIGNCOLS, 0};
    Vec<int> INDEF{MAXDESIGNCOLS, 0};
    Vec<bool> IVFLAG{MAXVARS_RUN + 3, false};
    Vec<bool> GROUPROWS{MAXUNITS, false};

    // Buckets rows 1..NOBS by GPLIST; again after GPLIST was relabelled.
    void bucket_units();
    // The rows of unit J (none for a J outside 1..MAXUNITS).
    VecRef<const int> unit_rows(int J) const;
};

// Allocates the design's X, Y, GPLIST, OFFSET and UNITROWS for the case rows
// of the run and room for every design column: the chosen variables, the
// constant, the response and the parameter column. Returns an allocation
// status; a design already allocated is kept.
int allocate_design(const Run& r, ModelDesign& d);

// The design rows of the model step's choices (IVDO, DV, the model of
// CHOICE) from the case data CASES, variable index first, LDCASES its declared
// rows (VARS with 28, or permuted case data with NVARS): MAKEXY as the model
// step calls it, then the rows of each unit bucketed. IERR is set when MAKEXY
// refused the rows or columns (after its messages). The design must have been
// allocated.
void build_design(StepContext& s, MatRef<const double> CASES, int LDCASES, bool DEBUG, ModelDesign& d, bool& IERR);

// How a fitting pass reports.
enum class FitReport {
    // The model step's pass, and the refits of unit merging: responses are
    // checked, DOGROUP2 and DOGROUP3 kept, the per-unit log lines and the two
    // closing lines written, UNID[0] and REGRESULTS set, and with REGRESSREQ
    // each unit's coefficients copied into the rows after NVAR2 of VARS2.
    // An estimate that is not a finite number, or is 1e150 or more in size,
    // becomes -99.0, with a log line for its unit.
    model_step,
    // A permutation's refit: no response check and no message (no fitter
    // reports); a unit that cannot be fitted, or whose fit fails, is counted
    // and keeps MISSING; an estimate that is not a finite number, or is 1e150
    // or more in size, becomes -99.0. With DEBUGPERM the slopes of
    // permutations 1 to 9 go to the log.
    quiet,
};

// Fits units 1..NUNITS of the design, unit J into column J of B (rows 1..NCOL
// at least; the estimates of the chosen variables in IVDO order, the
// constant, and -99.0 for a column removed for that unit). B is not reset
// first. PERMUTATION numbers the permutation of a quiet pass (for its
// listing). Returns the number of units not fitted.
int fitting_pass(StepContext& s, ModelDesign& d, MatRef<double> B, FitReport how, int permutation = 0);

}  // namespace quor
