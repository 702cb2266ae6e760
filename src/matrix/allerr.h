// The report of a failed allocation or release of storage.
//
// ALLERR(io, ISTAT, IERR, ROUTINE) sounds the error tone, shows the numbered
// allocation message on the window only, sets the caller's indicator, and
// tells the window and then the run log which operation may be skipped or
// impaired.
#pragma once

#include <string>
#include <string_view>

#include "console/messages.h"
#include "core/error_flag.h"
#include "platform/io.h"

namespace quor {

// The allocation message number for a status (316 to 325).
int allerr_message_number(int ISTAT);
// The window line " ERROR #nnn: " and the 80-character text.
std::string allerr_error_line(int ISTAT);
// " Routine <name> may be skipped or impaired."
std::string allerr_routine_line(std::string_view ROUTINE);

template <class Flag>
void ALLERR(Io& io, int ISTAT, Flag& IERR, std::string_view ROUTINE) {
    ERRBEEP(io);
    io.window(allerr_error_line(ISTAT));
    set_error(IERR);
    io.window_log(allerr_routine_line(ROUTINE));
}

}  // namespace quor
