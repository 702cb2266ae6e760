// Random values: a point drawn uniformly in a box, and one value of a chosen
// kind (uniform, normal, exponential, truncated normal or constant).
#pragma once

#include "core/mat.h"
#include "platform/deviates.h"
#include "platform/io.h"
#include "platform/random.h"

namespace quor {

// The generators the random values draw from: the start-value generator for
// uniform deviates, the deviate generator for normal and exponential ones.
struct RandomSources {
    StartValueGenerator& uniform;
    DeviateGenerator& deviates;
};

// CENTROID(i) := SIDELEN(i) * u for i = 1..NCOORD in order, one uniform u per
// coordinate; the side length is taken in single precision, and so is the
// product. Coordinates beyond the arrays' sizes are not drawn.
void CHUCENT(StartValueGenerator& RANDOM, VecRef<double> CENTROID, int NCOORD, VecRef<const int> SIDELEN);

// RVAL := RMEAN + RSD * Z, with Z by ITYPE: 1 uniform, 2 normal, 3
// exponential, 4 normal with Z > 0, 5 normal with the value at most RMAX, 6
// the same and at least 1.0, 7 the same and at least 3.0, 8 no draw (the
// value is RMEAN). Kinds 4 to 7 draw again after a rejected candidate (a
// candidate that is not a number is never rejected); after 500 rejections
// they give up: "Too many screw ups in Choose" goes to the window and then to
// the run log, "last r2" with the last candidate to the run log, ISTAT
// becomes -1 and RVAL keeps its value. A kind outside 1..8 is refused at once
// (ISTAT -1, nothing drawn or written). ISTAT is 0 on success.
void GETRAND(Io& io, RandomSources& rng, double RMEAN, double RSD, double RMAX, double& RVAL, int ITYPE, int& ISTAT);

}  // namespace quor
