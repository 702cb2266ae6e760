// The command loop: one typed line, matched against the keyword table and
// carried out in the fixed order of the keyword pass and the steps.
#include <new>

#include "console/prompts.h"
#include "console/text.h"
#include "console/word_matching.h"
#include "core/alloc_status.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

Flow Session::command_line() {
    Run& r = run;
    LINES(io, 1);
    io.prompt(">");
    std::string typed = io.read_line();
    r.BIGBUFFER = fixed_text(typed, BIGBUFFER_LEN);
    const int len = trimmed_length(r.BIGBUFFER, BIGBUFFER_LEN);
    io.log(ff(">", r.BIGBUFFER.substr(0, static_cast<std::size_t>(len))));
    UPCASE(r.BIGBUFFER, r.BIGBUFFER, len);

    r.per_line_reset();
    // A line cut to what the buffer holds could run something else than was
    // typed: it runs nothing.
    if (trimmed_length(typed, static_cast<int>(typed.size())) > BIGBUFFER_LEN) {
        io.window_log(" Command line too long: QUOR keeps " + std::to_string(BIGBUFFER_LEN) +
                      " characters of a line; nothing on it was carried out.");
        return Flow::next;
    }
    // The words of the line against the keyword table.
    Vec<bool> reverse(MAXKEYS, false);
    InnerChooseArgs words;
    words.CAPSNAME = vec_ref(r.KEYTABLE);
    words.NV = r.fixed.NKEYS;
    words.MAXV = MAXKEYS;
    words.IDV = 0;
    words.LEN = len;
    words.MAXLEN = r.line.CMDMAXLEN;
    words.ABBREV = r.fixed.ABBREV;
    words.NABBR = r.fixed.NABBR;
    words.DIVCHAR = r.fixed.DIVCHAR;
    words.NDIV = r.fixed.NDIV;
    words.OKEMPTY = false;
    words.CHOOSEMODE = r.record.LAYOUT;
    words.NAMEPICK = r.line.COMPICK;
    words.REVERSE = reverse;
    words.DONE = r.IERR;
    INNERCHOOSE(io, words, r.BIGBUFFER);
    r.IERR = words.DONE;
    if (words.NPICK == 0 || words.ISTAT != 0 || r.IERR) return Flow::next;

    Flow f = Flow::next;
    try {
        f = keyword_pass();
        if (f == Flow::next) f = run_steps();
    } catch (const std::bad_alloc&) {
        // Work storage of a step could not be had: the step is named and the
        // rest of the line dropped, as for the large structures.
        ALLERR(io, ALLOC_OUT_OF_MEMORY, r.IERR, r.record.STEPNAME);
        f = Flow::abandon;
    }
    // The graph that saves itself clears the request; one left standing
    // means no graph of this line could be captured.
    if ((f == Flow::next || f == Flow::abandon) && r.line.CAPTUREREQ)
        io.log_window(ff("Nothing captured: CAPTURE saves a correlation graph or the variance histograms of its line."));
    return f;
}

}  // namespace quor
