/*
 * Computes matrix products by direct loops over views with subscripts from 1. Most routines bind
 * each matrix to its row capacity and hand product() two small element readers. The subscript
 * order inside a reader makes the transposed forms, so no transposed copy is built. The sum type
 * passed along picks the arithmetic, RealSum for doubles and WrapSum for 32-bit integers.
 * MATMISSMULT, VECMULT and DIAGMULT run their own loops instead.
 */
#include "matrix/products.h"

#include <cstdint>

#include "matrix/views.h"

namespace quor {

namespace {

// Sums of 32-bit products, wrapping around as 32-bit arithmetic does.
struct WrapSum {
    std::uint64_t s = 0;
    // Widening a first keeps the product exact, at most 2^62 in size; the unsigned total may then
    // wrap without undefined behaviour.
    void add(int a, int b) { s = static_cast<std::uint64_t>(static_cast<std::int64_t>(a) * b) + s; }
    // The low 32 bits are the wrapped sum: 2147483647 * 2 gives 4294967294, returned as -2.
    int value() const { return static_cast<int>(static_cast<std::uint32_t>(s)); }
};

struct RealSum {
    double s = 0.0;
    void add(double a, double b) { s = a * b + s; }
    double value() const { return s; }
};

// C(i, j) = sum over k = 1..K of a(i, k) * b(k, j), i = 1..NI, j = 1..NJ.
template <class Sum, class T, class AOf, class BOf>
void product(MatRef<T> C, int NI, int NJ, int K, AOf a, BOf b) {
    for (int i = 1; i <= NI; ++i)
        for (int j = 1; j <= NJ; ++j) {
            // A fresh sum for each element, so K = 0 stores zeros.
            Sum sum;
            for (int k = 1; k <= K; ++k) sum.add(a(i, k), b(k, j));
            C(i, j) = sum.value();
        }
}

}  // namespace

void MATMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
             MatRef<double> C) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    product<RealSum>(
        with_ld(C, LDA), NRA, NCB, NCA, [&](int i, int k) { return A(i, k); }, [&](int k, int j) { return B(k, j); });
}

void MATMISSMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
                 MatRef<double> C, double MISS, bool USEMISS) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    C = with_ld(C, LDA);
    for (int i = 1; i <= NRA; ++i)
        for (int j = 1; j <= NCB; ++j) {
            double s = 0.0;
            bool missing = false;
            for (int k = 1; k <= NCA; ++k) {
                double a = A(i, k), b = B(k, j);
                // The match is exact; a MISS that is not a number equals nothing, so no element
                // would count as missing.
                if (USEMISS && (a == MISS || b == MISS)) {
                    missing = true;
                    break;
                }
                s = a * b + s;
            }
            C(i, j) = missing ? MISS : s;
        }
}

void INTMATMULT(MatRef<const int> A, int NRA, int NCA, int LDA, MatRef<const int> B, int NCB, int LDB,
                MatRef<int> C) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    product<WrapSum>(
        with_ld(C, LDA), NRA, NCB, NCA, [&](int i, int k) { return A(i, k); }, [&](int k, int j) { return B(k, j); });
}

void VECMULT(MatRef<const double> A, int NR, int NC, int LD, VecRef<const double> B, VecRef<double> C) {
    A = with_ld(A, LD);
    for (int i = 1; i <= NR; ++i) {
        double s = 0.0;
        for (int j = 1; j <= NC; ++j) s = A(i, j) * B(j) + s;
        C(i) = s;
    }
}

void DIAGMULT(VecRef<const double> A, int N, int LDC, MatRef<const double> B, int NC, int LDB, MatRef<double> C) {
    B = with_ld(B, LDB);
    C = with_ld(C, LDC);
    // Scales row i directly, without forming the diagonal matrix: A(2) = 3.0 triples row 2.
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= NC; ++j) C(i, j) = B(i, j) * A(i);
}

void TRANMULT(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NCB, int LDB,
              MatRef<double> C, int LDC) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    // The inner index runs down the rows of both operands: a 2 x 3 A and a 2 x 4 B give a 3 x 4 C.
    product<RealSum>(
        with_ld(C, LDC), NCA, NCB, NRA, [&](int i, int k) { return A(k, i); }, [&](int k, int j) { return B(k, j); });
}

void TRANMULT2(MatRef<const double> A, int NRA, int NCA, int LDA, MatRef<const double> B, int NRB, int LDB,
               MatRef<double> C, int LDC) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    // B(j, k) walks along row j of B, so NRB sets the columns of C.
    product<RealSum>(
        with_ld(C, LDC), NRA, NRB, NCA, [&](int i, int k) { return A(i, k); }, [&](int k, int j) { return B(j, k); });
}

void INTTRANMULT2(MatRef<const int> A, int NRA, int NCA, int LDA, MatRef<const int> B, int NRB, int LDB,
                  MatRef<int> C, int LDC) {
    A = with_ld(A, LDA);
    B = with_ld(B, LDB);
    // Wraps as INTMATMULT does: a single term 65536 * 65536 leaves 0.
    product<WrapSum>(
        with_ld(C, LDC), NRA, NRB, NCA, [&](int i, int k) { return A(i, k); }, [&](int k, int j) { return B(j, k); });
}

}  // namespace quor
