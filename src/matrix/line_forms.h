// A matrix moved to and from its line form: the chosen elements written row
// by row into a vector, and such a vector put back.
//
// An element (i, j) is chosen when it lies above the diagonal (always), on it
// (DIAG) or below it (unless SKIPLOWER, or SYMM when filling). The line form
// runs over the rows i = 1..NR in order and, within a row, over the columns
// j = 1..NC in order, keeping the chosen elements: for a square matrix of
// order N without the diagonal and the lower triangle, (1,2), (1,3), ...,
// (1,N), (2,3), ..., (N-1,N).
//
// With PRINT the matrix is listed in the run log (only): one line per row
// holding a blank and the row's values in 7 columns with 3 decimals, at most
// 10 values a line, continuation lines without the blank; the line form is
// listed under "LINE FORM (Out):" or "LINE FORM (In):", one value a line
// (a blank, 10 columns with 5 decimals).
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// MATRIX (row capacity LD) to LINE. NOUT: the elements written. LINE is
// never written past its room; a LINE shorter than the elements chosen holds
// the first of them, NOUT then counting those.
void MAT2LIN(Io& io, MatRef<const double> MATRIX, int NR, int NC, int LD, VecRef<double> LINE, bool PRINT,
             bool SKIPLOWER, bool DIAG, int& NOUT);

// LINE(1..NLINE) back into the chosen elements of MATRIX (row capacity LD),
// in the order of the line form; elements not chosen keep their values. With
// SYMM the lower triangle of the square NR x NC block (up to the smaller of
// the two) is filled by mirroring the upper one. When the line does not
// match the shape (NLINE differs from the number of elements chosen, or the
// room of LINE is shorter), "ERROR IN LIN2MAT" goes to the run log: a longer
// line leaves its rest unread, and from a shorter one only the elements it
// holds are taken, the rest of the matrix keeping its values. Then, with
// PRINT, "Matrix form (out)" and the matrix.
void LIN2MAT(Io& io, MatRef<double> MATRIX, int NR, int NC, int LD, VecRef<const double> LINE, bool PRINT, bool SYMM,
             bool DIAG, int NLINE);

}  // namespace quor
