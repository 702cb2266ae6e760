// Row and column edits inside one matrix, and edits of integer lists.
//
// The matrix edits work in place on X (row capacity LD, declared column
// count NCD) and change the caller's counts NR and NC last, after every move;
// START and FROM are taken at entry, so the count itself may be passed as
// START. Rows or columns left behind by a removal, and the places opened by
// an insertion, keep the values they held. Only the routines that grow a
// matrix check its capacity.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Removes NDEL rows (ROWFLAG true) or columns (false) beginning at START by
// moving the later ones up (or left) over the columns (rows) in use; NR (or
// NC) falls by NDEL, also when nothing moves.
void DELETERCREAL(MatRef<double> X, int LD, int NCD, int& NR, int& NC, int START, int NDEL, bool ROWFLAG);
void DELETERCINT(MatRef<int> X, int LD, int NCD, int& NR, int& NC, int START, int NDEL, bool ROWFLAG);

// Opens NINS rows (or columns) at START by moving rows (columns) START onward
// down (right); NR (or NC) grows by NINS. An insertion that would pass the
// row capacity LD or the column count NCD is refused with message 180
// ("Squaring matrix will exceed TRUVs current capacity."; IERR set), the
// matrix and the counts unchanged; reaching the capacity exactly is accepted.
void INSERTRCREAL(Io& io, MatRef<double> X, int LD, int NCD, int& NR, int& NC, int START, int NINS, bool ROWFLAG,
                  bool& IERR);
void INSERTRCINT(Io& io, MatRef<int> X, int LD, int NCD, int& NR, int& NC, int START, int NINS, bool ROWFLAG,
                 bool& IERR);

// Appends a copy of row (or column) FROM as a new last row (column); NR (or
// NC) grows by one. Refused as INSERTRCREAL refuses when the new line would
// pass the capacity.
void COPYRCREAL(Io& io, MatRef<double> X, int LD, int NCD, int& NR, int& NC, int FROM, bool ROWFLAG, bool& IERR);

// Copies the entries of LISTIN(1..N) that differ from VAL (its value at
// entry), in order, to LISTOUT(1..); N becomes the number kept. LISTOUT may be
// the same array as LISTIN, and VAL an entry of it.
void DELETEINTEL(VecRef<const int> LISTIN, int VAL, VecRef<int> LISTOUT, int& N);

// Inserts VAL into the sorted LIST(1..N) (room for N + 1 entries) behind the
// entries that lie strictly before it in the list's order and in front of
// those equal to it; N grows by one. The order is ascending or descending as
// the first pair of neighbouring entries that differ says; a list without
// two different entries counts as ascending.
void INSERTINTEL(VecRef<int> LIST, int VAL, int& N);

}  // namespace quor
