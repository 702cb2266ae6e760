// The log-gamma function and the incomplete gamma ratio, in single precision.
//
// Both return 32-bit floats and round most intermediate values to 32 bits at
// the points their algorithms fix, so that their results are those of the
// classic single-precision routines bit for bit. Neither writes a message.
#pragma once

namespace quor {

// ln Gamma(X) by the Stirling series, after shifting X up to at least 7.
// IFAULT 0; or 2 (result 0) when X <= 0.
float ALG(float X, int& IFAULT);

// The regularized lower incomplete gamma ratio P(P, X): the integral from 0 to
// X of t^(P-1) e^(-t) dt over Gamma(P), by its series for X <= 1 or X < P and
// by its continued fraction otherwise. G is ln Gamma(P), supplied by the
// caller. IFAULT 0; 1 when P <= 0; 2 when X < 0 (it wins over 1); 3 when the
// arguments lie beyond what single precision can carry, where the loops
// could never end or the factor x^P e^-x / Gamma(P) overflows (a shape above
// 2^24 just above X, an upper limit near 1e10 and above with a shape close to
// it, an argument that is not a number). Faults return 0.
float GAMAIN(double X, float P, float G, int& IFAULT);

}  // namespace quor
