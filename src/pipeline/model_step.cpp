#include "pipeline/model_step.h"

#include "console/choosers.h"
#include "console/messages.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "pipeline/model_fits.h"
#include "pipeline/normal_scores.h"
#include "pipeline/permutation_test.h"
#include "pipeline/slope_statistics.h"
#include "pipeline/unit_merging.h"
#include "stats/analysis_menu.h"
#include "stats/response_checks.h"
#include "state/list_question.h"

namespace quor {

namespace {

// The stages of the model dialogue, in their order; each returns the next.
enum class Stage { menu, dependent, independent, design, fit, drop };

// What the model step checks and counts before any question. False when the
// line is dropped.
bool enter(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.settings.COLLAPSE && !collapse_may_merge(r, CollapseCheck::distances)) {
        say_collapse_aborted(io);
        r.settings.COLLAPSE = false;
        r.record.COLLAPSEAUTO = false;
    }
    r.model.PASSNO = 0;
    if (r.line.NOWREQ || r.line.REGRESSREQ) r.file.AGGMODE = true;
    if (r.line.REGRESSREQ && r.file.NREGRUNS >= MAXREGRUNS) {
        io.window_log(ff("That's getting to be too many for QUOR to handle without a WIPE."));
        return false;
    }
    if (r.line.PERMUTEREQ && r.settings.COLLAPSE) {
        r.line.PERMUTEREQ = false;
        r.results.NRESREC += 1;
        io.window_log(ff("Permutation test skipped while COLLAPSE is on."));
    } else if (!r.line.NOWREQ) {
        r.file.NREGRUNS += 1;
    }
    return true;
}

Stage ask_model(StepContext& s) {
    Run& r = s.run;
    if (choose_model(s.io, s.menu, r.model.CHOICE, r.fixed.MENUTLINE) == 3) return Stage::drop;
    if (r.model.CHOICE.MODEL == 3) r.record.CUTOUTLIERS = r.settings.OUTLIER;
    return Stage::dependent;
}

// The dependent variable, its response of every case, and a two-valued
// response whose larger value exceeds 1 shifted to 0 and 1.
Stage ask_dependent(StepContext& s) {
    Run& r = s.run;
    ModelState& m = r.model;
    CHOOSE1V(s.io, s.choosers, vec_ref(r.data.CAPSNAME), m.IDV, r.IERR, r.data.NVARS, "dependent", m.LOGGED, true);
    if (r.IERR) return Stage::drop;
    ResponseCheckArgs a;
    a.VARS = r.data.VARS;
    a.IVAR = m.IDV;
    a.DV = m.DV;
    a.NROWS = r.data.NCASES;
    a.XMISS = r.fixed.MISSING;
    a.MODEL = m.CHOICE.MODEL;
    a.LOGFLAG = m.LOGGED;
    a.QUIET = r.settings.SUPPRESS;
    CHECKDV(s.io, a);
    r.IERR = a.ERRFLAG;
    if (a.NOVAR) return Stage::menu;
    if (a.DICHOT && a.DMAX > 1.0)
        for (int i = 1; i <= r.data.NCASES; ++i)
            if (m.DV(i) != r.fixed.MISSING) m.DV(i) = m.DV(i) - a.DMAX + 1.0;
    return r.IERR ? Stage::dependent : Stage::independent;
}

Stage ask_independent(StepContext& s) {
    Run& r = s.run;
    ModelState& m = r.model;
    s.io.window_log(ff("Input of Independent variables:"));
    r.IERR = false;
    // A fresh list, in the run's list layout, the dependent variable refused.
    ChooseWordsArgs a = list_question(r, vec_ref(r.data.CAPSNAME), r.data.NVARS, m.IVDO, m.REVERSE);
    a.IDV = m.IDV;
    a.DONE = r.IERR;
    CHOOSEWORDS(s.io, s.choosers, a);
    r.IERR = a.DONE;
    m.NPICK = a.NPICK;
    // EXIT leaves the model step.
    if (r.IERR) return Stage::drop;
    if (m.NPICK < 1) return Stage::independent;
    if (m.NPICK + r.file.NVAR2 > MAXVARS_RUN) {
        ERRMESS(s.io, 137, r.IERR);
        return Stage::drop;
    }
    return Stage::design;
}

Stage make_design(StepContext& s, ModelDesign& d) {
    Run& r = s.run;
    r.file.DOGROUP.fill(true);
    const int status = allocate_design(r, d);
    if (status != ALLOC_OK) {
        ALLERR(s.io, status, r.IERR, r.record.STEPNAME);
        return Stage::drop;
    }
    r.IERR = false;
    build_design(s, r.data.VARS, MAXVARS_RUN, r.settings.DEBUGREG || r.settings.DEBUGPERM, d, r.IERR);
    if (r.IERR) return Stage::independent;
    // A regression appends one unit variable per design column.
    if (r.line.REGRESSREQ && r.file.NVAR2 + d.NCOL > MAXVARS_RUN) {
        ERRMESS(s.io, 137, r.IERR);
        return Stage::drop;
    }
    r.model.NCOL = d.NCOL;
    r.model.BMAIN.fill(MISSING_VALUE);
    return Stage::fit;
}

// The questions of the model step up to the design rows. False when the
// line is dropped.
bool model_dialogue(StepContext& s, ModelDesign& d) {
    Stage stage = Stage::menu;
    for (;;) {
        switch (stage) {
            case Stage::menu: stage = ask_model(s); break;
            case Stage::dependent: stage = ask_dependent(s); break;
            case Stage::independent: stage = ask_independent(s); break;
            case Stage::design: stage = make_design(s, d); break;
            case Stage::fit: return true;
            case Stage::drop: return false;
        }
    }
}

void release_design(StepContext& s, ModelDesign& d) {
    Run& r = s.run;
    bool ignored = false;
    int status = d.GPLIST.release();
    if (status != ALLOC_OK) ALLERR(s.io, status, ignored, r.record.STEPNAME);
    status = s.release_storage(d.X);
    if (status != ALLOC_OK) ALLERR(s.io, status, ignored, r.record.STEPNAME);
}

// What follows the fit: merging and the new unit variables of a regression,
// the slope statistics and the permutation test. DESIGN is null on a
// COLLAPSE NOW line.
StepResult hand_over(StepContext& s, ModelDesign* design) {
    Run& r = s.run;
    if (r.line.REGRESSREQ || r.line.NOWREQ) {
        if (collapse_may_merge(r, CollapseCheck::unfitted)) {
            const StepResult merged = merge_units(s, design);
            if (merged != StepResult::ok) return merged;
        }
        r.IERR = false;
        // A COLLAPSE NOW line fitted nothing: it has no columns to add.
        if (r.line.REGRESSREQ) add_coefficient_columns(s);
    }
    if (design) release_design(s, *design);
    if (r.line.REGRESSREQ)
        s.io.log_window(" So " + fmt_int_whole(static_cast<long long>(r.model.UNID[0]), 3) + " out of " +
                        fmt_int_whole(r.data.NUNITS, 3) + " groups led to unidentified models in main analyses.");
    if (r.settings.STATS || r.line.PERMUTEREQ) slope_statistics(s);
    if (r.line.PERMUTEREQ) return permutation_test(s);
    return StepResult::ok;
}

}  // namespace

StepResult model_step(StepContext& s) {
    Run& r = s.run;
    if (!enter(s)) return StepResult::abandon;
    if (r.line.NOWREQ) return hand_over(s, nullptr);
    ModelDesign design;
    if (!model_dialogue(s, design)) return StepResult::abandon;
    fitting_pass(s, design, r.model.BMAIN, FitReport::model_step);
    return hand_over(s, &design);
}

}  // namespace quor
