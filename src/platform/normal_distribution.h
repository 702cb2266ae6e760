// The standard normal distribution function of the numerical library.
#pragma once

namespace quor {

// Phi(X), the standard normal distribution function, taken and returned in
// single precision: 0.5 at 0, 0.0 and 1.0 at the infinities, and a value that
// is not a number for an argument that is not a number.
float ANORDF(float X);

}  // namespace quor
