#include "relations/pair_steps.h"

#include <string>

#include "console/messages.h"
#include "platform/number_text.h"
#include "relations/distances.h"

namespace quor {

void report_nan_pair(Io& io, VecRef<const std::int32_t> GPID, int i, int j, bool& IERR) {
    ERRMESS(io, 226, IERR);
    io.log(" Groups " + fmt_int(GPID(i), 4) + " and " + fmt_int(GPID(j), 4) + " at data lines " + fmt_int(i, 4) +
           " and " + fmt_int(j, 4));
}

bool pairs_fit(Io& io, int rows, std::initializer_list<int> room, bool& IERR) {
    bool fits = rows <= MAX_PAIRED_UNITS;
    for (int r : room) fits = fits && rows <= r;
    if (fits) return true;
    ERRMESS(io, 138, IERR);
    return false;
}

bool choose_variable(Io& io, ChooserMemory& choosers, VecRef<std::string> names, int nv, std::string_view kind,
                     bool which, int& k, bool& IERR) {
    std::int32_t status = 0;
    bool logged = false;
    CHOOSE1V(io, choosers, names, k, status, nv, kind, 21, logged, which);
    if (status == 0) return true;
    IERR = true;
    return false;
}

void restore_both_triangles(MatRef<double> DIST, MatRef<const double> SAVE, int n, bool from_lower, double& MAXDIST) {
    MAXDIST = 0.0;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double d = from_lower ? SAVE(j, i) : SAVE(i, j);
            DIST(i, j) = d;
            DIST(j, i) = d;
            if (d > MAXDIST) MAXDIST = d;
        }
    }
}

}  // namespace quor
