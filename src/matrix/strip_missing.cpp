/*
 * Compacts vectors in one forward pass; the write index never passes the read index, so input and
 * output may share storage.
 */
#include "matrix/strip_missing.h"

namespace quor {

void STRIPMISS(VecRef<const double> INVEC, VecRef<double> OUTVEC, int N, int& NOUT, double XMISS) {
    int kept = 0;
    for (int i = 1; i <= N; ++i) {
        double v = INVEC(i);
        // With 3, 9, 5 and code 9 this writes 3, 5 and NOUT becomes 2.
        if (v != XMISS) OUTVEC(++kept) = v;
    }
    NOUT = kept;
}

void STRIPMISS2(VecRef<double> INVEC1, VecRef<double> INVEC2, int N, int& NOUT, double XMISS) {
    const int n = N;  // N may be NOUT itself
    int kept = 0;
    for (int i = 1; i <= n; ++i) {
        double a = INVEC1(i);
        double b = INVEC2(i);
        if (a == XMISS || b == XMISS) continue;
        ++kept;
        INVEC1(kept) = a;
        INVEC2(kept) = b;
    }
    NOUT = kept;
}

}  // namespace quor
