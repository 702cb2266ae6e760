// Handlers of the switches that do more than set one value, the kept graph
// lines, and the histograms of the permutation test drawn again.
#include "console/messages.h"
#include "console/text.h"
#include "platform/number_text.h"
#include "pipeline/permutation_test.h"
#include "pipeline/unit_merging.h"
#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

// Raises NSAVED first and takes it back if the new row would be the current curve's. With
// NLINES_KEPT at 6, a fifth curve gives 5 and is kept, while a sixth gives 6 > 5 and is refused
// with NSAVED back at 5.
Flow handle_keep(Session& s) {
    Run& r = s.run;
    r.graph.NSAVED += 1;
    if (r.graph.NSAVED > NLINES_KEPT - 1) {
        s.io.log_window(ff("You can only have 5 saved lines right now."));
        r.graph.NSAVED -= 1;
        return Flow::next;
    }
    for (int p = 1; p <= MAXLINEPTS; ++p) r.graph.SAVE_LINE(r.graph.NSAVED, p) = r.graph.SAVE_LINE(NLINES_KEPT, p);
    // Rows of SAVE_LINE count from 1 but SAVE_NAME from 0, so the third kept curve has row 3 and
    // name slot 2.
    const std::size_t slot = static_cast<std::size_t>(r.graph.NSAVED - 1);
    if (r.file.CORRMODE == CORR_SINGLE) {
        // The single-variable correlation names the current curve itself.
        r.graph.SAVE_NAME[slot] = r.graph.SAVE_NAME[NLINES_KEPT - 1];
    } else {
        s.io.window_log(ff("Name for previous line?"));
        s.io.prompt(" > ");
        std::string name = fixed_text(s.io.read_line(), 8);
        r.graph.SAVE_NAME[slot] = name;
        s.io.log(" > " + name);
    }
    return Flow::next;
}

// Only the count falls: the last curve's points and name stay in place until the next KEEP
// overwrites them. With nothing kept, this does nothing.
Flow handle_drop(Session& s) {
    if (s.run.graph.NSAVED > 0) s.run.graph.NSAVED -= 1;
    return Flow::next;
}

// The histograms of the last permutation test, drawn again; without one the
// line says so.
Flow handle_replot(Session& s) {
    const Run& r = s.run;
    // Both tests are needed, because the flag lives for the whole run while the matrix is storage
    // that can be released.
    if (!r.record.REPLOTOK || !r.on_demand.VRNC_PERM.allocated()) {
        s.io.log_window(ff("There are no permutation results to replot."));
        return Flow::next;
    }
    replot_variance(s);
    return Flow::next;
}

Flow handle_bare(Session& s) {
    s.run.settings.UNIDPLOT = false;
    s.run.settings.STAYPLOT = false;
    return Flow::next;
}

Flow handle_collapse(Session& s) {
    Run& r = s.run;
    const bool distances = collapse_may_merge(r, CollapseCheck::distances);
    if (!distances) {
        const std::string first = ff("Note that if you haven't defined distances before");
        const std::string second = ff("your first REGRESS, QUOR will not COLLAPSE.");
        s.io.log(first);
        s.io.log(second);
        s.io.window(first);
        s.io.window(second);
    }
    // Switched on even after the warning, so that distances can still be defined before the first
    // regression.
    r.settings.COLLAPSE = true;
    // A copy of AUTO as it stands now; changing AUTO alone afterwards leaves it as it is.
    r.record.COLLAPSEAUTO = r.settings.AUTO;
    // With REGRESS on the same line no immediate merge is requested here. Otherwise missing
    // distances are reported before missing regression results, and NOWREQ is set only when both
    // are there.
    if (r.on(kw::NOW) && !r.on(kw::REGRESS)) {
        if (!distances) {
            ERRMESS(s.io, 91, r.IERR);
        } else if (r.file.REGRESULTS) {
            r.line.NOWREQ = true;
        } else {
            s.io.log_window(ff("First do a regression."));
        }
    }
    return Flow::next;
}

Flow handle_nocollapse(Session& s) {
    s.run.settings.COLLAPSE = false;
    s.run.record.COLLAPSEAUTO = false;
    return Flow::next;
}

Flow handle_now(Session& s) {
    s.io.log_window(ff("NOW needs COLLAPSE on the same line."));
    return Flow::next;
}

// Together with handle_move, which clears NOSHOW, this keeps MOVE and NOSHOW from being on
// together.
Flow handle_noshow(Session& s) {
    if (s.run.file.MOVE) {
        s.io.log_window(ff("You can't do this in MOVE; try RUSH."));
    } else {
        s.run.settings.NOSHOW = true;
    }
    return Flow::next;
}

}  // namespace quor
