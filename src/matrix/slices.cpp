#include "matrix/slices.h"

#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {
void report_slice_overflow(Io& io) { io.both(ff("OVERFLOW in SLICEMAT--more valids than expected.")); }
}  // namespace

void SLICEMAT(Io& io, MatRef<const double> X, MatRef<double> Y, int LDX, int LDY, int NR, int NC,
              VecRef<const int> LIST, int VAL, int& NOUT, bool& IERR) {
    X = with_ld(X, LDX);
    Y = with_ld(Y, LDY);
    IERR = false;
    const int rows = NR;
    const int value = VAL;
    int copied = 0;
    for (int i = 1; i <= rows; ++i) {
        if (LIST(i) != value) continue;
        if (copied >= LDY) {
            // One more match than the block holds: report it and keep the
            // count at the block's capacity.
            report_slice_overflow(io);
            IERR = true;
            break;
        }
        ++copied;
        for (int j = 1; j <= NC; ++j) Y(copied, j) = X(i, j);
    }
    NOUT = copied;
}

}  // namespace quor
