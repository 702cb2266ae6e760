// Matrix products.
//
// Every element of a result is a sum that starts at 0 and takes its terms in
// ascending order of the inner index k (term + running sum), written once
// when complete; rows are the outer loop, columns the inner. The result must
// be storage of its own; the operands are not changed. The 32-bit forms wrap
// around on overflow.
#pragma once

#include "core/mat.h"

namespace quor {

// C(i, j) = sum over k = 1..NCA of A(i, k) * B(k, j), i = 1..NRA, j = 1..NCB.
// A has row capacity LDA, B LDB, and C is written with A's row capacity LDA.
void MATMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
             MatRef<double> C);

// As MATMULT; with USEMISS, the sum for C(i, j) stops at the first k at which
// A(i, k) or B(k, j) equals MISS, and C(i, j) = MISS.
void MATMISSMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
                 MatRef<double> C, double MISS, bool USEMISS);

// As MATMULT on 32-bit integers.
void INTMATMULT(MatRef<const int> A, int NRA, int NCA, int LDA, MatRef<const int> B, int NCB, int LDB, MatRef<int> C);

// C(i) = sum over j = 1..NC of A(i, j) * B(j), i = 1..NR; A has row capacity LD.
void VECMULT(MatRef<const double> A, int NR, int NC, int LD, VecRef<const double> B, VecRef<double> C);

// C(i, j) = B(i, j) * A(i), i = 1..N, j = 1..NC: the diagonal matrix of the
// vector A times B (row capacity LDB); C has row capacity LDC.
void DIAGMULT(VecRef<const double> A, int N, int LDC, MatRef<const double> B, int NC, int LDB, MatRef<double> C);

// A-transposed times B: C(i, j) = sum over k = 1..NRA of A(k, i) * B(k, j),
// i = 1..NCA, j = 1..NCB (B has NRA rows in use); C has row capacity LDC.
void TRANMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
              MatRef<double> C, int LDC);

// A times B-transposed: C(i, j) = sum over k = 1..NCA of A(i, k) * B(j, k),
// i = 1..NRA, j = 1..NRB (B has NCA columns in use); C has row capacity LDC.
void TRANMULT2(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NRB, int LDB,
               MatRef<double> C, int LDC);
void INTTRANMULT2(MatRef<const int> A, int NRA, int NCA, int LDA, MatRef<const int> B, int NRB, int LDB,
                  MatRef<int> C, int LDC);

}  // namespace quor
