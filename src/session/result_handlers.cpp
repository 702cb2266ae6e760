// The handlers of the results file (RESULTS opens it once and turns the
// recording on, NORESULTS turns it off) and of the regressions (REGRESS asks
// for the model step, WIPE forgets every regression result).
#include "files/run_log.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

Flow handle_results(Session& s) {
    Run& r = s.run;
    r.results.RESULTSON = true;
    if (!r.results.RESFILEOPEN) {
        int status =
            OPENNONLOG(s.io, s.platform.clock, "QUOR-RES", "dat", r.results.RESFILE, r.results.RESFILENAME, true, true);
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
    s.io.both(ff("Aggregate results destroyed."));
    return Flow::next;
}

}  // namespace quor
