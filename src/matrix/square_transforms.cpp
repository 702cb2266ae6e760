#include "matrix/square_transforms.h"

#include <algorithm>
#include <cstdint>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/views.h"

namespace quor {

namespace {

// The largest order up to N whose square the view holds.
template <class T>
int order_within(MatRef<T> A, int N) {
    return std::clamp(N, 0, std::min(A.ld(), A.ncd()));
}

// A(1..n, 1..n) = B after make(B) has filled the work copy B from A.
template <class T, class Make>
void through_copy(Io& io, MatRef<T> A, int LD, int N, Make make) {
    A = with_ld(A, LD);
    const int n = order_within(A, N);
    Mat<T> B;
    bool own = false;
    int st = B.allocate(n, n);
    if (st != ALLOC_OK) return ALLERR(io, st, own, "matrix op.");
    make(MatRef<const T>(A), B.ref(), n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) A(i, j) = B(i, j);
    st = B.release();
    if (st != ALLOC_OK) ALLERR(io, st, own, "matrix op.");
}

template <class T>
void complement(Io& io, MatRef<T> A, int LD, int N) {
    through_copy(io, A, LD, N, [](MatRef<const T> a, MatRef<T> b, int n) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) b(i, j) = a(i, j) == T(0) ? T(1) : T(0);
    });
}

// The pairs i < j of a square matrix in their order; tie(a_ij, a_ji) gives
// the value both take. With USEMISS a pair holding MISS keeps it in both.
template <class T, class Tie>
void symmetrise(Io& io, MatRef<T> A, int NR, int NC, int LD, T MISS, bool USEMISS, bool& IERR, Tie tie) {
    if (NR != NC) return ERRMESS(io, 212, IERR);
    A = with_ld(A, LD);
    const int n = order_within(A, NR);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            T v = (USEMISS && (A(i, j) == MISS || A(j, i) == MISS)) ? MISS : tie(A(i, j), A(j, i));
            A(i, j) = v;
            A(j, i) = v;
        }
}

}  // namespace

void mirror_down(MatRef<double> X, int n) {
    n = order_within(X, n);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) X(j, i) = X(i, j);
}

void FLIPDOWN(MatRef<double> X, int N) { mirror_down(with_ld(X, N), N); }

void FLIPUP(MatRef<double> X, int N) {
    X = with_ld(X, N);
    const int n = order_within(X, N);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) X(i, j) = X(j, i);
}

void SQUARECOMP(Io& io, MatRef<double> A, int LD, int N) { complement(io, A, LD, N); }

void INTSQUARECOMP(Io& io, MatRef<int> A, int LD, int N) { complement(io, A, LD, N); }

void SQUAREPOSE(Io& io, MatRef<double> A, int LD, int N) {
    through_copy(io, A, LD, N, [](MatRef<const double> a, MatRef<double> b, int n) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) b(j, i) = a(i, j);
    });
}

void RMATSYM(Io& io, MatRef<double> A, int NR, int NC, int LD, double MISS, bool USEMISS, bool& IERR) {
    symmetrise(io, A, NR, NC, LD, MISS, USEMISS, IERR, [](double aij, double aji) {
        const double p = aij * aji;
        return p != 0.0 ? 1.0 : 0.0;  // a product that is not a number is not 0.0
    });
}

void INTMATSYM(Io& io, MatRef<int> A, int NR, int NC, int LD, int MISS, bool USEMISS, bool& IERR) {
    symmetrise(io, A, NR, NC, LD, MISS, USEMISS, IERR, [](int aij, int aji) {
        // Formed in 64 bits so that no product of 32-bit entries overflows.
        const std::int64_t q = (1 - static_cast<std::int64_t>(aji)) * aij;
        return q != 0 ? 1 : 0;
    });
}

void RMATZ(Io& io, MatRef<double> A, int NR, int NC, int LD, bool& IERR) {
    if (NR != NC) return ERRMESS(io, 212, IERR);
    A = with_ld(A, LD);
    const int n = order_within(A, NR);
    for (int i = 1; i <= n; ++i) A(i, i) = 0.0;
}

}  // namespace quor
