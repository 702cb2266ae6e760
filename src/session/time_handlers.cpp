// The handlers of the time variable and its window (TIME, NOTIME) and of the
// stepping through time slices (MOVE, NOMOVE).
#include <string>
#include <vector>

#include "console/choosers.h"
#include "console/prompts.h"
#include "console/word_matching.h"
#include "matrix/allerr.h"
#include "pipeline/time_slices.h"
#include "platform/number_text.h"
#include "relations/time_trends.h"
#include "session/handlers.h"

namespace quor {

Flow handle_time(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    r.TIMEON = true;
    r.IERR = false;
    const bool by_unit = r.AGGMODE;
    std::vector<std::string>& names = by_unit ? r.VAR2NAME : r.VARNAME;
    const int nv = by_unit ? r.NVAR2 : r.NVARS;

    std::string wanted = "Time";
    bool not_found = true;  // in: a quiet search
    bool listed = false;
    int k = 0;
    GETNAME(io, wanted, vec_ref(names), not_found, k, nv, r.ABBREV, r.NABBR, r.NAMELEN, false, listed);
    if (!not_found) {
        io.log_window(ff("Time variable found..."));
    } else {
        k = 0;
        io.log_window(ff("Time variable not found; please supply one."));
        bool gave_up = false;
        bool logged = false;
        CHOOSE1V(io, s.choosers, vec_ref(names), k, gave_up, nv, "time", 21, logged, false);
        if (gave_up) k = 0;
    }
    if (k < 1 || k > nv) {
        io.both(ff("Time not set."));
        r.TIMEON = false;
        return Flow::next;
    }

    const int rows = std::min(by_unit ? r.NUNITS : r.NCUR, r.TIME.size());
    for (int i = 1; i <= rows; ++i) r.TIME(i) = by_unit ? r.VARS2(k, i) : r.VARS(k, i);
    r.TIMEBYUNIT = by_unit;
    io.log_window(ff("For now, doing simple selection."));
    CHANGEREALDEF(io, "+/- window to use?", r.TWINDOW);

    // The distinct times are the slices; the missing value and values that are
    // not numbers are no time and make no slice. The store holds every slice
    // the rows can give.
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i)
        if (is_time(r.TIME(i), r.MISSING)) times.push_back(r.TIME(i));
    r.TIMES.release();
    r.NTIMES = 0;
    int status = r.TIMES.allocate(std::max(1, static_cast<int>(times.size())));
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        r.TIMEON = false;
        return Flow::next;
    }
    if (!times.empty()) REALSORT4(vec_ref(times), static_cast<int>(times.size()), r.TIMES, r.NTIMES);
    return Flow::next;
}

Flow handle_notime(Session& s) {
    Run& r = s.run;
    r.TIMEON = false;
    if (r.MOVE) {
        s.io.log_window(ff("Also turning off MOVE"));
        r.MOVE = false;
    }
    return Flow::next;
}

Flow handle_move(Session& s) {
    Run& r = s.run;
    if (!r.TIMEON) {
        s.io.log_window(ff("First you must specify TIME."));
        return Flow::next;
    }
    r.MOVE = true;
    if (r.NOSHOW) {
        s.io.log_window(ff("Reverting to SHOW; try RUSH if you want."));
        r.NOSHOW = false;
    }
    return Flow::next;
}

Flow handle_nomove(Session& s) {
    s.run.MOVE = false;
    return Flow::next;
}

}  // namespace quor
