// Whether a binomial or count model has finite maximum-likelihood estimates.
//
// Write a_i for the design row x_i with the sign of the way its likelihood
// keeps rising: +x_i for a row whose every trial is a success (its fitted
// probability gains by rising towards 1), -x_i for a row without a success or
// with a count of 0 (it gains by falling towards 0), and both +x_i and -x_i for
// a row in between (a positive count, or successes and failures), which loses
// either way. The likelihood rises for ever along a direction d exactly when
// a_i'd >= 0 for every i with some a_i'd > 0: complete or quasi-complete
// separation of binary responses, counts of 0 whose rate can run to 0 while
// the others keep theirs. Such a d exists exactly when no strictly positive
// weights w make sum w_i a_i vanish (Stiemke's lemma); with a design of full
// rank and no such d the estimates are finite.
//
// Two tests of that, from cheap to exact:
//   StepWitness   the residuals of one weighted least-squares step of a fit
//                 (rows x_i, weights W_i) already are such weights,
//                 W_i e_i, when every row at the low end has a negative
//                 residual and every row at the high end a positive one: the
//                 step's normal equations make sum W_i e_i x_i vanish. O(n p)
//                 beside the step, and true at the estimates of an ordinary
//                 unit, where the step is small and each residual keeps the
//                 sign of y - mu.
//   RecessionCheck  the exact decision, run only when no step of the fit was
//                 a witness: a small linear programme looks for the weights
//                 (phase one of the simplex method on p equations in the
//                 weights) in floating point, and the basis it ends on is then
//                 checked on the values as read, which are binary fractions:
//                 either it gives strictly positive weights whose sum is
//                 exactly 0, or a direction d with a_i'd >= 0 for every row
//                 and some a_i'd > 0. The check runs in floating point with a
//                 bound on every rounding and, where the bound leaves a sign
//                 open, in integer arithmetic; where the basis proves neither,
//                 the simplex method goes on in integer arithmetic.
#pragma once

#include <limits>
#include <vector>

namespace quor {

enum class ResponseAt {
    no_part,   // the row takes no part in the fit (a frequency of 0)
    low_end,   // no success in its trials, or a count of 0
    high_end,  // every trial a success
    inside,    // a positive count, or successes and failures both
};

// A binomial row of S successes in N trials.
inline ResponseAt binomial_response(double S, double N) {
    if (S <= 0.0) return ResponseAt::low_end;
    return S >= N ? ResponseAt::high_end : ResponseAt::inside;
}

// A count; one at or below FLOOR counts as 0 (the fitters raise a count of 0
// to a floor before they take its logarithm).
inline ResponseAt count_response(double y, double floor = 0.0) {
    return y <= floor ? ResponseAt::low_end : ResponseAt::inside;
}

// Collects the rows of one weighted least-squares step of a fit, in the
// coordinates of the estimates: rows x_i (X(j), j = 1..COLUMNS), weights W_i
// and residuals e_i. It holds when every row at an end of its range keeps its
// side with a margin, no such row's weight is so small against the largest
// that rounding could decide its sign, and the normal equations sum W_i e_i
// x_i = 0 hold to rounding (a step solved from a matrix too ill-conditioned
// to trust proves nothing).
class StepWitness {
public:
    void start(int columns);
    // A row's residual E of the step, the residual R the row had before the
    // step (its working residual, whose sign is that of y - mu), its weight
    // and its values.
    template <class Row>
    void row(ResponseAt at, double E, double R, double weight, const Row& X) {
        if (!side_kept(at, E, R, weight)) return;
        const double c = weight * E;
        for (int j = 1; j <= columns_; ++j) {
            const double t = c * X(j);
            const auto k = 2 * static_cast<std::size_t>(j - 1);
            sums_[k] += t;
            sums_[k + 1] += t < 0.0 ? -t : t;
        }
    }
    bool holds() const;

private:
    // Notes the row's side and weight; false when nothing more is to be
    // learnt (the row takes no part, or the witness has failed).
    bool side_kept(ResponseAt at, double E, double R, double weight);
    int columns_ = 0;
    bool kept_ = true;
    double largest_weight_ = 0.0;
    double smallest_end_weight_ = std::numeric_limits<double>::infinity();
    // For each column the sum of its terms and the sum of their magnitudes.
    std::vector<double> sums_;
};

// The linear programme over the rows of a design.
class RecessionCheck {
public:
    // A new design of COLUMNS columns, room made for ROWS rows.
    void start(int columns, int rows = 0);
    // Row X, X(j) for j = 1..COLUMNS, and where its response lies.
    template <class Row>
    void add(ResponseAt at, const Row& X) {
        if (at == ResponseAt::no_part) return;
        if (at != ResponseAt::low_end) push(X, 1.0);
        if (at != ResponseAt::high_end) push(X, -1.0);
    }
    // True when a direction along which the likelihood rises for ever exists
    // (no finite estimate), decided exactly for the rows as given. False when
    // there is none, and also when it cannot be told (a value that is not
    // finite, or the pivot limit of the integer simplex method, which no
    // design of a fit's size reaches), so that no fit with an estimate is
    // ever refused.
    bool diverges() const;

private:
    template <class Row>
    void push(const Row& X, double sign) {
        for (int j = 1; j <= columns_; ++j) a_.push_back(sign * X(j));
        ++rows_;
    }
    int columns_ = 0;
    int rows_ = 0;
    std::vector<double> a_;  // the signed rows, COLUMNS values each
};

}  // namespace quor
