// Numbered warnings and errors, and the tones.
//
// ERRMESS(io, CODE, IERR) sounds the error tone and writes one line, first to
// the window and then to the run log: a blank, "WARNING #" (codes below 100)
// or "ERROR #" (100 and above), the code in 3 columns, ": " and the whole
// 80-character text of the message. An error then sets the caller's indicator
// (true, or -1 for a 32-bit status word); a warning leaves it alone.
#pragma once

#include <cstdint>
#include <string>

#include "core/error_flag.h"
#include "platform/io.h"

namespace quor {

// The message text of a code, padded to 80 characters ("Miscellaneous Error."
// for a code without text, also outside 40..250).
std::string message_text(int code);

// The line ERRMESS writes for a code.
std::string errmess_line(int code);

// Ten rounds of 100 Hz and 80 Hz for 10 ms each.
void ERRBEEP(Io& io);
// A falling tone: 5 ms each from 50 Hz down to 20 Hz.
void CUTEBEEP(Io& io);

template <class Flag>
void ERRMESS(Io& io, int CODE, Flag& IERR) {
    ERRBEEP(io);
    io.window_log(errmess_line(CODE));
    if (CODE >= 100) set_error(IERR);
}

// For callers that keep no indicator of their own: the message is the only report.
inline void ERRMESS(Io& io, int CODE) {
    bool own = false;
    ERRMESS(io, CODE, own);
}

}  // namespace quor
