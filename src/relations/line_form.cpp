#include "relations/line_form.h"

#include <cassert>
#include <string>

#include "platform/number_text.h"

namespace quor {

void SET_MASK(MatRef<double> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP) {
    assert(MASK.ld() >= LD && MASK.ncd() >= LD && NUNITS <= LD);
    for (int j = 1; j <= LD; ++j) {
        const bool col_in = j <= NUNITS && DOGROUP(j);
        for (int i = 1; i <= LD; ++i) MASK(i, j) = (col_in && i <= NUNITS && DOGROUP(i)) ? 1.0 : 0.0;
    }
}

namespace {

// Each row of the matrix as one record: a blank, then the values in F7.3, ten
// to a line; the continuation lines of a row carry the values only.
void dump_rows(Io& io, MatRef<const double> MATRIX, int NROW, int NCOL) {
    for (int i = 1; i <= NROW; ++i) {
        std::string line = " ";
        int on_line = 0;
        for (int j = 1; j <= NCOL; ++j) {
            if (on_line == 10) {
                io.log(line);
                line.clear();
                on_line = 0;
            }
            line += fmt_fixed(MATRIX(i, j), 7, 3);
            ++on_line;
        }
        io.log(line);
    }
}

}  // namespace

void MAT2LINM(Io& io, MatRef<const double> MATRIX, int NROW, int NCOL, int LD, VecRef<double> LINE, bool VERBOSE,
              bool SYMM, bool DIAG, int& NLINE, MatRef<const double> MASK) {
    assert(MATRIX.ld() == LD && MASK.ld() == LD);
    (void)LD;
    if (VERBOSE) dump_rows(io, MATRIX, NROW, NCOL);
    const int room = LINE.size();
    int k = 0;
    for (int i = 1; i <= NROW && k < room; ++i) {
        for (int j = SYMM ? i : 1; j <= NCOL; ++j) {
            if (j == i && !DIAG) continue;
            if (MASK(i, j) == 0.0) continue;
            if (k == room) break;
            LINE(++k) = MATRIX(i, j);
        }
    }
    NLINE = k;
    if (VERBOSE) {
        io.log(" LINE FORM (Out):");
        for (int m = 1; m <= k; ++m) io.log(" " + fmt_fixed(LINE(m), 10, 5));
    }
}

}  // namespace quor
