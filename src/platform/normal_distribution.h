// The standard normal distribution of the numerical library, on Boost.Math.
// No function throws: an argument that is not a number gives one back.
#pragma once

namespace quor {

// Phi(X), the standard normal distribution function, taken and returned in
// single precision: 0.5 at 0, 0.0 and 1.0 at the infinities.
float ANORDF(float X);

// In double precision: the distribution function Phi(x), its upper tail
// 1 - Phi(x) (without the cancellation of forming 1 - Phi), the density, and
// the quantile of a probability p in (0, 1) (minus and plus infinity at 0
// and 1).
double normal_cdf(double x);
double normal_upper_tail(double x);
double normal_pdf(double x);
double normal_quantile(double p);

// DNORIN(P): the inverse of the standard normal distribution function, in
// double precision, for a probability P strictly between 0 and 1: the
// quantile above (minus and plus infinity at 0 and 1, NaN outside [0, 1]).
double DNORIN(double P);

}  // namespace quor
