// Handlers of the switches that do more than set one value, and the kept
// graph lines.
#include "console/messages.h"
#include "platform/number_text.h"
#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

Flow handle_keep(Session& s) {
    Run& r = s.run;
    r.NSAVED += 1;
    if (r.NSAVED > NLINES_KEPT - 1) {
        s.io.log_window(ff("You can only have 5 saved lines right now."));
        r.NSAVED -= 1;
        return Flow::next;
    }
    for (int p = 1; p <= MAXLINEPTS; ++p) r.SAVE_LINE(r.NSAVED, p) = r.SAVE_LINE(NLINES_KEPT, p);
    const std::size_t slot = static_cast<std::size_t>(r.NSAVED - 1);
    if (r.CORRMODE == CORR_SINGLE) {
        // The single-variable correlation names the current curve itself.
        r.SAVE_NAME[slot] = r.SAVE_NAME[NLINES_KEPT - 1];
    } else {
        s.io.both(ff("Name for previous line?"));
        s.io.prompt(" > ");
        std::string name = fixed_text(s.io.read_line(), 8);
        r.SAVE_NAME[slot] = name;
        s.io.log(" > " + name);
    }
    return Flow::next;
}

Flow handle_drop(Session& s) {
    if (s.run.NSAVED > 0) s.run.NSAVED -= 1;
    return Flow::next;
}

Flow handle_bare(Session& s) {
    s.run.UNIDPLOT = false;
    s.run.STAYPLOT = false;
    return Flow::next;
}

Flow handle_collapse(Session& s) {
    Run& r = s.run;
    if (!r.HAVEDIST) {
        const std::string first = ff("Note that if you haven't defined distances before");
        const std::string second = ff("your first REGRESS, QUOR will not COLLAPSE.");
        s.io.log(first);
        s.io.log(second);
        s.io.window(first);
        s.io.window(second);
    }
    r.COLLAPSE = true;
    r.COLLAPSEAUTO = r.AUTO;
    if (r.on(kw::NOW) && !r.on(kw::REGRESS)) {
        if (!r.HAVEDIST) {
            ERRMESS(s.io, 91, r.IERR);
        } else if (r.REGRESULTS) {
            r.NOWREQ = true;
        } else {
            s.io.log_window(ff("First do a regression."));
        }
    }
    return Flow::next;
}

Flow handle_nocollapse(Session& s) {
    s.run.COLLAPSE = false;
    s.run.COLLAPSEAUTO = false;
    return Flow::next;
}

Flow handle_noshow(Session& s) {
    if (s.run.MOVE) {
        s.io.log_window(ff("You can't do this in MOVE; try RUSH."));
    } else {
        s.run.NOSHOW = true;
    }
    return Flow::next;
}

}  // namespace quor
