// Whether the rows of a unit with one predictor and a constant admit a finite
// maximum-likelihood estimate, worked out from the data alone, so that a
// benchmark can check each timed fit's outcome against it: a fitter must fit
// every unit that has one; a unit that has none may be fitted or refused.
//
//   0/1 responses (logistic, probit): both responses occur and no cut of the
//     predictor puts the 0s on one side and the 1s on the other, ties at the
//     cut allowed (complete and quasi-complete separation).
//   counts (Poisson): some count is positive, and either the positive counts
//     sit at two or more predictor values, or at one value with zero counts
//     on both sides of it. Otherwise the slope can run off towards the zero
//     counts while the likelihood keeps rising.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

namespace quor_bench {

inline bool binary_has_finite_estimate(const std::vector<double>& x, const std::vector<double>& y) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo[2] = {inf, inf}, hi[2] = {-inf, -inf};
    for (std::size_t i = 0; i < x.size(); ++i) {
        const int k = y[i] != 0.0;
        lo[k] = std::min(lo[k], x[i]);
        hi[k] = std::max(hi[k], x[i]);
    }
    if (lo[0] == inf || lo[1] == inf) return false;  // one response only
    return hi[0] > lo[1] && hi[1] > lo[0];
}

inline bool counts_have_finite_estimate(const std::vector<double>& x, const std::vector<double>& y) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo = inf, hi = -inf, lo_pos = inf, hi_pos = -inf;
    for (std::size_t i = 0; i < x.size(); ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
        if (y[i] > 0.0) {
            lo_pos = std::min(lo_pos, x[i]);
            hi_pos = std::max(hi_pos, x[i]);
        }
    }
    if (lo == hi || lo_pos == inf) return false;  // no spread, or no positive count
    return lo_pos < hi_pos || (lo < lo_pos && hi_pos < hi);
}

}  // namespace quor_bench
