// Lists of numbers typed on one line: integers with ranges taken apart from
// a text the caller has read (READINTSERR), and a line of reals asked for,
// remembered and offered again (READREALS). Every note goes to the window
// and then to the run log unless stated otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// READINTSERR(io, VECTOR, NVECTOR, BUFFER, ISTAT, NDIGIT, MAXVAL, MODE):
// reads the integers of BUFFER (100 characters) into VECTOR, in order.
// Numbers are separated by blanks, "," or "+"; a "-" right after a number
// opens a range that the next number closes ("1-3,7" gives 1, 2, 3, 7; a
// range whose end is below its start gives nothing; "1-3-5" gives 3, 4, 5).
// A number is at most 8 characters from a non-blank one, the first of which
// belongs to it whatever it is ("-5", "+5"); it is read by the integer rules
// of the value prompts.
//   MODE 1: every number must have NDIGIT characters ("Wrong number of
//   digits"); MODE 2: none may exceed MAXVAL ("ERROR:  Number exceeds
//   maximum plausible value"); other modes: no check.
//   A number too long or unreadable, or a list that ends on a separator, is
//   "Serious Input Error. Try again.". A list that holds more integers than
//   the room (NVECTOR on entry, and never past VECTOR) is refused with
//   "ERROR:  More than <room> numbers in the list.".
//   NVECTOR out: the integers stored; 0 for a refused list (whose integers
//   stored before the fault stay in VECTOR) and for a blank text.
//   ISTAT out: 0 accepted, -1 refused; left alone for a blank text.
void READINTSERR(Io& io, VecRef<std::int32_t> VECTOR, int& NVECTOR, std::string_view BUFFER, std::int32_t& ISTAT,
                 int NDIGIT, int MAXVAL, int MODE);

// What READREALS remembers for the whole run: the last line it read in full
// (1055 characters; empty reads as blanks) and whether there is one. Held by
// the session and passed in.
struct ReadRealsMemory {
    std::string SAVEBUF;
    bool HAVELINE = false;
};

// READREALS(io, memory, VALUES, MAXVALS, NVALS): asks for a line of reals
// separated by blanks and stores them in VALUES.
//   Once a line has been read in full (and it holds more than one
//   character), later calls offer it first: an empty answer takes it again;
//   "+" and more values keeps the NVALS values the caller holds and appends
//   the new ones after them (the remembered line grows by them); any other
//   answer is a new line. "EXIT" (capitals, first on the line) or an empty
//   line leaves with NVALS and VALUES unchanged.
//   A field is at most 20 characters: a longer one ends the call with
//   "Number of digits exceeds 20" and "Serious Input Error. Try again.", NVALS
//   unchanged. An unreadable field (or more values than the room MAXVALS
//   holds) is reported and the question comes again, with the hint on EXIT,
//   for a whole fresh line. VALUES and NVALS change only when a line has been
//   read in full; only such a line is remembered.
//   NVALS in: the values held, read for a "+" answer only (taken within
//   0..MAXVALS); out: the values now held.
void READREALS(Io& io, ReadRealsMemory& memory, VecRef<double> VALUES, int MAXVALS, int& NVALS);

}  // namespace quor
