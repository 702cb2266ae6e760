// The handlers of the results file: RESULTS opens it once and turns the
// recording on, NORESULTS turns it off.
#include "files/run_log.h"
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

}  // namespace quor
