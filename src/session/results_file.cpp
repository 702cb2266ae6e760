/*
 * Formats result records and appends them to a results file that is opened on the first RESULTS
 * and kept open while recording is switched off and on.
 */
#include "session/results_file.h"

#include "files/run_log.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

// Without a time the field is left out, not blanked: effect is the fourth value with it, the third
// without.
std::string field_effect_record(int number, bool with_time, double time, double effect, double range,
                                double standardized, double strength) {
    FreeLine line;
    line << number;
    if (with_time) line << time;
    line << 1 << effect << range << standardized << strength;
    return line.str();
}

// Does nothing while recording is off or no file is held; the flush hands over each record before
// the run goes on.
void write_result_record(Run& r, const std::string& record) {
    if (!r.RESULTSON || !r.RESFILE) return;
    r.RESFILE->write_line(record);
    r.RESFILE->flush();
}

Flow handle_results(Session& s) {
    Run& r = s.run;
    r.RESULTSON = true;
    // NORESULTS leaves RESFILEOPEN set, so a later RESULTS continues in the same file.
    if (!r.RESFILEOPEN) {
        int status = OPENNONLOG(s.io, s.platform.clock, "QUOR-RES", "dat", r.RESFILE, r.RESFILENAME, true, true);
        if (status == 0) {
            r.RESFILEOPEN = true;
        } else {
            // No file could take the records (the reason was shown): recording
            // stays off, and the next RESULTS tries again.
            r.RESULTSON = false;
        }
    }
    return Flow::next;
}

Flow handle_noresults(Session& s) {
    s.run.RESULTSON = false;
    return Flow::next;
}

}  // namespace quor
