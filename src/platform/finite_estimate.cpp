// The witness of a fit's step and the linear programme of the directions of
// recession.
#include "platform/finite_estimate.h"

#include <algorithm>
#include <cmath>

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
// magnitude of 1) count as 0.
constexpr double kPivotTolerance = 1.0e-11;
constexpr double kCostTolerance = 1.0e-11;
// Sum of the artificial variables, relative to the sum of the right-hand
// sides, above which the weights cannot be had.
constexpr double kInfeasible = 1.0e-9;
// Pivots that do not lower the sum before the choice of the entering column
// turns to the smallest index (which cannot cycle).
constexpr int kStallPivots = 50;

// Phase one of the simplex method on the tableau of M equations in N
// variables, right-hand sides in column N, the costs in row M.
struct Tableau {
    int m = 0, n = 0;
    std::vector<double> t;
    std::vector<int> basis;

    double& at(int i, int j) { return t[static_cast<std::size_t>(i) * (n + 1) + j]; }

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

// The weights are w = 1 + v with v >= 0: the equations sum_i v_i a_i =
// -sum_i a_i, one per column, each column scaled to a largest magnitude of 1
// (a column of zeros says nothing and is left out), and an artificial variable
// for each. The weights exist when phase one brings the artificial sum to 0.
bool RecessionCheck::diverges() const {
    const int K = rows_, p = columns_;
    if (K == 0 || p < 1) return false;
    for (double v : a_)
        if (!std::isfinite(v)) return false;
    auto a = [&](int k, int j) { return a_[static_cast<std::size_t>(k) * p + j]; };
    auto largest = [&](int j) {
        double s = 0.0;
        for (int k = 0; k < K; ++k) s = std::max(s, std::fabs(a(k, j)));
        return s;
    };
    Tableau T;
    for (int j = 0; j < p; ++j) T.m += largest(j) > 0.0;
    if (T.m == 0) return false;
    T.n = K + T.m;
    T.t.assign(static_cast<std::size_t>(T.m + 1) * (T.n + 1), 0.0);
    T.basis.resize(static_cast<std::size_t>(T.m));
    double total = 0.0;
    for (int j = 0, i = 0; j < p; ++j) {
        const double scale = largest(j);
        if (!(scale > 0.0)) continue;
        double b = 0.0;
        for (int k = 0; k < K; ++k) b -= a(k, j) / scale;
        const double sign = b < 0.0 ? -1.0 : 1.0;
        for (int k = 0; k < K; ++k) T.at(i, k) = sign * (a(k, j) / scale);
        T.at(i, K + i) = 1.0;
        T.at(i, T.n) = sign * b;
        T.basis[i] = K + i;
        total += sign * b;
        ++i;
    }
    for (int j = 0; j < K; ++j) {
        double c = 0.0;
        for (int i = 0; i < T.m; ++i) c -= T.at(i, j);
        T.at(T.m, j) = c;
    }
    T.at(T.m, T.n) = -total;
    if (!T.solve()) return false;
    return -T.at(T.m, T.n) > kInfeasible * (1.0 + total);
}

}  // namespace quor
