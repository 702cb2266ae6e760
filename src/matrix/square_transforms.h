// Square matrices changed in place: mirrored onto one triangle, replaced by
// their 0/1 complement or their transpose, made symmetric from ties, or
// cleared on the diagonal.
//
// Each matrix is a view with the declared row capacity the routine is given
// (LD; N itself for the mirrors). No element outside the view is read or
// written: an order beyond the rows or columns the view holds counts as the
// largest square it holds.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// FLIPDOWN(X, N): X(j, i) = X(i, j) for every i < j up to N (upper triangle
// onto the lower one); X has row capacity N. FLIPUP: X(i, j) = X(j, i), the
// lower triangle onto the upper one. The diagonal keeps its values.
void FLIPDOWN(MatRef<double> X, int N);
void FLIPUP(MatRef<double> X, int N);
// FLIPDOWN on the view as it stands (its own row capacity), for i < j up to
// n within the largest square the view holds.
void mirror_down(MatRef<double> X, int n);

// A(i, j), i, j = 1..N, becomes 1 where it equals 0 (exactly: -0.0 counts as
// 0, a value that is not a number does not) and 0 elsewhere. The work copy
// these three use is reported through ALLERR ("matrix op.") when it cannot be
// obtained, A then unchanged; the caller is not told.
void SQUARECOMP(Io& io, MatRef<double> A, int LD, int N);
void INTSQUARECOMP(Io& io, MatRef<int> A, int LD, int N);
// A(1..N, 1..N) becomes its transpose.
void SQUAREPOSE(Io& io, MatRef<double> A, int LD, int N);

// RMATSYM: over the pairs i < j of the square A(1..NR, 1..NR), both entries
// become 1.0 when both are non-zero (a mutual tie; a product that is not a
// number counts as non-zero) and 0.0 otherwise; with USEMISS a pair holding
// MISS in either place becomes MISS in both. INTMATSYM: the same over 32-bit
// integers with its own rule: both become 1 when (1 - A(j, i)) * A(i, j) is
// not 0 (on a 0/1 matrix, a tie above the diagonal not returned below it),
// else 0. RMATZ: A(i, i) = 0.0 for i = 1..NR.
// A matrix that is not square (NR differs from NC) is left unchanged: message
// 212 ("... Matrix unch"), and IERR is set.
void RMATSYM(Io& io, MatRef<double> A, int NR, int NC, int LD, double MISS, bool USEMISS, bool& IERR);
void INTMATSYM(Io& io, MatRef<int> A, int NR, int NC, int LD, int MISS, bool USEMISS, bool& IERR);
void RMATZ(Io& io, MatRef<double> A, int NR, int NC, int LD, bool& IERR);

}  // namespace quor
