// Fills, copies, transposes and conversions of column-major matrices, and the
// moves of one row or column between a matrix and a vector.
//
// Every matrix is a view whose leading dimension is the declared row capacity
// the routine is given (LD, LDA, ...); the view and the capacity must agree.
// Counts and positions are the caller's: only the elements named are read or
// written, every other element keeps its value, and a count of 0 or less
// copies nothing. Source and target of a copy are different arrays.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// MAT(i, j) = VAL for i = 1..NR, j = 1..NC. MAT: row capacity LD.
void SETRMAT(MatRef<double> MAT, int LD, int NR, int NC, double VAL);
// The same for a selector that records only whether an entry differs from
// 0.0 (the pair mask): MAT(i, j) = VAL != 0.0.
void SETRMAT(MatRef<bool> MAT, int LD, int NR, int NC, double VAL);

// B(i, j) = A(i, j) for i = 1..NR, j = 1..NC. A: row capacity LDA; B: LDB.
void MATCOPY(MatRef<const double> A, MatRef<double> B, int LDA, int LDB, int NR, int NC);

// Transposed copy B(j, i) = A(i, j), i = 1..NR, j = 1..NC: B receives NC rows
// and NR columns, so LDB must be at least NC.
void TMATCOPY(MatRef<const double> A, MatRef<double> B, int LDA, int LDB, int NR, int NC);

// One line of MAT (row capacity LD) into VEC (declared length NVEC).
// ROWFLAG true: VEC(j) = MAT(K, j), j = 1..NC (NR unused);
// ROWFLAG false: VEC(i) = MAT(i, K), i = 1..NR (NC unused).
// Note the column count comes before the row count.
void EXTRACT(VecRef<double> VEC, MatRef<const double> MAT, int LD, int NC, int NR, int NVEC, int K, bool ROWFLAG);

// B(i, j) = A(i, j) for i, j = 1..N; both with row capacity LD.
void SQUARECOPY(MatRef<const double> A, MatRef<double> B, int LD, int N);
void INTSQUARECOPY(MatRef<const int> A, MatRef<int> B, int LD, int N);

// B(i) = A(i), i = 1..N.
void VECCOPY(VecRef<const double> A, VecRef<double> B, int N);

// Writes X(1..NR, 1..NC) (row capacity LDX) row after row into column COL of Z
// (row capacity LDZ, NZC columns): Z(k, COL), k = 1..NR*NC, receives X(1, 1),
// X(1, 2) .. X(1, NC), X(2, 1) .. X(NR, NC). LDZ must be at least NR*NC.
void THREAD1(MatRef<const int> X, int NR, int NC, int LDX, MatRef<int> Z, int NZC, int LDZ, int COL);

// Appends VEC(1..N) to X (row capacity LD) as a new last row (ROWFLAG true:
// NR grows by one, X(NR, j) = VEC(j)) or a new last column (ROWFLAG false:
// NC grows by one, X(i, NC) = VEC(i)). A new line that would not fit the
// matrix's storage is refused with message 180 (IERR set, nothing changed).
void ADDCOL(Io& io, MatRef<double> X, VecRef<const double> VEC, int LD, int& NR, int& NC, int N, bool ROWFLAG,
            bool& IERR);

// Stores X(1..NR, 1..NC) (row capacity LDX) as layer L of the three-index array
// W of extents LD1 x LD2 x NL (W as its flat storage): W(i, j, L), at
// ((L - 1) * LD2 + (j - 1)) * LD1 + i, receives X(i, j). The counts,
// capacities and the layer are single-precision numbers used by their integer
// part (truncated toward zero).
void LAYERIN(MatRef<const double> X, float NR, float NC, float LDX, VecRef<double> W, float LD1, float LD2, float NL,
             float L);

// INTMAT(i, j) = REALMAT(i, j) truncated toward zero; both row capacity LD.
// A value that is not a number gives 0; values beyond the 32-bit range give
// the nearest end of the range.
void REAL2INT(MatRef<const double> REALMAT, MatRef<int> INTMAT, int LD, int NR, int NC);
// REALMAT(i, j) = INTMAT(i, j), exactly.
void INT2REAL(MatRef<const int> INTMAT, MatRef<double> REALMAT, int LD, int NR, int NC);

// Row and column moves (row capacity LD; the column forms also take the
// declared column count NCD):
//   VECTOMATR: MATRIX(ROW, j) = VEC(j), j = 1..N
//   VECTOMATC: MATRIX(i, COL) = VEC(i), i = 1..N
//   MATTOVECR: VEC(j) = MATRIX(ROW, j), j = 1..N
//   MATTOVECC: VEC(i) = MATRIX(i, COL), i = 1..N
// The I forms carry 32-bit integers.
void VECTOMATR(VecRef<const double> VEC, MatRef<double> MATRIX, int LD, int N, int ROW);
void IVECTOMATR(VecRef<const int> VEC, MatRef<int> MATRIX, int LD, int N, int ROW);
void VECTOMATC(VecRef<const double> VEC, MatRef<double> MATRIX, int LD, int N, int NCD, int COL);
void IVECTOMATC(VecRef<const int> VEC, MatRef<int> MATRIX, int LD, int N, int NCD, int COL);
void MATTOVECR(VecRef<double> VEC, MatRef<const double> MATRIX, int LD, int N, int ROW);
void IMATTOVECR(VecRef<int> VEC, MatRef<const int> MATRIX, int LD, int N, int ROW);
void MATTOVECC(VecRef<double> VEC, MatRef<const double> MATRIX, int LD, int N, int NCD, int COL);
void IMATTOVECC(VecRef<int> VEC, MatRef<const int> MATRIX, int LD, int N, int NCD, int COL);

}  // namespace quor
