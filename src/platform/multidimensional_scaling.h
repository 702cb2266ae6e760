// Metric multidimensional scaling: the standardisation of a dissimilarity
// matrix and the fit of a configuration of points to its dissimilarities.
//
// Both routines work on the pairs of objects in line form, (1, 2), (1, 3) ...
// (1, N), (2, 3) ... (N - 1, N), set the status of their call and write
// nothing of their output when they fail.
#pragma once

#include "core/mat.h"
#include "platform/library_status.h"

namespace quor {

// XOUT(1..NOBJ(NOBJ - 1)/2) := the dissimilarities X(I, J), I < J, in line
// form, divided by their root mean square (so that their mean square is 1).
// LIB_BAD_SIZE for fewer than two objects or arrays too small for them,
// LIB_BAD_VALUE for a dissimilarity that is negative, infinite or not a
// number, LIB_NO_INFORMATION when every dissimilarity is 0.
void DMSSTN(LibraryStatus& lib, int NOBJ, MatRef<const double> X, VecRef<double> XOUT);

// How a fitted configuration matches its dissimilarities.
struct ScalingFit {
    double stress = 0;   // sqrt(sum of (dissimilarity - distance)^2 / sum of dissimilarity^2)
    int iterations = 0;  // majorization steps taken
};

// XCONF(1..NOBJ, 1..NDIM) := points whose distances fit the dissimilarities
// DIS (line form) by least squares: classical scaling of the squared
// dissimilarities gives the start, which stress majorization then improves
// until the stress no longer falls. The points are centred on the origin;
// a configuration is determined up to rotation and reflection. LIB_BAD_SIZE
// for fewer than two objects, NDIM outside 1..NOBJ - 1 or arrays too small,
// LIB_BAD_VALUE for a dissimilarity that is negative, infinite or not a
// number, LIB_NUMERICAL_FAILURE when the eigen-decomposition fails.
void DMSIDV(LibraryStatus& lib, int NOBJ, VecRef<const double> DIS, int NDIM, MatRef<double> XCONF, ScalingFit& FIT);

}  // namespace quor
