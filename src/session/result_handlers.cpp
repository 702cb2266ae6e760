// The handlers of the results file (RESULTS opens it once and turns the
// recording on, NORESULTS turns it off), of the regressions (REGRESS asks
// for the model step, WIPE forgets every regression result) and of the
// group-level data that the regressions created: SAVE writes them to the
// aggregate data file, DELETE removes one column. RESTORE has a file of its
// own.
#include <algorithm>

#include "console/choosers.h"
#include "files/data_writer.h"
#include "files/run_log.h"
#include "matrix/edits.h"
#include "pipeline/aggregate_file.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

Flow handle_results(Session& s) {
    Run& r = s.run;
    r.results.RESULTSON = true;
    if (!r.results.RESFILEOPEN) {
        int status = OPENNONLOG(s.io, s.platform.files, s.platform.clock, "QUOR-RES", "dat", r.results.RESFILE,
                                r.results.RESFILENAME, true, true);
        if (status == 0) {
            r.results.RESFILEOPEN = true;
        } else {
            // No file could take the records (the reason was shown): recording
            // stays off, and the next RESULTS tries again.
            r.results.RESULTSON = false;
        }
    }
    return Flow::next;
}

Flow handle_noresults(Session& s) {
    s.run.results.RESULTSON = false;
    return Flow::next;
}

namespace {
bool have_created_data(const Run& r) { return r.data.NESTED && r.file.REGRESULTS; }
}  // namespace

Flow handle_save(Session& s) {
    Run& r = s.run;
    if (!have_created_data(r)) {
        s.io.log_window(ff("There are no regression results to save."));
        return Flow::next;
    }
    // A unit is saved when it holds a value in a column created since the load.
    Vec<bool> SAVEME(std::max(1, r.data.NUNITS), false);
    WHOM_TO_SAVE(r.data.VARS2, r.fixed.MISSING, MAXVARS_RUN, r.data.NUNITS, r.file.NVAR2, r.data.NVAR2BASE + 1, SAVEME);
    // No unit to write (every created column deleted, or none holding a
    // value): a file of no rows would replace the last good one, which RESTORE
    // then could not read.
    bool any = false;
    for (int g = 1; g <= r.data.NUNITS; ++g) any = any || SAVEME(g);
    if (!any) {
        s.io.log_window(ff("There is nothing to save; the aggregate file is left as it was."));
        return Flow::next;
    }
    write_aggregate_file(s, SAVEME);
    return Flow::next;
}

Flow handle_delete(Session& s) {
    Run& r = s.run;
    if (!have_created_data(r)) {
        s.io.log_window(ff("There are no regression results to drop."));
        return Flow::next;
    }
    set_group_keys(r, 1, r.file.NVAR2);
    int k = 0;
    bool gave_up = false;
    bool logged = false;
    CHOOSE1VO(s.io, s.choosers, vec_ref(r.data.CAPSNAME2), k, gave_up, r.file.NVAR2, "unneeded", logged, false);
    r.IERR = gave_up;
    if (gave_up || k < 1 || k > r.file.NVAR2) return Flow::next;

    const std::string gone = r.data.CAPSNAME2[static_cast<std::size_t>(k) - 1].substr(0, 8);
    int rows = r.file.NVAR2;
    int units = r.data.NUNITS;
    DELETERCREAL(r.data.VARS2, MAXVARS_RUN, MAXUNITS, rows, units, k, 1, true);
    for (int j = k + 1; j <= r.file.NVAR2; ++j) {
        const std::size_t to = static_cast<std::size_t>(j - 2), from = static_cast<std::size_t>(j - 1);
        r.data.VAR2NAME[to] = r.data.VAR2NAME[from];
        r.data.CAPSNAME2[to] = r.data.CAPSNAME2[from];
    }
    r.file.NVAR2 -= 1;
    // A column of the load that goes leaves one column fewer of the load, so
    // that WIPE and SAVE still find the created columns after it.
    if (k <= r.data.NVAR2BASE) r.data.NVAR2BASE -= 1;
    if (k <= r.data.NSIZENAMES) r.data.NSIZENAMES -= 1;
    // The dialogues no longer offer the deleted name (this one remembered
    // it), unless another group-level column still has it.
    bool still_named = false;
    for (int j = 1; j <= r.file.NVAR2; ++j)
        still_named = still_named || r.data.CAPSNAME2[static_cast<std::size_t>(j) - 1].substr(0, 8) == gone;
    if (!still_named) s.choosers.forget_name(gone);
    return Flow::next;
}

Flow handle_regress(Session& s) {
    Run& r = s.run;
    r.line.REGRESSREQ = true;
    r.line.DOREQ = false;
    r.file.CORRMODE = CORR_NONE;
    return Flow::next;
}

// The created columns fall out of use (their values and names stay until
// overwritten), and a fresh allowance of regressions begins.
Flow handle_wipe(Session& s) {
    Run& r = s.run;
    r.file.REGRESULTS = false;
    r.file.AGGMODE = false;
    r.file.DOGROUP2.fill(false);
    r.file.NVAR2 = r.data.NVAR2BASE;
    r.file.NREGRUNS = 0;
    s.io.window_log(ff("Aggregate results destroyed."));
    return Flow::next;
}

}  // namespace quor
