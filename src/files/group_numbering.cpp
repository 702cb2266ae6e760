/*
 * Turns a column of group ids into running group numbers in one pass, comparing each case with the
 * one before it. An id that returns after a different one opens a new group: ids 5 5 7 5 give
 * groups 1 1 2 3, and IDLOOKUP(5) ends as 3.
 */
#include "files/group_numbering.h"

#include <algorithm>

#include "console/messages.h"

namespace quor {

void FIXIDS(Io& io, VecRef<const std::int32_t> GPID, bool& MULTI, VecRef<std::int32_t> FIXGPID, int N,
            VecRef<std::int32_t> GPTOT, VecRef<std::int32_t> IDLOOKUP, VecRef<std::int32_t> GPPTR, int& G, int MAXID) {
    const int groups = std::min({MAXGROUPS_CAPACITY, GPTOT.size(), GPPTR.size()});
    const int ids = std::min(MAXID, IDLOOKUP.size());
    N = std::min({N, GPID.size(), FIXGPID.size()});
    for (int g = 1; g <= groups; ++g) GPTOT(g) = 0;
    for (int g = 1; g <= groups; ++g) GPPTR(g) = 0;
    for (int i = 1; i <= N; ++i) FIXGPID(i) = 0;
    for (int id = 1; id <= ids; ++id) IDLOOKUP(id) = 0;
    G = 0;
    if (N < 1 || groups < 1) return;

    auto note_id = [&](std::int32_t id, int group) {
        if (id >= 1 && id <= ids) IDLOOKUP(id) = group;
    };
    G = 1;
    FIXGPID(1) = 1;
    note_id(GPID(1), 1);
    GPTOT(1) = 1;
    GPPTR(1) = GPID(1);
    for (int i = 2; i <= N; ++i) {
        if (GPID(i) == GPID(i - 1)) {
            FIXGPID(i) = FIXGPID(i - 1);
            MULTI = true;
            ++GPTOT(FIXGPID(i));
            continue;
        }
        ++G;
        // Stored before the limit is tested, so the case that opens one group too many still gets
        // its number, but no total or id.
        FIXGPID(i) = G;
        if (G > groups) {
            ERRMESS(io, 188);
            return;
        }
        GPTOT(G) = 1;
        note_id(GPID(i), G);
        GPPTR(G) = GPID(i);
    }
}

}  // namespace quor
