// Group numbering: one group for each run of equal consecutive group ids.
#pragma once

#include <cstdint>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The most groups a data file may hold.
constexpr int MAXGROUPS_CAPACITY = 2400;
// The highest group id; ids run from 1 to it.
constexpr int MAXID_CAPACITY = 9999;

// Numbers the groups of the N cases in GPID: FIXGPID(i) is the group of case
// i, GPTOT(g) its number of cases, GPPTR(g) its id, IDLOOKUP(id) the (last)
// group with that id (0 when the id does not occur), G the number of groups.
// MULTI becomes true when a group holds two or more cases (it is never
// cleared). GPTOT and GPPTR hold 2400 entries, IDLOOKUP MAXID. More than 2400
// groups: message 188 (with an indicator of its own), G = 2401, and the cases
// after the one that opened group 2401 keep FIXGPID 0. An id outside 1..MAXID
// gets no IDLOOKUP entry.
void FIXIDS(Io& io, VecRef<const std::int32_t> GPID, bool& MULTI, VecRef<std::int32_t> FIXGPID, int N,
            VecRef<std::int32_t> GPTOT, VecRef<std::int32_t> IDLOOKUP, VecRef<std::int32_t> GPPTR, int& G, int MAXID);

}  // namespace quor
