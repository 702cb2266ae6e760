// The design rows of a model step: MAKEXY over the case rows, with the
// arguments the model step gives it, and the unit buckets of the rows.
#include <algorithm>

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
    // Neither the partner rows of dyads nor a second member are used: no
    // variable is reversed and every case counts as one row.
    const VecRef<const int> none;
    int ngpstack = r.data.NUNITS;
    int nobs = 0, ncol = 0, niv = 0;
    d.IFRQ = 0;
    d.IFIX = 0;
    IERR = false;
    MAKEXY(s.io, s.group_lists, r.data.EGO, none, CASES, r.data.NVARS, m.IVDO, DEBUG, r.fixed.MISSING, m.DV, d.X, d.Y,
           nobs, ncol, r.data.NCASES, false, IERR, d.IVFLAG, false, r.file.DOGROUP, r.data.FIXGPID, false, ngpstack,
           r.data.GPID2, c.MODEL, d.IFRQ, d.IFIX, r.fixed.NCOLPLUS, d.IPAR, false, niv, m.REVERSE, none, true,
           r.fixed.INTERCEPT && c.MODEL != 3, d.GPLIST, d.OFFSET, c.NBPAR, c.YFIRST, r.fixed.OWNLOGIT, d.X.ld(),
           LDCASES, MAXUNITS, r.fixed.FIXEDEFFECTS, false, false, d.GROUPROWS, 0, d.X.ncd(), d.ROLES);
    d.NOBS = IERR ? 0 : nobs;
    d.NCOL = IERR ? 0 : ncol;
    if (!IERR) d.bucket_units();
}

}  // namespace quor
