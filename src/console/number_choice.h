// Choosing numbered items by typing their numbers on one line, singly or as
// ranges, with a record of which items were chosen and in which order.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// CHOOSE_NUM(io, DONUM, NUMIN, STACK, NPICK, DONE, NV, NTYPE, ALLOK, ALLTAKEN):
// asks for the numbers of items 1..NV ("Input all <kind>s by number; ..."),
// the kind word being NTYPE (20 characters) up to its last printable
// character among positions 1..19. Numbers are separated by blanks or
// commas; "low-high" chooses every existing item of the range in rising
// order (a high end below the low end chooses nothing). A number is at most
// four characters: five to eight give "<kind> numbers limited to four digits
// in this method" and end the call with nothing chosen (NPICK 0, DONUM all
// false); nine or more, a line that ends on a divider, or a word that is no
// number give "Serious Input Error. Try again." and the question again, the
// choices made so far kept and added to by the next line.
//   DONUM    out  item chosen (entries 1..NV cleared first)
//   NUMIN    in   item exists; only existing items can be chosen; a single
//                 number of an item that does not exist, or outside 1..NV,
//                 gives " <kind> nnnn not entered in data set."
//   STACK    out  the chosen items in the order of choosing, an item typed
//                 twice standing twice; at most NV entries: a choice beyond
//                 them ends the call with the first NV kept and a note
//   NPICK    out  entries of STACK in use
//   DONE     out  the user typed "EXIT" (capitals, first on the line)
//   ALLOK    in   an empty answer takes every existing item (DONUM = NUMIN,
//                 ALLTAKEN true, STACK and NPICK untouched)
// No entry past NV, or past the room of the vectors given, is read or written.
void CHOOSE_NUM(Io& io, VecRef<bool> DONUM, VecRef<const bool> NUMIN, VecRef<std::int32_t> STACK, int& NPICK,
                bool& DONE, int NV, std::string_view NTYPE, bool ALLOK, bool& ALLTAKEN);

}  // namespace quor
