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
    r.file.TIMEON = true;
    r.IERR = false;
    const bool by_unit = r.file.AGGMODE;
    std::vector<std::string>& names = by_unit ? r.data.VAR2NAME : r.data.VARNAME;
    const int nv = by_unit ? r.file.NVAR2 : r.data.NVARS;

    std::string wanted = "Time";
    bool not_found = true;  // in: a quiet search
    bool listed = false;
    int k = 0;
    GETNAME(io, wanted, vec_ref(names), not_found, k, nv, r.fixed.ABBREV, r.fixed.NABBR, r.fixed.NAMELEN, false,
            listed);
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
        r.file.TIMEON = false;
        return Flow::next;
    }

    const int rows = std::min(by_unit ? r.data.NUNITS : r.data.NCUR, r.slices.TIME.size());
    for (int i = 1; i <= rows; ++i) r.slices.TIME(i) = by_unit ? r.data.VARS2(k, i) : r.data.VARS(k, i);
    r.slices.TIMEBYUNIT = by_unit;
    io.log_window(ff("For now, doing simple selection."));
    CHANGEREALDEF(io, "+/- window to use?", r.settings.TWINDOW);

    // The distinct times are the slices; the missing value and values that are
    // not numbers are no time and make no slice. The store holds every slice
    // the rows can give.
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i)
        if (is_time(r.slices.TIME(i), r.fixed.MISSING)) times.push_back(r.slices.TIME(i));
    r.slices.TIMES.release();
    r.slices.NTIMES = 0;
    int status = r.slices.TIMES.allocate(std::max(1, static_cast<int>(times.size())));
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.settings.STEPNAME);
        r.file.TIMEON = false;
        return Flow::next;
    }
    if (!times.empty()) REALSORT4(vec_ref(times), static_cast<int>(times.size()), r.slices.TIMES, r.slices.NTIMES);
    return Flow::next;
}

Flow handle_notime(Session& s) {
    Run& r = s.run;
    r.file.TIMEON = false;
    if (r.file.MOVE) {
        s.io.log_window(ff("Also turning off MOVE"));
        r.file.MOVE = false;
    }
    return Flow::next;
}

Flow handle_move(Session& s) {
    Run& r = s.run;
    if (!r.file.TIMEON) {
        s.io.log_window(ff("First you must specify TIME."));
        return Flow::next;
    }
    r.file.MOVE = true;
    if (r.settings.NOSHOW) {
        s.io.log_window(ff("Reverting to SHOW; try RUSH if you want."));
        r.settings.NOSHOW = false;
    }
    return Flow::next;
}

Flow handle_nomove(Session& s) {
    s.run.file.MOVE = false;
    return Flow::next;
}

}  // namespace quor
