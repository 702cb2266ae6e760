// The witness of a fit's step and the decision on the directions of
// recession.
#include "platform/finite_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include <boost/multiprecision/cpp_int.hpp>

namespace quor {

namespace {

// A row at an end keeps its side when its residual keeps at least this share
// of the working residual it had: near the estimates of an ordinary unit the
// share is close to 1, while along a direction of recession the step takes
// the rows it separates to a residual of 0.
constexpr double kKeptShare = 0.01;
// A row at an end whose weight falls below this share of the largest is too
// light for its residual's sign to be trusted.
constexpr double kWeightShare = 1.0e-9;
// The normal equations of a step hold to rounding when each column's sum is
// below this share of the sum of its terms' magnitudes.
constexpr double kBalance = 1.0e-7;

// Pivots and reduced costs below these (the columns scaled to a largest
// magnitude in [0.5, 1)) count as 0 in the floating-point programme.
constexpr double kPivotTolerance = 1.0e-11;
constexpr double kCostTolerance = 1.0e-11;
// Sum of the artificial variables, relative to the sum of the right-hand
// sides, above which the floating-point programme takes the weights for
// impossible: the claim that the check of its basis then proves or not.
constexpr double kInfeasible = 1.0e-9;
// Pivots that do not lower the sum before the choice of the entering column
// turns to the smallest index (which cannot cycle).
constexpr int kStallPivots = 50;
// The integer simplex method stops without a decision after this many pivots
// for each row and this many more; from the floating-point basis it takes a
// few, from the artificial one about 1.5 to 6 a row (up to 140 for a unit of
// 6000 cases and 25 columns, where a pivot costs about a millisecond).
constexpr int kExactPivotsPerRow = 50;
constexpr int kExactPivots = 200;

enum class Decision { finite, separated, open };

// ---- the programme ----------------------------------------------------------

// E with X = f 2^E, 0.5 <= f < 1, for a finite X > 0 (as frexp gives it).
inline int binary_exponent(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0) {
        int e = 0;
        std::frexp(x, &e);
        return e;
    }
    return biased - 1022;
}

// 2^N for -1000 < N < 1000.
inline double power_of_two(int n) {
    const std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The equations in the weights w = 1 + v, v >= 0, one row for each column j of
// the design that is not all 0: sum_k A(i,k) v_k + z_i = b_i with
// A(i,k) = s_i a_k(j) 2^-E_i and b_i = -sum_k A(i,k), where 2^E_i is the power
// of two that takes the column's largest magnitude into [0.5, 1), so that A
// holds the rows' values exactly, and s_i = +-1 makes b_i >= 0 as rounded.
// z_i is the artificial variable of row i; the weights exist exactly when
// phase one can bring sum z to 0.
struct Programme {
    int K = 0, m = 0, p = 0;
    const double* a = nullptr;  // the signed rows, p values each
    std::vector<int> column;    // the design column of row i
    std::vector<int> E;
    std::vector<double> A;  // m x K
    std::vector<double> b;  // as rounded
    bool exact_scaling = true;

    double design(int k, int j) const { return a[static_cast<std::size_t>(k) * p + j]; }
    double at(int i, int k) const { return A[static_cast<std::size_t>(i) * K + k]; }

    void set(const double* rows, int K_, int p_) {
        K = K_;
        p = p_;
        a = rows;
        column.clear();
        E.clear();
        exact_scaling = true;
        for (int j = 0; j < p; ++j) {
            double largest = 0.0;
            for (int k = 0; k < K; ++k) largest = std::max(largest, std::fabs(design(k, j)));
            if (!(largest > 0.0)) continue;
            column.push_back(j);
            E.push_back(binary_exponent(largest));
        }
        m = static_cast<int>(column.size());
        A.resize(static_cast<std::size_t>(m) * K);
        b.resize(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            const int j = column[static_cast<std::size_t>(i)], e = E[static_cast<std::size_t>(i)];
            double* row = &A[static_cast<std::size_t>(i) * K];
            // A power of two scales exactly, unless a value falls below the
            // normal range; exponents this far out take ldexp.
            const bool ordinary = e > -1000 && e < 1000;
            const double scale = ordinary ? power_of_two(-e) : 0.0;
            double sum = 0.0, smallest = 1.0;
            for (int k = 0; k < K; ++k) {
                const double v = design(k, j), x = ordinary ? v * scale : std::ldexp(v, -e);
                row[k] = x;
                sum -= x;
                if (v != 0.0) smallest = std::min(smallest, std::fabs(x));
            }
            if (!(smallest >= 0x1p-1022)) exact_scaling = false;
            if (sum < 0.0) {
                for (int k = 0; k < K; ++k) row[k] = -row[k];
                sum = -sum;
            }
            b[static_cast<std::size_t>(i)] = sum;
        }
    }

    // Whether signed rows k and l are equal or opposite.
    bool same_line(int k, int l) const {
        bool equal = true, opposite = true;
        for (int j = 0; j < p && (equal || opposite); ++j) {
            equal = equal && design(k, j) == design(l, j);
            opposite = opposite && design(k, j) == -design(l, j);
        }
        return equal || opposite;
    }
};

// ---- phase one in floating point --------------------------------------------

// The tableau of M equations in N variables (the K weights, then the M
// artificial ones), right-hand sides in column N, the costs in row M.
struct Tableau {
    int m = 0, n = 0;
    std::vector<double> t;
    std::vector<int> basis;

    double& at(int i, int j) { return t[static_cast<std::size_t>(i) * (n + 1) + j]; }

    void set(const Programme& P) {
        m = P.m;
        n = P.K + P.m;
        t.assign(static_cast<std::size_t>(m + 1) * (n + 1), 0.0);
        basis.resize(static_cast<std::size_t>(m));
        double total = 0.0;
        for (int i = 0; i < m; ++i) {
            for (int k = 0; k < P.K; ++k) at(i, k) = P.at(i, k);
            at(i, P.K + i) = 1.0;
            at(i, n) = P.b[static_cast<std::size_t>(i)];
            basis[static_cast<std::size_t>(i)] = P.K + i;
            total += P.b[static_cast<std::size_t>(i)];
        }
        for (int j = 0; j < P.K; ++j) {
            double c = 0.0;
            for (int i = 0; i < m; ++i) c -= at(i, j);
            at(m, j) = c;
        }
        at(m, n) = -total;
    }

    int entering(bool smallest_index) {
        int best = -1;
        for (int j = 0; j < n; ++j) {
            const double c = at(m, j);
            if (!(c < -kCostTolerance)) continue;
            if (smallest_index) return j;
            if (best < 0 || c < at(m, best)) best = j;
        }
        return best;
    }

    // The row that leaves for column E; ties go to the smallest basic index.
    int leaving(int e) {
        int row = -1;
        double ratio = 0.0;
        for (int i = 0; i < m; ++i) {
            const double p = at(i, e);
            if (!(p > kPivotTolerance)) continue;
            const double r = at(i, n) / p;
            if (row < 0 || r < ratio || (r == ratio && basis[i] < basis[row])) {
                row = i;
                ratio = r;
            }
        }
        return row;
    }

    void pivot(int r, int e) {
        const double p = at(r, e);
        for (int j = 0; j <= n; ++j) at(r, j) /= p;
        at(r, e) = 1.0;
        for (int i = 0; i <= m; ++i) {
            if (i == r) continue;
            const double f = at(i, e);
            if (f == 0.0) continue;
            for (int j = 0; j <= n; ++j) at(i, j) -= f * at(r, j);
            at(i, e) = 0.0;
        }
        basis[r] = e;
    }

    // Minimises the sum of the artificial variables; false when the pivot
    // limit was reached first.
    bool solve() {
        const int limit = 20 * (m + n) + 100;
        int stalled = 0;
        double sum = -at(m, n);
        for (int k = 0; k < limit; ++k) {
            const int e = entering(stalled >= kStallPivots);
            if (e < 0) return true;
            const int r = leaving(e);
            if (r < 0) return true;  // cannot happen: the sum is bounded below by 0
            pivot(r, e);
            const double now = -at(m, n);
            stalled = now < sum ? 0 : stalled + 1;
            sum = std::min(sum, now);
        }
        return false;
    }

    double sum() { return -at(m, n); }

    // Once the sum is (about) 0, each artificial variable still basic gives
    // its place to a weight with a coefficient in its row, so that the basis
    // holds artificial variables only in rows that repeat others.
    void drive_out_artificials(int K) {
        for (int r = 0; r < m; ++r) {
            if (basis[static_cast<std::size_t>(r)] < K) continue;
            int best = -1;
            for (int j = 0; j < K; ++j)
                if (std::fabs(at(r, j)) > kPivotTolerance && (best < 0 || std::fabs(at(r, j)) > std::fabs(at(r, best))))
                    best = j;
            if (best >= 0) pivot(r, best);
        }
    }
};

// ---- numbers for the check ---------------------------------------------------

constexpr int kUnknown = 2;  // a sign the arithmetic cannot settle

// A value computed in floating point together with a bound on its distance
// from the exact value of the same expression: |exact - v| <= e. A sum adds
// its own rounding error exactly (two-sum), a product the bound u |product|
// (u = 2^-53) unless its factors' significant bits fit in one double, so that
// a value computed without rounding, as from short binary fractions, keeps
// e = 0 and its sign, 0 included, is exact.
struct Bounded {
    constexpr Bounded(double value = 0.0, double error = 0.0) : v(value), e(error) {}
    double v, e;
};
constexpr double kUnit = 0x1p-53;
// Covers the rounding of the bound's own arithmetic (a few operations).
constexpr double kGrow = 1.0 + 0x1p-48;
// Below this a product or quotient may have lost bits to underflow, where its
// rounding error is at most the smallest subnormal.
constexpr double kTiny = 0x1p-1020;
constexpr double kSubnormal = 0x1p-1074;

// The bits from the leading one to the last one of a normal double's
// significand (53 for a subnormal, which is not told apart here).
inline int significant_bits(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    if ((bits & 0x7ff0000000000000ull) == 0) return 53;
    return 53 - __builtin_ctzll((bits & 0x000fffffffffffffull) | 0x0010000000000000ull);
}

inline Bounded operator+(Bounded x, Bounded y) {
    const double s = x.v + y.v;
    const double z = s - x.v;
    const double err = (x.v - (s - z)) + (y.v - z);
    const double e = x.e + y.e + std::fabs(err);
    return {s, e == 0.0 ? 0.0 : e * kGrow};
}
inline Bounded operator-(Bounded x) { return {-x.v, x.e}; }
inline Bounded operator-(Bounded x, Bounded y) { return x + (-y); }
inline Bounded operator*(Bounded x, Bounded y) {
    const double q = x.v * y.v;
    double e = std::fabs(x.v) * y.e + std::fabs(y.v) * x.e + x.e * y.e;
    if (x.v != 0.0 && y.v != 0.0) {
        if (significant_bits(x.v) + significant_bits(y.v) > 53) e += kUnit * std::fabs(q);
        if (std::fabs(q) < kTiny) e += kSubnormal;
    }
    return {q, e * kGrow};
}

inline int sign_of(const Bounded& x) {
    if (!(std::fabs(x.v) <= 0x1p1000 && x.e <= 0x1p1000)) return kUnknown;  // not finite, or near overflow
    if (x.v > x.e) return 1;
    if (-x.v > x.e) return -1;
    return x.e == 0.0 && x.v == 0.0 ? 0 : kUnknown;
}

// The exact quotient of exact values, as Bareiss' elimination needs it: here
// X over a divisor Y of settled sign.
inline Bounded exact_quotient(Bounded x, Bounded y) {
    const double q = x.v / y.v;
    const double lower = (std::fabs(y.v) - y.e) * (1.0 - 0x1p-48);
    double e = (x.e + std::fabs(q) * y.e) / lower + kUnit * std::fabs(q);
    if (std::fabs(q) < kTiny && x.v != 0.0) e += kSubnormal;
    return {q, e * kGrow};
}

// A value computed in plain floating point with the same expression's value
// on the magnitudes of its leaves (M) and its depth in operations (D): the
// rounding error is below (1 + u)^D - 1 times the exact magnitude, here
// bounded by 2 (D + 1) u M, and an underflow adds at most 2^-1074 for each of
// far fewer than 2^74 operations. The cheapest test; it never settles a sign
// of 0.
struct Filtered {
    constexpr Filtered(double value = 0.0) : v(value), m(value < 0.0 ? -value : value), d(0) {}
    constexpr Filtered(double value, double magnitude, int depth) : v(value), m(magnitude), d(depth) {}
    double v, m;
    int d;
};
inline Filtered operator+(Filtered x, Filtered y) { return {x.v + y.v, x.m + y.m, std::max(x.d, y.d) + 1}; }
inline Filtered operator-(Filtered x) { return {-x.v, x.m, x.d}; }
inline Filtered operator-(Filtered x, Filtered y) { return {x.v - y.v, x.m + y.m, std::max(x.d, y.d) + 1}; }
inline Filtered operator*(Filtered x, Filtered y) { return {x.v * y.v, x.m * y.m, std::max(x.d, y.d) + 1}; }

inline int sign_of(const Filtered& x) {
    if (!(x.m <= 0x1p1000)) return kUnknown;  // not finite, or near overflow
    const double bound = 2.0 * (x.d + 1) * kUnit * x.m * kGrow + 0x1p-1000;
    if (x.v > bound) return 1;
    if (-x.v > bound) return -1;
    return kUnknown;
}

using Exact = boost::multiprecision::cpp_int;

int sign_of(const Exact& x) { return x.sign(); }
Exact exact_quotient(const Exact& x, const Exact& y) { return x / y; }

// The pivot of column K at or below row K in Bareiss' elimination: the largest
// settled value in floating point, the first nonzero one exactly.
int pivot_row(const std::vector<Bounded>& W, int M, int width, int k) {
    int best = -1;
    for (int i = k; i < M; ++i) {
        const Bounded& x = W[static_cast<std::size_t>(i) * width + k];
        const int s = sign_of(x);
        if ((s == 1 || s == -1) && (best < 0 || std::fabs(x.v) > std::fabs(W[static_cast<std::size_t>(best) * width + k].v)))
            best = i;
    }
    return best;
}
int pivot_row(const std::vector<Exact>& W, int M, int width, int k) {
    for (int i = k; i < M; ++i)
        if (W[static_cast<std::size_t>(i) * width + k] != 0) return i;
    return -1;
}

// Room for the check's matrices, kept from one call to the next.
template <class T>
struct Scratch {
    std::vector<T> B, adj, W, X, Y, rhs;
    std::vector<char> art_row;
    std::vector<int> real, free;
};

// D and adj = D B^-1 for the M x M matrix B (row-major), with D = +-det B:
// by cofactors up to M = 3, beyond by Bareiss' fraction-free Gauss-Jordan
// elimination of [B | I], whose entries stay minors of B. False when B is
// singular or the arithmetic cannot settle a pivot.
template <class T>
bool adjugate(Scratch<T>& s, int M, T& D) {
    const std::vector<T>& B = s.B;
    std::vector<T>& adj = s.adj;
    adj.assign(static_cast<std::size_t>(M) * M, T(0));
    auto b = [&](int i, int j) -> const T& { return B[static_cast<std::size_t>(i) * M + j]; };
    auto r = [&](int i, int j) -> T& { return adj[static_cast<std::size_t>(i) * M + j]; };
    if (M == 1) {
        r(0, 0) = T(1);
        D = b(0, 0);
    } else if (M == 2) {
        r(0, 0) = b(1, 1);
        r(0, 1) = -b(0, 1);
        r(1, 0) = -b(1, 0);
        r(1, 1) = b(0, 0);
        D = b(0, 0) * b(1, 1) - b(0, 1) * b(1, 0);
    } else if (M == 3) {
        r(0, 0) = b(1, 1) * b(2, 2) - b(1, 2) * b(2, 1);
        r(0, 1) = b(0, 2) * b(2, 1) - b(0, 1) * b(2, 2);
        r(0, 2) = b(0, 1) * b(1, 2) - b(0, 2) * b(1, 1);
        r(1, 0) = b(1, 2) * b(2, 0) - b(1, 0) * b(2, 2);
        r(1, 1) = b(0, 0) * b(2, 2) - b(0, 2) * b(2, 0);
        r(1, 2) = b(0, 2) * b(1, 0) - b(0, 0) * b(1, 2);
        r(2, 0) = b(1, 0) * b(2, 1) - b(1, 1) * b(2, 0);
        r(2, 1) = b(0, 1) * b(2, 0) - b(0, 0) * b(2, 1);
        r(2, 2) = b(0, 0) * b(1, 1) - b(0, 1) * b(1, 0);
        D = b(0, 0) * r(0, 0) + b(0, 1) * r(1, 0) + b(0, 2) * r(2, 0);
    } else if constexpr (std::is_same_v<T, Filtered>) {
        return false;  // left to the arithmetic that divides
    } else {
        const int width = 2 * M;
        std::vector<T>& W = s.W;
        W.assign(static_cast<std::size_t>(M) * width, T(0));
        auto w = [&](int i, int j) -> T& { return W[static_cast<std::size_t>(i) * width + j]; };
        for (int i = 0; i < M; ++i) {
            for (int j = 0; j < M; ++j) w(i, j) = b(i, j);
            w(i, M + i) = T(1);
        }
        T previous(1);
        for (int k = 0; k < M; ++k) {
            const int p = pivot_row(W, M, width, k);
            if (p < 0) return false;
            if (p != k)
                for (int j = 0; j < width; ++j) std::swap(w(p, j), w(k, j));
            for (int i = 0; i < M; ++i) {
                if (i == k) continue;
                for (int j = 0; j < width; ++j)
                    if (j != k) w(i, j) = exact_quotient(w(k, k) * w(i, j) - w(i, k) * w(k, j), previous);
                w(i, k) = T(0);
            }
            previous = w(k, k);
        }
        D = previous;
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < M; ++j) r(i, j) = w(i, M + j);
    }
    const int sign = sign_of(D);
    return sign == 1 || sign == -1;
}

// The programme's numbers in floating point, A exact, b summed, for the
// check in bounded and in filtered arithmetic (T, below); w_i, the cost of an
// artificial variable over its column's entry, is 1.
template <class T>
struct FloatNumbers {
    using Value = T;
    const Programme& P;
    std::vector<T>& rhs;
    T at(int i, int k) const { return T(P.at(i, k)); }
    T w(int) const { return T(1.0); }
    const T& b(int i) const { return rhs[static_cast<std::size_t>(i)]; }

    // b_i = -sum_k A(i,k), summed in the arithmetic of T.
    FloatNumbers(const Programme& p, std::vector<T>& room) : P(p), rhs(room) {
        rhs.assign(static_cast<std::size_t>(P.m), T(0.0));
        for (int i = 0; i < P.m; ++i) {
            T& sum = rhs[static_cast<std::size_t>(i)];
            for (int k = 0; k < P.K; ++k) sum = sum - T(P.at(i, k));
        }
    }
};

// The programme in integers: row i multiplied by the power of two 2^g_i that
// makes every value of its design column an integer (the values are binary
// fractions), so that it is exactly the floating-point row times 2^g_i and
// the artificial column's 1 becomes 2^g_i. A dual of the floating-point rows
// is one of these times 2^g_i, taken here times 2^-G, G the largest g_i, to
// stay in integers: the cost 1 of an artificial variable becomes 2^(G - g_i).
struct ExactNumbers {
    using Value = Exact;
    int K = 0, m = 0;
    std::vector<Exact> A, cs, ws, bs;
    std::vector<int> g;
    const Exact& at(int i, int k) const { return A[static_cast<std::size_t>(i) * K + k]; }
    const Exact& c(int i) const { return cs[static_cast<std::size_t>(i)]; }
    const Exact& w(int i) const { return ws[static_cast<std::size_t>(i)]; }
    const Exact& b(int i) const { return bs[static_cast<std::size_t>(i)]; }

    explicit ExactNumbers(const Programme& P) : K(P.K), m(P.m) {
        A.resize(static_cast<std::size_t>(m) * K);
        cs.resize(static_cast<std::size_t>(m));
        bs.resize(static_cast<std::size_t>(m));
        g.resize(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            const int j = P.column[static_cast<std::size_t>(i)];
            // Each nonzero value is M 2^(e - 53) with M an integer of 53 bits;
            // t is the smallest exponent of a value's lowest bit.
            int t = 0;
            bool first = true;
            for (int k = 0; k < K; ++k) {
                const double x = P.design(k, j);
                if (x == 0.0) continue;
                int e = 0;
                const auto M = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &e), 53));
                const int low = e - 53 + __builtin_ctzll(M);
                t = first ? low : std::min(t, low);
                first = false;
            }
            // The floating-point row's sign against the design's.
            double sign = 1.0;
            for (int k = 0; k < K; ++k)
                if (P.design(k, j) != 0.0) {
                    sign = (P.at(i, k) < 0.0) == (P.design(k, j) < 0.0) ? 1.0 : -1.0;
                    break;
                }
            Exact sum = 0;
            for (int k = 0; k < K; ++k) {
                const double x = sign * P.design(k, j);
                Exact& v = A[static_cast<std::size_t>(i) * K + k];
                if (x != 0.0) {
                    int e = 0;
                    const auto M = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &e), 53));
                    const int zeros = __builtin_ctzll(M);
                    v = M >> zeros;
                    v <<= e - 53 + zeros - t;
                    if (x < 0.0) v = -v;
                }
                sum -= v;
            }
            bs[static_cast<std::size_t>(i)] = sum;
            g[static_cast<std::size_t>(i)] = P.E[static_cast<std::size_t>(i)] - t;
        }
        const int G = m > 0 ? *std::max_element(g.begin(), g.end()) : 0;
        ws.resize(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            cs[static_cast<std::size_t>(i)] = 1;
            cs[static_cast<std::size_t>(i)] <<= g[static_cast<std::size_t>(i)];
            ws[static_cast<std::size_t>(i)] = 1;
            ws[static_cast<std::size_t>(i)] <<= G - g[static_cast<std::size_t>(i)];
        }
    }
};

// What basis BASIS of the programme proves, in the arithmetic of NUMBERS:
//   finite     the basic solution has every artificial variable exactly 0 and
//              every basic weight w = 1 + v > 0, the others being 1;
//   separated  the basis' dual y (costs 1 on the artificial variables) has
//              y'A_k <= 0 for every weight's column and y'b > 0, so that d =
//              -y, taken back to the design's coordinates, has a_k'd >= 0 for
//              every row and sum_k a_k'd = y'b > 0.
// Only the decision CLAIMED is tried; open when it is not proved. With F the
// rows whose artificial variable is not basic and R the basic weights (as
// many), both come from one square system: A(F,R) x_R = b_F for the basic
// solution, A(F,R)' y_F = -A(G,R)' y_G for the dual, G the other rows, where
// y_i is 1 (the cost of an artificial variable over its column's entry).
template <class Numbers, class T = typename Numbers::Value>
Decision check_basis(const Programme& P, const Numbers& N, const std::vector<int>& basis, bool claimed_separated,
                     Scratch<T>& s) {
    const int m = P.m, K = P.K;
    s.art_row.resize(static_cast<std::size_t>(m));
    std::fill(s.art_row.begin(), s.art_row.end(), 0);
    s.real.clear();
    s.free.clear();
    for (int q : basis)
        if (q < K)
            s.real.push_back(q);
        else
            s.art_row[static_cast<std::size_t>(q - K)] = 1;
    for (int i = 0; i < m; ++i)
        if (!s.art_row[static_cast<std::size_t>(i)]) s.free.push_back(i);
    const int f = static_cast<int>(s.real.size());
    if (static_cast<int>(s.free.size()) != f) return Decision::open;
    auto R = [&](int r) { return s.real[static_cast<std::size_t>(r)]; };
    auto F = [&](int c) { return s.free[static_cast<std::size_t>(c)]; };
    // The square matrix (transposed for the dual), its D = +-det > 0 and adj
    // = D M^-1.
    s.B.resize(static_cast<std::size_t>(f) * f);
    for (int r = 0; r < f; ++r)
        for (int c = 0; c < f; ++c)
            s.B[claimed_separated ? static_cast<std::size_t>(r) * f + c : static_cast<std::size_t>(c) * f + r] = N.at(F(c), R(r));
    T D(1);
    if (f > 0 && !adjugate(s, f, D)) return Decision::open;
    if (sign_of(D) < 0) {
        D = -D;
        for (T& x : s.adj) x = -x;
    }
    auto adj = [&](int r, int c) -> const T& { return s.adj[static_cast<std::size_t>(r) * f + c]; };
    if (!claimed_separated) {
        // X = D x_R: each basic weight 1 + x > 0, each artificial variable
        // D z_i = D b_i - A(i,R) X exactly 0.
        s.X.resize(static_cast<std::size_t>(f));
        for (int r = 0; r < f; ++r) {
            T& X = s.X[static_cast<std::size_t>(r)];
            X = T(0);
            for (int c = 0; c < f; ++c) X = X + adj(r, c) * N.b(F(c));
            if (sign_of(T(X + D)) != 1) return Decision::open;
        }
        for (int i = 0; i < m; ++i) {
            if (!s.art_row[static_cast<std::size_t>(i)]) continue;
            T z = D * N.b(i);
            for (int r = 0; r < f; ++r) z = z - N.at(i, R(r)) * s.X[static_cast<std::size_t>(r)];
            if (sign_of(z) != 0) return Decision::open;
        }
        return Decision::finite;
    }
    // Y = D y: Y_G = D w_i, Y_F = adj g with g_r = -sum over G of A(i,R(r)) w_i.
    s.Y.resize(static_cast<std::size_t>(m));
    s.X.resize(static_cast<std::size_t>(f));
    for (int r = 0; r < f; ++r) {
        T& g = s.X[static_cast<std::size_t>(r)];
        g = T(0);
        for (int i = 0; i < m; ++i)
            if (s.art_row[static_cast<std::size_t>(i)]) g = g - N.at(i, R(r)) * N.w(i);
    }
    for (int i = 0; i < m; ++i) s.Y[static_cast<std::size_t>(i)] = s.art_row[static_cast<std::size_t>(i)] ? T(D * N.w(i)) : T(0);
    for (int c = 0; c < f; ++c) {
        T& y = s.Y[static_cast<std::size_t>(F(c))];
        for (int r = 0; r < f; ++r) y = y + adj(c, r) * s.X[static_cast<std::size_t>(r)];
    }
    T objective(0);
    for (int i = 0; i < m; ++i) objective = objective + s.Y[static_cast<std::size_t>(i)] * N.b(i);
    if (sign_of(objective) != 1) return Decision::open;
    for (int k = 0; k < K; ++k) {
        // A basic weight's column gives 0 by construction, and so does a row
        // equal or opposite to a basic one.
        if (std::find(s.real.begin(), s.real.end(), k) != s.real.end()) continue;
        T sum(0);
        for (int i = 0; i < m; ++i) sum = sum + s.Y[static_cast<std::size_t>(i)] * N.at(i, k);
        const int sign = sign_of(sum);
        if (sign == -1 || sign == 0) continue;
        bool zero = false;
        for (int r = 0; r < f && !zero; ++r) zero = P.same_line(k, R(r));
        if (!zero) return Decision::open;
    }
    return Decision::separated;
}

// ---- phase one in integers ----------------------------------------------------

constexpr double kPositive = std::numeric_limits<double>::infinity();

// A / B times 2^SHIFT as a double, within a relative 2^-51 (each taken to its
// leading 63 bits and rounded, then one division) unless it falls outside
// the normal range, for B != 0.
double approximate_ratio(const Exact& a, const Exact& b, int shift) {
    if (a == 0) return 0.0;
    const Exact ma = abs(a), mb = abs(b);
    const int ka = std::max(0, static_cast<int>(msb(ma)) - 62), kb = std::max(0, static_cast<int>(msb(mb)) - 62);
    const double x = static_cast<double>(static_cast<std::uint64_t>(ma >> ka)) /
                     static_cast<double>(static_cast<std::uint64_t>(mb >> kb));
    const double r = std::ldexp(x, ka - kb + shift);
    return (a < 0) != (b < 0) ? -r : r;
}

// The simplex method on the integer programme, each row's sign turned so
// that its exact right-hand side is >= 0. The basis matrix B is kept as D =
// |det B| > 0 and adj = D B^-1, and the basic solution as X = D x_B, all
// integers, each pivot updating them without fractions (with the entering
// column's alpha = adj A_q and leaving row r: adj'_i = (alpha_r adj_i -
// alpha_i adj_r) / D for i != r, row r kept, D' = alpha_r). The entering
// column is the one of the lowest reduced cost in floating point whose exact
// reduced cost is negative, or the lowest exact one when none is; through a
// run of more than kStallPivots degenerate pivots it is the first with a
// negative exact reduced cost (Bland's rule), so that the method cannot
// cycle.
class ExactPhaseOne {
public:
    ExactPhaseOne(const Programme& P, ExactNumbers N)
        : N_(std::move(N)), m_(N_.m), K_(N_.K), screen_(P.exact_scaling) {
        af_.resize(static_cast<std::size_t>(m_) * K_);
        for (int i = 0; i < m_; ++i) {
            const bool turn = N_.bs[static_cast<std::size_t>(i)] < 0;
            if (turn) N_.bs[static_cast<std::size_t>(i)] = -N_.bs[static_cast<std::size_t>(i)];
            for (int k = 0; k < K_; ++k) {
                const std::size_t q = static_cast<std::size_t>(i) * K_ + k;
                if (turn) N_.A[q] = -N_.A[q];
                af_[q] = turn ? -P.at(i, k) : P.at(i, k);
            }
        }
    }

    // From basis START where it is feasible here, else from the artificial
    // one; open after PIVOT_LIMIT pivots.
    Decision run(const std::vector<int>& start, int pivot_limit) {
        if (!set_basis(start)) {
            std::vector<int> artificial(static_cast<std::size_t>(m_));
            for (int i = 0; i < m_; ++i) artificial[static_cast<std::size_t>(i)] = K_ + i;
            if (!set_basis(artificial)) return Decision::open;
        }
        int stalled = 0;
        std::vector<Exact> alpha(static_cast<std::size_t>(m_));
        for (pivots_ = 0; pivots_ <= pivot_limit; ++pivots_) {
            const int q = entering(stalled >= kStallPivots);
            if (q < 0) {
                Exact objective = 0;
                for (int r = 0; r < m_; ++r)
                    if (basis_[static_cast<std::size_t>(r)] >= K_) objective += X_[static_cast<std::size_t>(r)];
                return objective > 0 ? Decision::separated : Decision::finite;
            }
            for (int i = 0; i < m_; ++i) alpha[static_cast<std::size_t>(i)] = row_times_column(i, q);
            const int r = leaving(alpha);
            if (r < 0) return Decision::open;  // cannot happen: the sum is bounded below by 0
            stalled = X_[static_cast<std::size_t>(r)] == 0 ? stalled + 1 : 0;
            pivot(r, q, alpha);
        }
        return Decision::open;
    }

    int pivots() const { return pivots_; }

private:
    Exact column_entry(int i, int q) const {
        if (q < K_) return N_.at(i, q);
        return q - K_ == i ? N_.c(i) : Exact(0);
    }
    Exact& adj(int i, int j) { return s_.adj[static_cast<std::size_t>(i) * m_ + j]; }
    Exact row_times_column(int i, int q) {
        if (q >= K_) return adj(i, q - K_) * N_.c(q - K_);
        Exact sum = 0;
        for (int j = 0; j < m_; ++j) sum += adj(i, j) * N_.at(j, q);
        return sum;
    }

    bool set_basis(const std::vector<int>& basis) {
        if (static_cast<int>(basis.size()) != m_) return false;
        s_.B.assign(static_cast<std::size_t>(m_) * m_, Exact(0));
        for (int r = 0; r < m_; ++r)
            for (int i = 0; i < m_; ++i)
                s_.B[static_cast<std::size_t>(i) * m_ + r] = column_entry(i, basis[static_cast<std::size_t>(r)]);
        if (!adjugate(s_, m_, D_)) return false;
        if (D_ < 0) {
            D_ = -D_;
            for (Exact& x : s_.adj) x = -x;
        }
        X_.assign(static_cast<std::size_t>(m_), Exact(0));
        for (int r = 0; r < m_; ++r) {
            for (int i = 0; i < m_; ++i) X_[static_cast<std::size_t>(r)] += adj(r, i) * N_.b(i);
            if (X_[static_cast<std::size_t>(r)] < 0) return false;
        }
        basis_ = basis;
        in_basis_.assign(static_cast<std::size_t>(K_ + m_), 0);
        for (int q : basis_) in_basis_[static_cast<std::size_t>(q)] = 1;
        return true;
    }

    // D times the reduced cost of column Q: D c_q - Y'A_q.
    Exact reduced_cost(int q) const {
        Exact cost = 0;
        if (q < K_) {
            for (int i = 0; i < m_; ++i) cost -= Y_[static_cast<std::size_t>(i)] * N_.at(i, q);
        } else {
            cost = D_ - Y_[static_cast<std::size_t>(q - K_)] * N_.c(q - K_);
        }
        return cost;
    }

    // The entering column, or -1 when every reduced cost is >= 0. The
    // reduced costs are first had in floating point, from y_i 2^g_i (within
    // a relative 2^-51) and the floating-point rows: where those hold the
    // values exactly, one above 2 (M + 3) u times the sum of its terms'
    // magnitudes is positive for certain, and only the others are worked out
    // exactly.
    int entering(bool smallest_index) {
        Y_.assign(static_cast<std::size_t>(m_), Exact(0));
        for (int r = 0; r < m_; ++r)
            if (basis_[static_cast<std::size_t>(r)] >= K_)
                for (int i = 0; i < m_; ++i) Y_[static_cast<std::size_t>(i)] += adj(r, i);
        std::vector<double> y(static_cast<std::size_t>(m_));
        bool finite = true;
        for (int i = 0; i < m_; ++i) {
            const double v = approximate_ratio(Y_[static_cast<std::size_t>(i)], D_, N_.g[static_cast<std::size_t>(i)]);
            y[static_cast<std::size_t>(i)] = v;
            finite = finite && (v == 0.0 || (std::fabs(v) > 0x1p-900 && std::fabs(v) < 0x1p900));
        }
        // Each column's reduced cost in floating point, +inf where it is
        // positive for certain, 0 for the basic columns.
        cost_.assign(static_cast<std::size_t>(K_ + m_), 0.0);
        const double share = 2.0 * (m_ + 3) * kUnit * kGrow;
        for (int q = 0; q < K_ + m_ && finite; ++q) {
            if (in_basis_[static_cast<std::size_t>(q)]) continue;
            double c = 0.0, size = 0.0;
            if (q < K_) {
                for (int i = 0; i < m_; ++i) {
                    const double t = y[static_cast<std::size_t>(i)] * af_[static_cast<std::size_t>(i) * K_ + q];
                    c -= t;
                    size += std::fabs(t);
                }
            } else {
                c = 1.0 - y[static_cast<std::size_t>(q - K_)];
                size = 1.0 + std::fabs(y[static_cast<std::size_t>(q - K_)]);
            }
            cost_[static_cast<std::size_t>(q)] = screen_ && c > share * size + 0x1p-1000 ? kPositive : c;
        }
        auto open = [&](int q) {
            return !in_basis_[static_cast<std::size_t>(q)] && cost_[static_cast<std::size_t>(q)] != kPositive;
        };
        if (smallest_index) {
            for (int q = 0; q < K_ + m_; ++q)
                if (open(q) && reduced_cost(q) < 0) return q;
            return -1;
        }
        if (finite) {
            std::vector<double> guide = cost_;
            for (int tries = 0; tries < 8; ++tries) {
                const auto lowest = std::min_element(guide.begin(), guide.end());
                if (!(*lowest < 0.0)) break;
                const int q = static_cast<int>(lowest - guide.begin());
                if (reduced_cost(q) < 0) return q;
                *lowest = kPositive;
            }
        }
        int best = -1;
        Exact lowest = 0;
        for (int q = 0; q < K_ + m_; ++q) {
            if (!open(q)) continue;
            Exact cost = reduced_cost(q);
            if (cost < 0 && (best < 0 || cost < lowest)) {
                best = q;
                lowest = std::move(cost);
            }
        }
        return best;
    }

    // The smallest ratio X_r / alpha_r over alpha_r > 0, ties to the smallest
    // basic index.
    int leaving(const std::vector<Exact>& alpha) const {
        int row = -1;
        for (int r = 0; r < m_; ++r) {
            if (alpha[static_cast<std::size_t>(r)] <= 0) continue;
            if (row < 0) {
                row = r;
                continue;
            }
            const Exact lhs = X_[static_cast<std::size_t>(r)] * alpha[static_cast<std::size_t>(row)];
            const Exact rhs = X_[static_cast<std::size_t>(row)] * alpha[static_cast<std::size_t>(r)];
            if (lhs < rhs || (lhs == rhs && basis_[static_cast<std::size_t>(r)] < basis_[static_cast<std::size_t>(row)]))
                row = r;
        }
        return row;
    }

    void pivot(int r, int q, const std::vector<Exact>& alpha) {
        const Exact& ar = alpha[static_cast<std::size_t>(r)];
        for (int i = 0; i < m_; ++i) {
            if (i == r) continue;
            const Exact& ai = alpha[static_cast<std::size_t>(i)];
            for (int j = 0; j < m_; ++j) adj(i, j) = (ar * adj(i, j) - ai * adj(r, j)) / D_;
            X_[static_cast<std::size_t>(i)] = (ar * X_[static_cast<std::size_t>(i)] - ai * X_[static_cast<std::size_t>(r)]) / D_;
        }
        D_ = ar;
        in_basis_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(r)])] = 0;
        in_basis_[static_cast<std::size_t>(q)] = 1;
        basis_[static_cast<std::size_t>(r)] = q;
    }

    ExactNumbers N_;
    int m_, K_;
    bool screen_;                    // the floating-point rows hold the values exactly
    std::vector<double> af_, cost_;  // those rows, signed as here; reduced costs
    std::vector<Exact> Y_;
    Scratch<Exact> s_;
    std::vector<int> basis_;
    std::vector<char> in_basis_;
    std::vector<Exact> X_;
    Exact D_;
    int pivots_ = 0;
};

// What one thread keeps from one decision to the next.
struct Workspace {
    Programme P;
    Tableau T;
    Scratch<Filtered> f;
    Scratch<Bounded> s;
};

}  // namespace

void StepWitness::start(int columns) {
    columns_ = columns;
    kept_ = true;
    largest_weight_ = 0.0;
    smallest_end_weight_ = std::numeric_limits<double>::infinity();
    sums_.assign(2 * static_cast<std::size_t>(std::max(columns, 0)), 0.0);
}

bool StepWitness::side_kept(ResponseAt at, double E, double R, double weight) {
    if (at == ResponseAt::no_part || !kept_) return false;
    if (!(std::isfinite(weight) && weight > 0.0 && std::isfinite(E) && std::isfinite(R))) {
        kept_ = false;
        return false;
    }
    largest_weight_ = std::max(largest_weight_, weight);
    if (at == ResponseAt::inside) return true;
    smallest_end_weight_ = std::min(smallest_end_weight_, weight);
    const double margin = kKeptShare * std::fabs(R);
    if (at == ResponseAt::low_end ? !(E < -margin) : !(E > margin)) kept_ = false;
    return kept_;
}

bool StepWitness::holds() const {
    if (!kept_ || smallest_end_weight_ < kWeightShare * largest_weight_) return false;
    for (std::size_t k = 0; k < sums_.size(); k += 2)
        if (!(std::fabs(sums_[k]) <= kBalance * sums_[k + 1])) return false;
    return true;
}

void RecessionCheck::start(int columns, int rows) {
    columns_ = columns;
    rows_ = 0;
    a_.clear();
    a_.reserve(2 * static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(columns, 0)));
}

// The floating-point programme finds a basis and claims a decision; the
// check of that basis settles it in filtered floating point (up to three
// columns) or bounded floating point for nearly every design, in integers for
// the rest of those whose basis is right (a sign of exactly 0 that rounding
// hides), and the integer simplex method, started from that basis, decides
// the others.
bool RecessionCheck::diverges() const {
    const int K = rows_, p = columns_;
    if (K == 0 || p < 1) return false;
    for (double v : a_)
        if (!std::isfinite(v)) return false;
    thread_local Workspace w;
    Programme& P = w.P;
    P.set(a_.data(), K, p);
    if (P.m == 0) return false;
    Tableau& T = w.T;
    T.set(P);
    double total = 0.0;
    for (double x : P.b) total += x;
    T.solve();
    const bool claimed_separated = T.sum() > kInfeasible * (1.0 + total);
    if (!claimed_separated) T.drive_out_artificials(K);
    if (P.exact_scaling) {
        if (P.m <= 3) {
            const Decision d =
                check_basis(P, FloatNumbers<Filtered>(P, w.f.rhs), T.basis, claimed_separated, w.f);
            if (d != Decision::open) return d == Decision::separated;
        }
        const Decision d = check_basis(P, FloatNumbers<Bounded>(P, w.s.rhs), T.basis, claimed_separated, w.s);
        if (d != Decision::open) return d == Decision::separated;
    }
    ExactNumbers N(P);
    Scratch<Exact> s;
    const Decision d = check_basis(P, N, T.basis, claimed_separated, s);
    if (d != Decision::open) return d == Decision::separated;
    ExactPhaseOne exact(P, std::move(N));
    return exact.run(T.basis, kExactPivotsPerRow * P.m + kExactPivots) == Decision::separated;
}

}  // namespace quor
