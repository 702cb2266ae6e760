// The histograms of the keyword pass: of the distances (DISTHIST), of the
// correlation function (CORRHIST) and of chosen variables (HISTOGRAM). Each
// histogram takes over the window until Enter.
#include <algorithm>
#include <string>

#include "console/choosers.h"
#include "console/messages.h"
#include "console/text.h"
#include "graphics/histogram.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "pipeline/analysis_steps.h"
#include "platform/number_text.h"
#include "relations/line_form.h"
#include "session/handlers.h"
#include "session/keyword_table.h"
#include "state/list_question.h"

namespace quor {

namespace {

GraphContext graph_context(Session& s) { return {s.io, s.graphics, s.platform.clock, s.platform.files}; }

// The rows a pair matrix describes: `rows` as its step left it (the units when
// it did not say), at most the rows the matrix holds.
int pair_rows(int rows, const Run& r, MatRef<const double> M) {
    if (rows < 1) rows = r.data.NUNITS;
    return std::clamp(rows, 0, M.ld());
}

// Room for the line form of an n x n pair matrix (pairs i < j); false after
// an allocation failure (reported).
bool line_form_room(Session& s, Mat<double>& LINE, int n) {
    const long long pairs = static_cast<long long>(n) * (n - 1) / 2;
    int status = LINE.allocate(static_cast<int>(std::max(1LL, pairs)), 1);
    if (status == ALLOC_OK) return true;
    ALLERR(s.io, status, s.run.IERR, s.run.record.STEPNAME);
    return false;
}

// One of the two pair histograms.
struct PairHistogram {
    bool have;          // the pair matrix has been computed
    int warning;        // the message when it has not
    const char* step;   // the operation name of its allocation
    int rows;           // the rows its step left (0: not said)
    Mat<double>& M;     // the pair matrix
    bool by_unit_flags; // the pairs of units that take part (else every pair)
    const char* title;
};

// The pairs i < j of the matrix that the mask selects, as a histogram.
Flow draw_pairs(Session& s, const PairHistogram& h) {
    Run& r = s.run;
    if (!h.have) {
        ERRMESS(s.io, h.warning, r.IERR);
        return Flow::abandon;
    }
    r.record.STEPNAME = h.step;
    const int n = pair_rows(h.rows, r, h.M);
    Mat<double> LINE;
    if (!line_form_room(s, LINE, n)) return Flow::abandon;
    // The mask is allocated by the first step that needs it.
    if (!need_pairs(s, r.pairs.MASK)) return Flow::abandon;
    if (h.by_unit_flags)
        SET_MASK(r.pairs.MASK, r.pairs.MASK.ld(), n, r.file.DOGROUP);
    else
        SETRMAT(r.pairs.MASK, r.pairs.MASK.ld(), n, n, 1.0);
    // The pairs of the upper triangle, without the diagonal, under the mask.
    LineFormArgs pairs;
    pairs.MATRIX = h.M;
    pairs.NROW = pairs.NCOL = n;
    pairs.SYMM = true;
    pairs.DIAG = false;
    pairs.VERBOSE = r.settings.DEBUGDO;
    pairs.LINE = LINE.col(1);
    MAT2LINM(s.io, pairs, r.pairs.MASK);
    GraphContext gc = graph_context(s);
    OUTERHIST(gc, LINE.col(1), pairs.NLINE, r.fixed.MISSING, r.graph.FIRSTGRAPH, r.settings.TRIM, h.title);
    int status = s.release_storage(LINE);
    if (status != ALLOC_OK) ALLERR(s.io, status, r.IERR, r.record.STEPNAME);
    return Flow::next;
}

}  // namespace

// When both keywords stand on the line only the distances are drawn. A
// missing distance or correlation function ends the line, although its
// message is a warning.
Flow handle_disthist_or_corrhist(Session& s) {
    Run& r = s.run;
    if (r.on(kw::DISTHIST))
        return draw_pairs(s, {r.file.HAVEDIST, 91, "Dist-Hist", r.file.DISTROWS, r.pairs.DIST, false, "Distances"});
    return draw_pairs(s, {r.file.HAVECORR, 90, "Corr-Hist", r.file.GAMROWS, r.pairs.GAM, true, "Correlations"});
}

// The chosen variables of the group-level data in aggregate mode, otherwise
// of the cases, one histogram after another. The choice is the histogram's
// own: it changes no choice of another dialogue.
Flow handle_histogram(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    const bool by_unit = r.data.NESTED && r.file.AGGMODE;
    io.window_log(ff("Choose variables for histogram"));
    Vec<bool> IVDO(MAXVARS_RUN, false), REVERSE(MAXVARS_RUN, false);
    const int nv = by_unit ? r.file.NVAR2 : r.data.NVARS;
    // A fresh list, in the run's list layout.
    ChooseWordsArgs a = list_question(r, vec_ref(by_unit ? r.data.CAPSNAME2 : r.data.CAPSNAME), nv, IVDO, REVERSE);
    a.DONE = false;
    CHOOSEWORDS(io, s.choosers, a);
    if (a.DONE) return Flow::next;
    if (a.NPICK == 0) {
        io.window_log(ff("No variable chosen; no histogram drawn."));
        return Flow::next;
    }

    const int rows = by_unit ? r.data.NUNITS : r.data.NCUR;
    Vec<double> Y(std::max(1, rows), r.fixed.MISSING);
    GraphContext gc = graph_context(s);
    for (int k = 1; k <= nv; ++k) {
        if (!IVDO(k)) continue;
        const std::string& name = (by_unit ? r.data.VAR2NAME : r.data.VARNAME)[static_cast<std::size_t>(k - 1)];
        if (by_unit)
            EXTRACT(Y, r.data.VARS2, MAXVARS_RUN, rows, 0, Y.size(), k, true);
        else
            EXTRACT(Y, r.data.VARS, MAXVARS_RUN, rows, 0, Y.size(), k, true);
        OUTERHIST(gc, Y, rows, r.fixed.MISSING, r.graph.FIRSTGRAPH, r.settings.TRIM, fixed_text(name, 12));
    }
    return Flow::next;
}

}  // namespace quor
