/*
 * Converts between a matrix and a vector of its chosen elements. One walk, line_order, fixes which
 * elements count and in what order; writing, reading back and counting all go through it, so a
 * vector made by MAT2LIN returns to the same places through LIN2MAT when the shape and choices
 * agree. The visitor can end the walk early, which is how both directions stop at the end of the
 * vector.
 */
#include "matrix/line_forms.h"

#include <algorithm>
#include <string>

#include "matrix/square_transforms.h"
#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr int kValuesPerLine = 10;

// Rows and columns of the block within the view.
struct Shape {
    int nr;
    int nc;
};

template <class T>
Shape shape_within(MatRef<T> M, int NR, int NC) {
    // A negative count becomes 0 and a count beyond the view is cut to it, so the loops over a
    // Shape stay inside the matrix.
    return {std::clamp(NR, 0, M.ld()), std::clamp(NC, 0, M.ncd())};
}

// Visits the chosen elements in the order of the line form; visit(i, j)
// returns false to stop.
template <class Visit>
void line_order(Shape s, bool lower, bool diag, Visit visit) {
    for (int i = 1; i <= s.nr; ++i)
        for (int j = 1; j <= s.nc; ++j) {
            // The block need not be square: 2 rows by 3 columns without diagonal and lower part
            // gives (1,2), (1,3), (2,3).
            const bool chosen = j > i || (j == i && diag) || (j < i && lower);
            if (chosen && !visit(i, j)) return;
        }
}

int chosen_count(Shape s, bool lower, bool diag) {
    int n = 0;
    // The count is above 0 after each step, so this visitor never stops the walk and every chosen
    // element is counted.
    line_order(s, lower, diag, [&](int, int) { return ++n > 0; });
    return n;
}

void list_matrix(Io& io, MatRef<const double> M, Shape s) {
    for (int i = 1; i <= s.nr; ++i) {
        std::string line = " ";
        for (int j = 1; j <= s.nc; ++j) {
            // The full line is written when the next value arrives, not when the tenth is added,
            // so a row of exactly 10 or 20 values leaves no empty line behind it.
            if (j > 1 && (j - 1) % kValuesPerLine == 0) {
                io.log(line);
                line.clear();
            }
            line += fmt_fixed(M(i, j), 7, 3);
        }
        io.log(line);
    }
}

void list_line(Io& io, const char* title, VecRef<const double> LINE, int n) {
    io.log(ff(title));
    for (int k = 1; k <= n; ++k) io.log(" " + fmt_fixed(LINE(k), 10, 5));
}

}  // namespace

void MAT2LIN(Io& io, MatRef<const double> MATRIX, int NR, int NC, int LD, VecRef<double> LINE, bool PRINT,
             bool SKIPLOWER, bool DIAG, int& NOUT) {
    MATRIX = with_ld(MATRIX, LD);
    const Shape s = shape_within(MATRIX, NR, NC);
    if (PRINT) list_matrix(io, MATRIX, s);
    int k = 0;
    line_order(s, !SKIPLOWER, DIAG, [&](int i, int j) {
        // The room is tested before k advances, so k always equals the number of elements written,
        // also when the walk stops early.
        if (k >= LINE.size()) return false;
        LINE(++k) = MATRIX(i, j);
        return true;
    });
    NOUT = k;
    if (PRINT) list_line(io, "LINE FORM (Out):", LINE, NOUT);
}

void LIN2MAT(Io& io, MatRef<double> MATRIX, int NR, int NC, int LD, VecRef<const double> LINE, bool PRINT, bool SYMM,
             bool DIAG, int NLINE) {
    // The number of values that can be read: NLINE, but no more than LINE has room for and not
    // below 0.
    const int held = std::clamp(NLINE, 0, LINE.size());
    if (PRINT) list_line(io, "LINE FORM (In):", LINE, held);
    MATRIX = with_ld(MATRIX, LD);
    const Shape s = shape_within(MATRIX, NR, NC);
    int k = 0;
    line_order(s, !SYMM, DIAG, [&](int i, int j) {
        if (k >= held) return false;
        MATRIX(i, j) = LINE(++k);
        return true;
    });
    // The mirror covers the block in use, never the capacity beyond it.
    if (SYMM) mirror_down(MATRIX, std::min(s.nr, s.nc));
    // The shape is counted afresh because the filling walk may have stopped early. Both tests are
    // needed: for a 4 x 4 symmetric block without diagonal 6 are chosen, so NLINE = 7 fails the
    // first, while NLINE = 6 with a LINE of 5 passes it and fails the second with k = 5.
    const int chosen = chosen_count(s, !SYMM, DIAG);
    if (chosen != NLINE || k != chosen) io.log(ff("ERROR IN LIN2MAT"));
    if (PRINT) {
        io.log(ff("Matrix form (out)"));
        list_matrix(io, MATRIX, s);
    }
}

}  // namespace quor
