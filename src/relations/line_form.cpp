#include "relations/line_form.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>

#include "platform/number_text.h"

namespace quor {

namespace {

template <class M>
void set_mask(MatRef<M> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP) {
    assert(MASK.ld() >= LD && MASK.ncd() >= LD && NUNITS <= LD);
    for (int j = 1; j <= LD; ++j) {
        const bool col_in = j <= NUNITS && DOGROUP(j);
        M* column = MASK.col(j).data();
        for (int i = 1; i <= LD; ++i) column[i - 1] = (col_in && i <= NUNITS && DOGROUP(i)) ? M(1) : M(0);
    }
}

}  // namespace

void SET_MASK(MatRef<double> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP) {
    set_mask(MASK, LD, NUNITS, DOGROUP);
}

void SET_MASK(MatRef<bool> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP) {
    set_mask(MASK, LD, NUNITS, DOGROUP);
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

namespace {

bool deselects(double m) { return m == 0.0; }
bool deselects(bool m) { return !m; }

// The matrix is stored by columns and listed by rows: a tile of rows is read
// column by column into row buffers (row i of the tile, column j, at
// rows[(i - i0) * NCOL + j - 1]), so that the rows of a tile share the cache
// lines of each column.
constexpr int TILE = 32;

template <class T>
void gather_tile(MatRef<const T> M, int i0, int i1, int j0, int NCOL, T* rows) {
    for (int j = j0; j <= NCOL; ++j) {
        const T* column = M.col(j).data();
        for (int i = i0; i <= i1; ++i) rows[static_cast<std::size_t>(i - i0) * NCOL + (j - 1)] = column[i - 1];
    }
}

template <class M>
void line_form(Io& io, LineFormArgs& a, MatRef<const M> MASK) {
    const int NROW = a.NROW, NCOL = a.NCOL;
    if (a.VERBOSE) dump_rows(io, a.MATRIX, NROW, NCOL);
    const int room = a.LINE.size();
    int k = 0;
    if (NROW >= 1 && NCOL >= 1) {
        // The corner bounds every element read.
        (void)a.MATRIX(NROW, NCOL);
        (void)MASK(NROW, NCOL);
        const int tile = std::min(TILE, NROW);
        const std::size_t size = static_cast<std::size_t>(tile) * NCOL;
        std::unique_ptr<double[]> values(new double[size]);
        std::unique_ptr<M[]> selected(new M[size]);
        double* line = a.LINE.data();
        for (int i0 = 1; i0 <= NROW && k < room; i0 += TILE) {
            const int i1 = std::min(NROW, i0 + TILE - 1);
            const int j0 = a.SYMM ? i0 : 1;
            gather_tile(a.MATRIX, i0, i1, j0, NCOL, values.get());
            gather_tile(MASK, i0, i1, j0, NCOL, selected.get());
            for (int i = i0; i <= i1 && k < room; ++i) {
                const std::size_t row = static_cast<std::size_t>(i - i0) * NCOL;
                for (int j = a.SYMM ? i : 1; j <= NCOL; ++j) {
                    if (j == i && !a.DIAG) continue;
                    if (deselects(selected[row + static_cast<std::size_t>(j - 1)])) continue;
                    if (k == room) break;
                    line[k++] = values[row + static_cast<std::size_t>(j - 1)];
                }
            }
        }
    }
    a.NLINE = k;
    if (a.VERBOSE) {
        io.log(" LINE FORM (Out):");
        for (int m = 1; m <= k; ++m) io.log(" " + fmt_fixed(a.LINE(m), 10, 5));
    }
}

}  // namespace

void MAT2LINM(Io& io, LineFormArgs& args, MatRef<const double> MASK) { line_form(io, args, MASK); }

void MAT2LINM(Io& io, LineFormArgs& args, MatRef<const bool> MASK) { line_form(io, args, MASK); }

}  // namespace quor
