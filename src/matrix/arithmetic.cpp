/*
 * Element-wise matrix arithmetic, two fillers and a linear rescaling of a vector. The real and the
 * integer operations share one loop, elementwise, and pass it their formula as a function. Real
 * operations go through with_missing, which puts the missing-value test in front of the formula,
 * while the integer ones go through wrap, which folds a 64-bit result into 32 bits.
 */
#include "matrix/arithmetic.h"

#include <cmath>
#include <cstdint>

#include "matrix/views.h"

namespace quor {

namespace {

// Rows in the outer loop, columns in the inner; both operands are read
// before the result is written, so C may be A or B.
template <class T, class Op>
void elementwise(MatRef<const T> A, int NR, int NC, int LD, MatRef<const T> B, MatRef<T> C, Op op) {
    A = with_ld(A, LD);
    B = with_ld(B, LD);
    C = with_ld(C, LD);
    for (int i = 1; i <= NR; ++i)
        for (int j = 1; j <= NC; ++j) {
            T a = A(i, j), b = B(i, j);
            C(i, j) = op(a, b);
        }
}

// The test runs before op, so a missing operand never enters the formula: with MISS = -99 and
// USEMISS, -99 + 5 gives -99 and not -94.
template <class Op>
void with_missing(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C,
                  double MISS, bool USEMISS, Op op) {
    elementwise(A, NR, NC, LD, B, C, [&](double a, double b) {
        if (USEMISS && (a == MISS || b == MISS)) return MISS;
        return op(a, b);
    });
}

// 32-bit results wrap around instead of overflowing.
int wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

}  // namespace

void RMATADD(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS) {
    with_missing(A, NR, NC, LD, B, C, MISS, USEMISS, [](double a, double b) { return a + b; });
}

void RMATSUB(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS) {
    with_missing(A, NR, NC, LD, B, C, MISS, USEMISS, [](double a, double b) { return a - b; });
}

void RMATELMULT(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C,
                double MISS, bool USEMISS) {
    with_missing(A, NR, NC, LD, B, C, MISS, USEMISS, [](double a, double b) { return a * b; });
}

void RMATDIV(MatRef<const double> A, int NR, int NC, int LD, MatRef<const double> B, MatRef<double> C, double MISS,
             bool USEMISS) {
    // A zero divisor is caught before dividing, so 0 / 0 gives MISS too, not a value that is not a
    // number.
    with_missing(A, NR, NC, LD, B, C, MISS, USEMISS, [&](double a, double b) { return b == 0.0 ? MISS : a / b; });
}

void MATADD(MatRef<const int> A, int NR, int NC, int LD, MatRef<const int> B, MatRef<int> C) {
    // Widening one operand makes the sum 64-bit, where it cannot overflow; 2147483647 + 1 then
    // wraps to -2147483648.
    elementwise(A, NR, NC, LD, B, C, [](int a, int b) { return wrap(std::int64_t{a} + b); });
}

void MATELMULT(MatRef<const int> A, int NR, int NC, int LD, MatRef<const int> B, MatRef<int> C) {
    // The product of two 32-bit integers always fits 64 bits; 65536 * 65536 keeps only its low 32
    // bits and gives 0.
    elementwise(A, NR, NC, LD, B, C, [](int a, int b) { return wrap(std::int64_t{a} * b); });
}

void INTCOMPLEMENT(MatRef<const int> A, int LD, int NR, int NC, MatRef<int> B) {
    A = with_ld(A, LD);
    B = with_ld(B, LD);
    // This is a logical complement, not a bitwise one: 5 and -1 both give 0.
    for (int i = 1; i <= NR; ++i)
        for (int j = 1; j <= NC; ++j) B(i, j) = A(i, j) == 0 ? 1 : 0;
}

void RCNUM(MatRef<double> MAT, int NR, int NC, int LD, bool ROWFLAG) {
    MAT = with_ld(MAT, LD);
    const double count = ROWFLAG ? NR : NC;
    for (int i = 1; i <= NR; ++i)
        for (int j = 1; j <= NC; ++j) MAT(i, j) = count;
}

void RESCALE(VecRef<double> VECTOR, int N, double LOW, double HIGH) {
    const double target = HIGH - LOW;
    // Both comparisons below are false for a value that is not a number. If the vector holds no
    // numbers, lo and hi keep these start values, source is not 0, and the entries stay
    // not-a-number.
    double lo = 999999.0, hi = -999999.0;
    for (int i = 1; i <= N; ++i) {
        double v = VECTOR(i);
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    const double source = hi - lo;
    for (int i = 1; i <= N; ++i) {
        double v = VECTOR(i);
        if (source == 0.0) {
            // Equal values leave no range to divide by, so they are set to LOW directly.
            if (!std::isnan(v)) VECTOR(i) = LOW;
        } else {
            // With values 2, 4, 6 and a target of 0 to 100, the 4 becomes (2 * 100) / 4 + 0 = 50.
            VECTOR(i) = ((v - lo) * target) / source + LOW;
        }
    }
}

}  // namespace quor
