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
        return {vec_ref(r.data.VAR2NAME), vec_ref(r.data.CAPSNAME2), r.data.GPID2,
                r.data.VARS2, r.file.NVAR2, r.data.NUNITS};
    return {vec_ref(r.data.VARNAME), vec_ref(r.data.CAPSNAME), r.data.GPID, r.data.VARS, r.data.NVARS, r.data.NCASES};
}

}  // namespace

StepResult correlation_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.file.CORRMODE != CORR_SINGLE && r.file.CORRMODE != CORR_MULTIPLE) {
        // No mode chosen: nothing is computed, and GAM is not declared filled.
        io.window_log(" No kind of correlation function chosen; type SINGLE or MULTIPLE with CORR.");
        return StepResult::failed;
    }
    r.file.GAMROWS = 0;
    CorrelationData d = correlation_data(r);
    // Cases that are paired need as many rows of the pair matrices; more
    // than they can hold is refused by the routines.
    if (d.rows <= MAXUNITS && !make_room_for_pairs(s, d.rows)) return StepResult::abandon;
    if (!need_pairs(s, r.pairs.GAM, r.pairs.SAVEGAM)) return StepResult::abandon;

    int nmisspair = 0;
    if (r.file.CORRMODE == CORR_SINGLE) {
        // The times are read only for the timed listing, which nothing turns on.
        Vec<double> no_times(d.rows, r.fixed.MISSING);
        SingleCorrArgs a;
        a.NPAIRED = d.rows;
        a.VARS = d.values;
        a.NV = d.nv;
        a.VARNAME = d.names;
        a.GPID = d.ids;
        a.XMISS = r.fixed.MISSING;
        a.USEMASK = r.file.AGGMODE;
        a.DOGROUP = r.file.DOGROUP;
        a.FTYPE = r.settings.VECMODE;
        a.SHOWPAIRS = r.settings.DUMP;
        a.TIMEMODE = r.file.TIMEFLAG;
        a.TIME = no_times;
        a.HAVESINGLE = r.file.HAVESINGLE;
        a.IERR = r.IERR;
        a.GAM = r.pairs.GAM;
        a.SAVEGAM = r.pairs.SAVEGAM;
        a.VEC_NOW = r.pairs.VEC_NOW;
        a.SAVE_NAME = vec_ref(r.graph.SAVE_NAME);
        DO_SINGLE_CORR(io, s.choosers, a);
        r.file.HAVESINGLE = a.HAVESINGLE;
        r.IERR = a.IERR;
        nmisspair = a.NMISSPAIR;
    } else {
        MultCorrArgs a;
        a.NPAIRED = d.rows;
        a.VARS = d.values;
        a.NV = d.nv;
        a.VARNAME = d.names;
        a.CAPSNAME = d.keys;
        a.HASNAMES = r.data.HASNAMES;
        a.GPID = d.ids;
        a.XMISS = r.fixed.MISSING;
        a.BYWORDS = r.fixed.BYWORDS;
        a.CHOOSEFLAG = false;
        a.RANKS = r.settings.PCT;
        a.PRODUCT = r.settings.PRODUCT;
        a.STANDARD = r.settings.CORRZ;
        a.RESCALE = r.settings.MINIME;
        a.SHOWPAIRS = r.settings.DUMP;
        a.HAVEMULT = r.file.HAVEMULT;
        a.IERR = r.IERR;
        a.GAM = r.pairs.GAM;
        a.SAVEGAM = r.pairs.SAVEGAM;
        a.VEC_NOW = r.pairs.VEC_NOW;
        a.CLEARED = r.record.REPLOTOK;
        DO_MULT_CORR(io, s.choosers, a);
        r.file.HAVEMULT = a.HAVEMULT;
        r.IERR = a.IERR;
        r.record.REPLOTOK = a.CLEARED;
        nmisspair = a.NMISSPAIR;
    }
    if (nmisspair >= 1) io.window_log(" Number of pairs with missing correlation: " + fmt_int_whole(nmisspair, 5));
    if (r.IERR) return StepResult::abandon;
    r.file.GAMROWS = d.rows;
    return StepResult::ok;
}

}  // namespace quor
