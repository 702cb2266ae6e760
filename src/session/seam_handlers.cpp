// The places in the keyword pass of handlers that come with the steps they
// serve. Until then each one changes nothing and writes nothing; a handler
// that is built moves to the file of its group (see handlers.h).
#include "session/handlers.h"

namespace quor {

namespace {
Flow nothing_yet(Session&) { return Flow::next; }
}  // namespace

Flow handle_replot(Session& s) { return nothing_yet(s); }

Flow handle_save(Session& s) { return nothing_yet(s); }
Flow handle_delete(Session& s) { return nothing_yet(s); }
Flow handle_restore(Session& s) { return nothing_yet(s); }

Flow handle_aggregate(Session& s) { return nothing_yet(s); }
Flow handle_individual(Session& s) { return nothing_yet(s); }
Flow handle_forget(Session& s) { return nothing_yet(s); }
Flow handle_port(Session& s) { return nothing_yet(s); }

Flow handle_disthist_or_corrhist(Session& s) { return nothing_yet(s); }
Flow handle_dump(Session& s) { return nothing_yet(s); }
Flow handle_nodump(Session& s) { return nothing_yet(s); }
Flow handle_debug(Session& s) { return nothing_yet(s); }
Flow handle_nodebug(Session& s) { return nothing_yet(s); }
Flow handle_histogram(Session& s) { return nothing_yet(s); }
Flow handle_memory(Session& s) { return nothing_yet(s); }
Flow handle_free(Session& s) { return nothing_yet(s); }

}  // namespace quor
