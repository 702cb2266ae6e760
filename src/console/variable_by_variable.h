// Choosing variables by asking about each one in turn: include it, include
// it reversed, or leave it out; the previous choice is offered first. The
// alternative to the list dialogue CHOOSEWORDS.
#pragma once

#include <string>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// CHOOSEIVS(io, IVDO, NV, SHOWNAMES, VARNAME, RFLAG, IDV, REVERSE, NCHOSEN,
// MAXIV). Nothing is remembered between calls: the choice offered again is
// IVDO as the caller passes it in.
//   When IVDO holds a choice, "Repeat last model done (<CR>=Yes)?" (ASK,
//   default yes): yes lists the chosen names ("Adding the following
//   variables:", the names in 8 characters each followed by two blanks on
//   one line, an empty free-format line) and keeps IVDO and REVERSE.
//   Otherwise each variable 1..NV is asked about, on the window only, by
//   name (SHOWNAMES) or by number (" Include AGE     ? ", " Include IV#  3? "),
//   one character answering: Y include, R include reversed, B back to the
//   variable before (the first is asked again), D done (no later variable
//   chosen), X (the capital only) leave at once; anything else leaves the
//   variable out. The dependent variable IDV may only be included reversed
//   (" Include reverse of SEX     ? (type R)"): R, D and X count there, X
//   going on to the end of the dialogue. Each inclusion is noted in the log
//   (" Including AGE      in analysis.", " Including Reversed ...").
//   At MAXIV or more chosen: " Too many IVs for current version which can
//   handle nn" (MAXIV - 1) and the questions again from the first variable.
//   At the end two empty lines to the window and two to the log.
//   IVDO     in/out  the previous choice; the choice (after X no variable
//                    beyond the one asked stays chosen)
//   VARNAME  in      the names (60 characters; 8 shown)
//   RFLAG    in/out  in: show the hint on reversed choices; out: true when the
//                    user left with X, false otherwise
//   IDV      in      position of the dependent variable; 0 for none
//   REVERSE  out     per variable included: reversed or not; others untouched
//   NCHOSEN  out     variables chosen
// Only variables within NV and the room of IVDO, REVERSE and VARNAME are asked
// about.
void CHOOSEIVS(Io& io, VecRef<bool> IVDO, int NV, bool SHOWNAMES, VecRef<const std::string> VARNAME, bool& RFLAG,
               int IDV, VecRef<bool> REVERSE, int& NCHOSEN, int MAXIV);

}  // namespace quor
