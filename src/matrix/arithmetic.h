// Element-wise arithmetic of matrices, and fillers.
//
// The element-wise routines form element (i, j) of C from element (i, j) of A
// and B, for i = 1..NR and j = 1..NC; A, B and C share the row capacity LD,
// and C may be the same storage as A or B. The 64-bit forms follow the
// missing-value rule: with USEMISS, an operand equal to MISS (exactly; a value
// that is not a number never is) makes the result MISS; without it MISS is an
// ordinary number. The 32-bit forms wrap around on overflow.
#pragma once

#include "core/mat.h"

namespace quor {

// C = A + B, A - B, A * B; RMATDIV: A / B, and MISS wherever B is 0.0 or
// -0.0 (with or without USEMISS).
void RMATADD(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS);
void RMATSUB(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS);
void RMATELMULT(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C,
                double MISS, bool USEMISS);
void RMATDIV(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS);

// 32-bit integers: C = A + B, C = A * B.
void MATADD(MatRef<const int> A, int NR, int NC, int LD, MatRef<const int> B, MatRef<int> C);
void MATELMULT(MatRef<const int> A, int NR, int NC, int LD, MatRef<const int> B, MatRef<int> C);

// B(i, j) = 1 where A(i, j) is 0, else 0 (note: capacity first, result
// last). B is storage of its own.
void INTCOMPLEMENT(MatRef<const int> A, int LD, int NR, int NC, MatRef<int> B);

// Every element of MAT(1..NR, 1..NC) becomes the count NR (ROWFLAG true) or
// NC (false).
void RCNUM(MatRef<double> MAT, int NR, int NC, int LD, bool ROWFLAG);

// Maps VECTOR(1..N) linearly so that its smallest value goes to LOW and its
// largest to HIGH: v becomes ((v - min) * (HIGH - LOW)) / (max - min) + LOW,
// where min and max are found from the start values 999999 and -999999 (so
// they never pass them) and values that are not numbers change neither.
// When max equals min every number becomes LOW.
void RESCALE(VecRef<double> VECTOR, int N, double LOW, double HIGH);

}  // namespace quor
