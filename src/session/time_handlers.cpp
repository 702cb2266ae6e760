// The handlers of the time variable and its window (TIME, NOTIME), of the
// stepping through time slices (MOVE, NOMOVE), of the choice between case
// and group-level data (AGGREGATE, INDIVIDUAL), of forgetting the distance,
// correlation and regression choices (FORGET), and of copying case variables
// into the group-level data (PORT).
#include <algorithm>
#include <string>
#include <vector>

#include "console/choosers.h"
#include "console/messages.h"
#include "console/prompts.h"
#include "console/word_matching.h"
#include "matrix/allerr.h"
#include "pipeline/time_slices.h"
#include "platform/number_text.h"
#include "relations/time_trends.h"
#include "session/handlers.h"
#include "state/list_question.h"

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
        CHOOSE1V(io, s.choosers, vec_ref(names), k, gave_up, nv, "time", logged, false);
        if (gave_up) k = 0;
    }
    if (k < 1 || k > nv) {
        io.window_log(ff("Time not set."));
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
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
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

// The error flag was cleared just before AGGREGATE; a change of mode sets it,
// so that the FORGET reset follows on the same line.
Flow handle_aggregate(Session& s) {
    Run& r = s.run;
    if (!r.data.NESTED) {
        s.io.log_window(ff("But you don't have nested data."));
    } else if (!r.file.REGRESULTS) {
        s.io.log_window(ff("You must first create regression results."));
    } else {
        r.file.AGGMODE = true;
        r.IERR = true;
    }
    return Flow::next;
}

Flow handle_individual(Session& s) {
    Run& r = s.run;
    if (!r.data.NESTED) {
        s.io.log_window(ff("But you don't have nested data."));
    } else {
        r.file.AGGMODE = false;
        r.IERR = true;
    }
    return Flow::next;
}

Flow handle_forget(Session& s) {
    Run& r = s.run;
    r.file.DISTTYPE = DIST_NONE;
    r.file.CORRMODE = CORR_NONE;
    r.file.GEOSEL = r.settings.DIFFSEL = r.file.OUTSEL = false;
    r.file.HAVEGEO = r.file.HAVEDIFF = r.record.HAVEOUT = false;
    r.data.GROUPSMADE = false;
    r.file.HAVESINGLE = r.file.HAVEMULT = false;
    r.file.WEIGHT = false;
    r.line.CREATEREQ = r.line.USEREQ = r.line.DOREQ = false;
    r.file.DOGROUP2.fill(false);
    return Flow::next;
}

Flow handle_port(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (!r.data.NESTED) {
        io.log_window(ff("But you don't have nested data."));
        return Flow::next;
    }
    if (!r.file.REGRESULTS) {
        io.log_window(ff("You must first create regression results."));
        return Flow::next;
    }
    // Every flag of the chooser is given here: no remembered list offered, no
    // "EVERY", no empty answer, no dependent variable to leave out.
    Vec<bool> IVDO(MAXVARS_RUN, false), REVERSE(MAXVARS_RUN, false);
    ChooseWordsArgs a = list_question(r, vec_ref(r.data.CAPSNAME), r.data.NVARS, IVDO, REVERSE);
    a.IDV = 0;
    a.OKEMPTY = false;
    a.DONE = false;
    CHOOSEWORDS(io, s.choosers, a);
    const int npick = a.NPICK;
    if (a.DONE) {
        r.IERR = true;
        return Flow::abandon;
    }
    if (npick == 0) {
        io.window_log(ff("No variable chosen; no variable copied."));
        return Flow::next;
    }
    if (npick + r.file.NVAR2 > MAXVARS_RUN) {
        ERRMESS(io, 137, r.IERR);
        return Flow::abandon;
    }
    // Each unit's value is that of its first case.
    std::vector<int> first(static_cast<std::size_t>(std::max(0, r.data.NUNITS)) + 1, 0);
    for (int i = r.data.NCASES; i >= 1; --i) {
        const int g = r.data.FIXGPID(i);
        if (g >= 1 && g <= r.data.NUNITS) first[static_cast<std::size_t>(g)] = i;
    }
    for (int k = 1; k <= r.data.NVARS; ++k) {
        if (!IVDO(k)) continue;
        r.file.NVAR2 += 1;
        for (int g = 1; g <= r.data.NUNITS; ++g) {
            const int i = first[static_cast<std::size_t>(g)];
            r.data.VARS2(r.file.NVAR2, g) = i > 0 ? r.data.VARS(k, i) : r.fixed.MISSING;
        }
        r.data.VAR2NAME[static_cast<std::size_t>(r.file.NVAR2 - 1)] = r.data.VARNAME[static_cast<std::size_t>(k - 1)];
        set_group_keys(r, r.file.NVAR2, r.file.NVAR2);
    }
    return Flow::next;
}

}  // namespace quor
