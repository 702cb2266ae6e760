/*
 * Builds the correlation matrix in steps that share the Sums of one call: totals per variable,
 * totals per pair, then the quotients. With listwise deletion listwise_pass must come first,
 * because it flags the incomplete cases that cross_product_pass then skips, and its per-variable
 * totals serve every pair. With pairwise deletion that pass is left out and each pair gathers its
 * own totals, since each can rest on different cases. Sizes and storage are settled before CORR or
 * CORVEC is written.
 */
#include "stats/correlation_matrix.h"

#include <cmath>

#include "matrix/allerr.h"
#include "platform/number_text.h"

namespace quor {

bool correlation_sizes_fit(MatRef<const double> X, int LD, int NVMAX, int NR, int NC, MatRef<double> CORR,
                           VecRef<double> CORVEC) {
    if (NR < 0 || NR > LD || NR > X.ld() || NC < 1 || NC > NVMAX || NC > X.ncd()) return false;
    if (CORR.ld() < NC || CORR.ncd() < NC) return false;
    // The product is formed as long long because NC * (NC - 1) can exceed a 32-bit int: NC = 50000
    // already gives 2499950000.
    return CORVEC.size() >= static_cast<long long>(NC) * (NC - 1) / 2;
}

namespace {

// The running sums of one call. The pair tables use their upper triangle.
struct Sums {
    // The status of the first request that failed (ALLOC_OK when none did).
    int allocate(int nr, int nc, bool pairwise) {
        int st = ALLOC_OK;
        auto take = [&](int s) {
            if (st == ALLOC_OK) st = s;
        };
        for (Vec<double>* v : {&vsum, &vsumsq, &num, &vhold, &vhold2}) take(v->allocate(nc));
        take(skip.allocate(nr));
        take(sxy.allocate(nc, nc));
        if (pairwise)
            for (Mat<double>* m : {&vsumj, &vsumk, &vsumsqj, &vsumsqk, &num2}) take(m->allocate(nc, nc));
        return st;
    }
    Vec<double> vsum, vsumsq, num, vhold, vhold2;
    Vec<bool> skip;
    Mat<double> sxy, vsumj, vsumk, vsumsqj, vsumsqk, num2;
};

struct Call {
    Io& io;
    MatRef<const double> X;
    int NR, NC;
    double MISS;
    bool LISTWISE, VERBOSE;
    Sums& s;
};

// Adds the complete cases to the per-variable totals; a case is taken out
// again at its first missing value and flagged.
void listwise_pass(Call& c) {
    Sums& s = c.s;
    for (int i = 1; i <= c.NR; ++i) {
        for (int j = 1; j <= c.NC; ++j) {
            const double x = c.X(i, j);
            if (x == c.MISS) {
                // Only the variables before j have been added for this case. Their totals are put
                // back from the saved copies, which is exact, where subtracting the values could
                // leave a rounding error; a case missing variable 3 restores variables 1 and 2.
                for (int jj = 1; jj < j; ++jj) {
                    s.vsum(jj) = s.vhold(jj);
                    s.vsumsq(jj) = s.vhold2(jj);
                    s.num(jj) -= 1.0;
                }
                s.skip(i) = true;
                if (c.VERBOSE) c.io.log(ff("LW toss case #", i, "cause of variable ", j));
                break;
            }
            s.vhold(j) = s.vsum(j);
            s.vhold2(j) = s.vsumsq(j);
            s.vsum(j) += x;
            s.vsumsq(j) += x * x;
            s.num(j) += 1.0;
        }
    }
    if (!c.VERBOSE) return;
    c.io.log(ff("var,vsum, vsumsq, num"));
    for (int j = 1; j <= c.NC; ++j) c.io.log(ff(j, s.vsum(j), s.vsumsq(j), s.num(j)));
}

void cross_product_pass(Call& c) {
    Sums& s = c.s;
    const bool pairwise = !c.LISTWISE;
    for (int i = 1; i <= c.NR; ++i) {
        if (c.LISTWISE && s.skip(i)) continue;
        for (int j = 1; j < c.NC; ++j) {
            const double xj = c.X(i, j);
            // After listwise deletion this test finds nothing more, as such cases were skipped. In
            // pairwise use a case lacking variable 2 of 3 still counts for the pair (1, 3).
            if (xj == c.MISS) continue;
            for (int k = j + 1; k <= c.NC; ++k) {
                const double xk = c.X(i, k);
                if (xk == c.MISS) continue;
                s.sxy(j, k) += xj * xk;
                if (!pairwise) continue;
                s.vsumj(j, k) += xj;
                s.vsumk(j, k) += xk;
                s.vsumsqj(j, k) += xj * xj;
                s.vsumsqk(j, k) += xk * xk;
                s.num2(j, k) += 1.0;
            }
        }
    }
}

void list_pair_sums(Call& c) {
    Sums& s = c.s;
    c.io.log(ff(c.LISTWISE ? "var1, var2, sxy" : "var1, var2, vsumj(j,k), vsumk, vsumsqj, vsumsqk,num2,SXY"));
    for (int j = 1; j < c.NC; ++j) {
        for (int k = j + 1; k <= c.NC; ++k) {
            if (c.LISTWISE)
                c.io.log(ff(j, k, s.sxy(j, k)));
            else
                c.io.log(ff(j, k, s.vsumj(j, k), s.vsumk(j, k), s.vsumsqj(j, k), s.vsumsqk(j, k), s.num2(j, k),
                            s.sxy(j, k)));
        }
    }
}

// The coefficient from the sums; MISS when the variance product is 0 (or
// below it by rounding), where the quotient has no value.
double coefficient(double n, double p, double sj, double sk, double qj, double qk, double MISS) {
    // For the values 1, 2, 3 and 2, 4, 6 the sums are sj = 6, sk = 12, qj = 14, qk = 56 and p =
    // 28, so the product is 6 * 24 = 144 and the result is 12 / 12 = 1.
    const double product = (n * qj - sj * sj) * (n * qk - sk * sk);
    if (product <= 0.0) return MISS;
    return (n * p - sj * sk) / std::sqrt(product);
}

void coefficients(Call& c, MatRef<double> CORR, VecRef<double> CORVEC) {
    Sums& s = c.s;
    for (int j = 1; j < c.NC; ++j) {
        CORR(j, j) = 1.0;
        for (int k = j + 1; k <= c.NC; ++k) {
            // In the listwise case num(j) is the number of complete cases, the same for every
            // variable, so it also serves as the count of the pair.
            const double r =
                c.LISTWISE ? coefficient(s.num(j), s.sxy(j, k), s.vsum(j), s.vsum(k), s.vsumsq(j), s.vsumsq(k), c.MISS)
                           : coefficient(s.num2(j, k), s.sxy(j, k), s.vsumj(j, k), s.vsumk(j, k), s.vsumsqj(j, k),
                                         s.vsumsqk(j, k), c.MISS);
            CORR(j, k) = CORR(k, j) = r;
            // For NC = 4 the pair (2, 3) goes to position 4, after (1, 2), (1, 3) and (1, 4).
            CORVEC(pair_position(j, k, c.NC)) = r;
            if (c.VERBOSE) c.io.log(ff("corr between j and k is:", j, k, r));
        }
    }
    // The loop stops at NC - 1, so the last diagonal element is set here; with NC = 1 it is the
    // only one.
    CORR(c.NC, c.NC) = 1.0;
}

}  // namespace

bool DOCORRS(Io& io, MatRef<const double> X, int LD, int NVMAX, bool LISTWISE, int NR, int NC, MatRef<double> CORR,
             VecRef<double> CORVEC, double MISS, bool VERBOSE) {
    if (!correlation_sizes_fit(X, LD, NVMAX, NR, NC, CORR, CORVEC)) return false;
    Sums sums;
    if (int st = sums.allocate(NR, NC, !LISTWISE); st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "Correlation matrix  ");
        return false;
    }
    Call c{io, X, NR, NC, MISS, LISTWISE, VERBOSE, sums};
    if (LISTWISE) listwise_pass(c);
    cross_product_pass(c);
    if (VERBOSE) list_pair_sums(c);
    coefficients(c, CORR, CORVEC);
    return true;
}

}  // namespace quor
