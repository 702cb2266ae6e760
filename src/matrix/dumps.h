// Listings of matrices and vectors in the run log, for inspecting the
// intermediate results of a computation. Every line goes to the run log only;
// the caller writes its own title first. Nothing is changed.
//
// Matrices are listed in blocks of at most 9 columns. Each block starts with a
// line of two blanks and a header line (8 blanks, then each column number in 4
// columns every 8 positions), then one line per row: the row number in 5
// columns, a blank, and the values in fields of 7 columns separated by one
// blank. A value that does not fit its field shows as asterisks.
#pragma once

#include <string>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The header line of a block of columns first..last (80 characters: 8
// blanks, then each column number in 4 columns every 8 positions), which
// follows the line of two blanks that opens the block.
std::string dump_header_line(int first, int last);

// X(1..NR, 1..NC), row capacity LD, every value with 4 decimals.
void MATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD);

// X(1..NR, 1..NC), row capacity LD, with the decimals chosen row by row from
// the magnitude of the row (over all NC columns): rows whose magnitude has more
// than 9 digits before the point, or fewer than -9, are divided or multiplied
// by a power of ten and noted after the listing (" Row #   i divided by 10^ k
// for legibility."). Values that are not numbers or infinite do not count
// toward a row's magnitude.
void REALMATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD);

// As REALMATDUMP for single-precision values, with the magnitude, its
// logarithm and the power of ten computed in single precision.
void REALMATDUMP4(Io& io, MatRef<const float> X, int NR, int NC, int LD);

// 32-bit integers right-justified in 7 columns.
void INT7MATDUMP(Io& io, MatRef<const int> X, int NR, int NC, int LD);

// As MATDUMP for a matrix declared with indices 0..LD and 0..NC: X is its
// storage viewed with LD + 1 rows, so element (i, j) of the listing is
// X(i + 1, j + 1). Rows 1..NR and columns 1..NC are listed, row 0 and
// column 0 are not.
void ZMATDUMP(Io& io, MatRef<const double> X, int NR, int NC, int LD);

// X(1..N), one element per line ("Position<TAB>Value" header; two blanks, the
// position in 5 columns, five blanks, the value in 10 columns), decimals and
// rescaling chosen per element as REALMATDUMP does per row, notes after.
void REALVECDUMP(Io& io, VecRef<const double> X, int N);

}  // namespace quor
