// The places in the keyword pass of handlers that come with the steps they
// serve. Until then each one changes nothing and writes nothing; a handler
// that is built moves to the file of its group (see handlers.h).
#include "session/handlers.h"

namespace quor {

namespace {
Flow nothing_yet(Session&) { return Flow::next; }
}  // namespace

Flow handle_replot(Session& s) { return nothing_yet(s); }

}  // namespace quor
