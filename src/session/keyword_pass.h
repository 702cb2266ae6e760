// The keyword pass: one entry per handler, in the fixed order in which the
// handlers run, whatever the order in which the words were typed.
//
// An entry runs when its condition holds for the current line:
//   on K            keyword K stands on the line
//   on K unless U   K stands on the line and U does not
//   on K with U     K and U both stand on the line
//   either K or U   one of the two stands on the line
//   K or error      K stands on the line, or the error flag is set here
//   always          every line
// An entry may further run only while a flag of the run is on.
// An entry calls its handler, whose Flow decides whether the pass goes on; a
// plain switch entry's handler sets one setting of the run.
#pragma once

#include <span>

#include "state/run.h"
#include "session/session.h"

namespace quor {

enum class When { on, on_unless, on_with, either, on_or_error, always };

struct PassEntry {
    int order;  // position in the pass (0 for the clears of the error flag)
    When when;
    int key;
    int other;                       // the second keyword of the condition
    Flow (*handler)(Session&);
    bool (*only_while)(const Run&) = nullptr;  // a flag that must also be on
};

// The entries in pass order.
std::span<const PassEntry> keyword_pass_table();

// Whether an entry runs for the current line and error flag.
bool pass_entry_runs(const PassEntry& entry, const Run& run);

}  // namespace quor
