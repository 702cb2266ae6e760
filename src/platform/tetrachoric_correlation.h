// The tetrachoric correlation of a 2 x 2 table of counts, and the bivariate
// normal distribution function it rests on.
#pragma once

#include "core/mat.h"
#include "platform/library_status.h"

namespace quor {

// P(X <= h, Y <= k) for standard normal X and Y with correlation rho in
// [-1, 1], to about 1e-15 (Genz's method: Gauss-Legendre quadrature of
// Plackett's integral, and for |rho| near 1 of the expansion about the
// singular limit). Infinite limits are allowed; a limit or a correlation that
// is not a number gives a value that is not a number.
double bivariate_normal_cdf(double h, double k, double rho);

// R := the maximum-likelihood tetrachoric correlation of the table ICOUNT
// (2 x 2; row 1 and column 1 hold the cases in the lower category of the
// first and of the second variable): the correlation of a standard bivariate
// normal distribution, cut at the normal quantiles of the row and column
// shares, that gives cell (1, 1) its observed share. An empty cell puts the
// correlation at 1 or -1, where the likelihood is largest. The status is set
// for every call: LIB_BAD_VALUE for a negative count, LIB_NO_INFORMATION for
// a table whose rows or columns hold all cases in one of them (a variable
// that does not vary), LIB_NUMERICAL_FAILURE when the root search fails; R is
// written only on success.
void DTETCC(LibraryStatus& lib, MatRef<const int> ICOUNT, double& R);

}  // namespace quor
