// Prompts that show and keep a current value, yes/no questions, and the
// readers that turn a typed answer into a number.
//
// The common rule: a prompt shows the current value, an empty answer keeps it
// without a word, and an answer that cannot be read keeps it too, with a
// one-line note on the window only. The run log receives every answer behind
// its prompt as one free-format line ("  ? " and the answer). No routine here
// checks a range, except the clamp of CHANGEREALDEF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io.h"

namespace quor {

// READINT(io, IVALUE, BUFFER): reads a 32-bit integer from an answer already
// read. Only BUFFER's first 45 characters count. Blank: IVALUE unchanged, no
// word. Unreadable: IVALUE unchanged and "ERROR: Value unchanged." on the window.
void READINT(Io& io, std::int32_t& IVALUE, std::string_view BUFFER);

// READREAL(io, VALUE, BUFFER): as READINT for a 64-bit float. An answer with
// a "." is a decimal number (exponent E or D); one without is read as an
// integer. Unreadable: "INPUT ERROR:  value unchanged." on the window.
void READREAL(Io& io, double& VALUE, std::string_view BUFFER);

// READINTERR(io, IVALUE, BUFFER, ILIMIT, MODE, ISTAT): READINT with one check.
// MODE 1: the answer must have exactly ILIMIT significant characters; MODE 2:
// the value may not exceed ILIMIT (a value that fails stays stored); other
// modes: no check. ISTAT 0 accepted, -1 rejected (notes to window and log).
void READINTERR(Io& io, std::int32_t& IVALUE, std::string_view BUFFER, int ILIMIT, int MODE, std::int32_t& ISTAT);

// CHANGEINTDEF(io, MESSAGE, IVALUE): asks MESSAGE (80 characters), shows the
// current value, reads an answer and replaces IVALUE by a readable one.
void CHANGEINTDEF(Io& io, std::string_view MESSAGE, std::int32_t& IVALUE);

// CHANGEREALDEF(io, MESSAGE, VALUE): as CHANGEINTDEF for a 64-bit float. VALUE
// is first clamped to -1.0E8..1.0E8 (in the caller's variable, also when the
// answer is empty) and shown with as many decimals as its binary value needs.
void CHANGEREALDEF(Io& io, std::string_view MESSAGE, double& VALUE);

// ASK(io, DEFAULT): a yes/no question on the first character typed. DEFAULT
// true: false only for "N"/"n"; DEFAULT false: true only for "Y"/"y".
bool ASK(Io& io, bool DEFAULT);

// LINES(io, NBLANK): NBLANK empty free-format lines, window then log.
void LINES(Io& io, int NBLANK);

// CHGDFLT(io, MESSAGE, NMESS, DEFAULT): shows MESSAGE(1..NMESS) (each all 80
// characters, log then window; at most the lines passed), then asks for the
// yes/no setting DEFAULT; an answer not beginning with Y or N keeps it.
void CHGDFLT(Io& io, std::span<const std::string> MESSAGE, int NMESS, bool& DEFAULT);

// CHGDFLT2(io, FLAG, SETTING): SETTING 1 sets FLAG true, -1 false; any other
// value asks the user, showing the current value.
void CHGDFLT2(Io& io, bool& FLAG, int SETTING);

}  // namespace quor
