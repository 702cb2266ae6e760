// The design rows of a model step: MAKEXY over the case rows, with the
// arguments the model step gives it, and the unit buckets of the rows.
#include <algorithm>

#include "matrix/views.h"
#include "pipeline/model_fits.h"
#include "stats/design_matrix.h"

namespace quor {

int allocate_design(const Run& r, ModelDesign& d) {
    if (d.X.allocated()) return ALLOC_OK;
    // The rows MAKEXY may keep: every case.
    const int rows = std::max({r.data.NCASES, r.data.NCUR, 1});
    int status = d.X.allocate(rows, std::clamp(r.data.NVARS + 2, 1, MAXDESIGNCOLS));
    if (status == ALLOC_OK) status = d.Y.allocate(rows);
    if (status == ALLOC_OK) status = d.GPLIST.allocate(rows);
    if (status == ALLOC_OK) status = d.OFFSET.allocate(rows);
    if (status == ALLOC_OK) status = d.UNITROWS.allocate(rows);
    if (status != ALLOC_OK) {
        d.X.release();
        d.Y.release();
        d.GPLIST.release();
        d.OFFSET.release();
        d.UNITROWS.release();
    }
    return status;
}

// A counting sort of the rows by unit: FIRSTROW counts, then positions.
void ModelDesign::bucket_units() {
    FIRSTROW.fill(0);
    const int nobs = std::min(NOBS, UNITROWS.size());
    auto in_range = [](int J) { return J >= 1 && J <= MAXUNITS; };
    for (int i = 1; i <= nobs; ++i)
        if (in_range(GPLIST(i))) FIRSTROW(GPLIST(i)) += 1;
    int next = 1;
    for (int J = 1; J <= MAXUNITS + 1; ++J) {
        const int count = J <= MAXUNITS ? FIRSTROW(J) : 0;
        FIRSTROW(J) = next;
        next += count;
    }
    // Each unit's rows in row order: place them from its first position on,
    // then move the starts back.
    for (int i = 1; i <= nobs; ++i)
        if (in_range(GPLIST(i))) UNITROWS(FIRSTROW(GPLIST(i))++) = i;
    for (int J = MAXUNITS; J >= 2; --J) FIRSTROW(J) = FIRSTROW(J - 1);
    FIRSTROW(1) = 1;
}

VecRef<const int> ModelDesign::unit_rows(int J) const {
    if (J < 1 || J > MAXUNITS) return VecRef<const int>();
    return VecRef<const int>(UNITROWS.data() + (FIRSTROW(J) - 1), FIRSTROW(J + 1) - FIRSTROW(J));
}

void build_design(StepContext& s, MatRef<const double> CASES, int LDCASES, bool DEBUG, ModelDesign& d, bool& IERR) {
    Run& r = s.run;
    ModelState& m = r.model;
    const ModelChoice& c = m.CHOICE;
    MakexyArgs a;
    // The case rows: every case is one row of its unit, none has a partner
    // row, and no variable is reversed.
    a.VARS = with_ld(CASES, LDCASES);
    a.NVARS = r.data.NVARS;
    a.NROWS = r.data.NCASES;
    a.DV = m.DV;
    a.COMID = r.data.FIXGPID;
    a.EGO = r.data.EGO;
    a.REVERSE = m.REVERSE;
    a.XMISS = r.fixed.MISSING;
    // Every case with a response and its chosen variables, in every unit.
    a.HASDV = true;
    a.ONEWAY = false;
    a.USEVALID = false;
    a.DOGROUP = r.file.DOGROUP;
    a.MAXG = MAXUNITS;
    // The model's columns; unchanged variables are kept (the fitters report
    // them), and the group columns are neither eliminated nor remembered.
    a.IVDO = m.IVDO;
    a.MODEL = c.MODEL;
    a.INTERCEPT = r.fixed.INTERCEPT && c.MODEL != 3;
    a.ASPARAM = false;
    a.CHECKVAR = false;
    a.FIXEDEFFECTS = r.fixed.FIXEDEFFECTS;
    a.AUTOELIM = false;
    a.KEEPLIST = false;
    a.NBPAR = c.NBPAR;
    a.YFIRST = c.YFIRST;
    a.OWNLOGIT = r.fixed.OWNLOGIT;
    a.CRUNCHED = r.fixed.NCOLPLUS;
    a.MAXCOL = d.X.ncd();
    a.DEBUG = DEBUG;
    // No fixed part and no frequencies; the units stacked; not a reporting run.
    a.IFIX = 0;
    a.IFRQ = 0;
    a.NGPSTACK = r.data.NUNITS;
    a.GPSTACK = r.data.GPID2;
    a.IERR = false;
    a.X = d.X;
    a.Y = d.Y;
    a.OFFSET = d.OFFSET;
    a.GPLIST = d.GPLIST;
    a.IVFLAG = d.IVFLAG;
    a.GROUPROWS = d.GROUPROWS;
    MAKEXY(s.io, s.group_lists, a);
    IERR = a.IERR;
    d.IFRQ = a.IFRQ;
    d.IFIX = a.IFIX;
    d.IPAR = a.IPAR;
    d.ROLES = a.ROLES;
    d.NOBS = IERR ? 0 : a.NOBS;
    d.NCOL = IERR ? 0 : a.NCOL;
    if (!IERR) d.bucket_units();
}

}  // namespace quor
