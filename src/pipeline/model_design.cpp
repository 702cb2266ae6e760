// The design rows of a model step: MAKEXY over the case rows, with the
// arguments the model step gives it, and the unit buckets of the rows.
#include <algorithm>

#include "matrix/allerr.h"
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
    if (status != ALLOC_OK) {
        d.X.release();
        d.Y.release();
        d.GPLIST.release();
        d.OFFSET.release();
    }
    return status;
}

DesignBuilt build_design(StepContext& s, MatRef<const double> CASES, int LDCASES, bool DEBUG, ModelDesign& d,
                         bool& IERR) {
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
    if (IERR) return DesignBuilt::refused;
    const int status = d.bucket_units();
    if (status == ALLOC_OK) return DesignBuilt::built;
    ALLERR(s.io, status, IERR, r.settings.STEPNAME);
    return DesignBuilt::no_memory;
}

}  // namespace quor
