// The keyword pass: the entries of the keyword table in their order.
#include "session/keyword_table.h"

namespace quor {

bool entry_runs(const KeywordEntry& e, const Run& run) {
    const Condition& c = e.when;
    if (c.only_while && !c.only_while(run)) return false;
    switch (c.when) {
        case When::on: return run.on(e.key);
        case When::unless: return run.on(e.key) && !run.on(c.other);
        case When::either: return run.on(e.key) || run.on(c.other);
        // The flag is read as it stands when the pass gets here, so an error set by an earlier
        // handler of the same line counts.
        case When::or_error: return run.on(e.key) || run.IERR;
        case When::always: return true;
        case When::never: return false;
    }
    return false;
}

Flow Session::keyword_pass() {
    for (const KeywordEntry& e : keyword_table()) {
        if (!entry_runs(e, run)) continue;
        Flow f = e.handler(*this);
        // The first result other than next ends the pass: the remaining entries do not run, and
        // nothing already set is undone here.
        if (f != Flow::next) return f;
    }
    return Flow::next;
}

}  // namespace quor
