// Pair masks and line forms.
//
// SET_MASK fills the pair selector MASK from the unit flags; MAT2LINM lists
// the selected elements of a pair matrix row by row ("line form"): (1,2),
// (1,3) ... (1,N), (2,3) ... (N-1,N) for a symmetric matrix without diagonal.
// Two line forms built under the same MASK and flags are parallel. The
// missing values are dropped afterwards with STRIPMISS / STRIPMISS2.
#pragma once

#include "core/mat.h"
#include "matrix/strip_missing.h"
#include "platform/io.h"

namespace quor {

// MASK(i, j) = 1.0 when DOGROUP(i) and DOGROUP(j) are both true (i, j up to
// NUNITS, diagonal included), 0.0 everywhere else in the LD x LD block.
// The pair mask of the run records only whether an entry differs from 0.0
// (true for 1.0), which is all the line forms test.
void SET_MASK(MatRef<double> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP);
void SET_MASK(MatRef<bool> MASK, int LD, int NUNITS, VecRef<const bool> DOGROUP);

// LINE(1..NLINE) = MATRIX(i, j) for i = 1..NROW, j = 1..NCOL (row by row),
// skipping elements whose MASK entry is exactly 0.0, those below the diagonal
// when SYMM, and the diagonal unless DIAG. LINE receives at most LINE.size()
// entries. With VERBOSE the matrix rows and the line form go to the log.
// A false entry of a mask of flags deselects like 0.0. The mask has the
// matrix's shape.
struct LineFormArgs {
    MatRef<const double> MATRIX;
    int NROW = 0, NCOL = 0;
    bool SYMM = false;  // the upper triangle only
    bool DIAG = false;  // the diagonal too
    bool VERBOSE = false;
    VecRef<double> LINE;
    int NLINE = 0;  // out
};

void MAT2LINM(Io& io, LineFormArgs& args, MatRef<const double> MASK);
void MAT2LINM(Io& io, LineFormArgs& args, MatRef<const bool> MASK);

}  // namespace quor
