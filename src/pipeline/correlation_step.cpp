// The correlation step: the correlation function GAM and the per-unit values
// VEC_NOW from one variable (SINGLE) or several (MULTIPLE), on the unit data
// of nested cases, otherwise (cases not nested, or the social kind chosen) on
// the cases themselves.
#include "platform/number_text.h"
#include "relations/correlation_function.h"
#include "pipeline/analysis_steps.h"

namespace quor {

namespace {

// The data the correlation function is taken from.
struct CorrelationData {
    VecRef<std::string> names;
    VecRef<const std::string> keys;
    VecRef<const std::int32_t> ids;
    MatRef<const double> values;
    int nv;
    int rows;
};

CorrelationData correlation_data(Run& r) {
    if (!correlation_at_case_level(r))
        return {vec_ref(r.VAR2NAME), vec_ref(r.CAPSNAME2), r.GPID2, r.VARS2, r.NVAR2, r.NUNITS};
    return {vec_ref(r.VARNAME), vec_ref(r.CAPSNAME), r.GPID, r.VARS, r.NVARS, r.NCASES};
}

}  // namespace

StepResult correlation_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.CORRMODE != CORR_SINGLE && r.CORRMODE != CORR_MULTIPLE) {
        // No mode chosen: nothing is computed, and GAM is not declared filled.
        return StepResult::failed;
    }
    r.GAMROWS = 0;
    CorrelationData d = correlation_data(r);
    // Cases that are paired need as many rows of the pair matrices; more
    // than they can hold is refused by the routines.
    if (d.rows <= MAXUNITS && !make_room_for_pairs(s, d.rows)) return StepResult::abandon;

    int nmisspair = 0;
    if (r.CORRMODE == CORR_SINGLE) {
        // The times are read only for the timed listing, which nothing turns on.
        Vec<double> no_times(d.rows, r.MISSING);
        DO_SINGLE_CORR(io, s.choosers, r.HAVESINGLE, d.rows, r.GAM, r.SAVEGAM, r.MISSING, d.nv, r.VECMODE, d.names,
                       vec_ref(r.SAVE_NAME), d.values, r.DUMP, r.AGGMODE, r.DOGROUP, nmisspair, d.ids, r.TIMEFLAG,
                       no_times, r.VEC_NOW, r.IERR);
    } else {
        DO_MULT_CORR(io, s.choosers, r.HAVEMULT, d.rows, r.GAM, r.SAVEGAM, r.MISSING, r.REPLOTOK, r.BYWORDS, false,
                     r.HASNAMES, d.keys, d.nv, d.names, d.values, r.DUMP, nmisspair, d.ids, r.PRODUCT, r.VEC_NOW,
                     r.CORRZ, r.MINIME, r.PCT, r.IERR);
    }
    if (nmisspair >= 1) io.both(" Number of pairs with missing correlation: " + fmt_int(nmisspair, 5));
    if (r.IERR) return StepResult::abandon;
    r.GAMROWS = d.rows;
    return StepResult::ok;
}

}  // namespace quor
