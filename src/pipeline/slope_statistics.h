// The slope statistics: how each coefficient of the last fit spreads over the
// units. One row per chosen variable in IVDO order, then the constant, each
// summarised from row k of BMAIN over units 1..NUNITS (-99.0 is absent) and
// printed on one line:
//   BOX on:  inner bounds (BOXFRAC) and median; VARIANCE = the inner spread
//   BOX off: mean and variance (without the estimate of largest magnitude
//            under CUTOUTLIERS); bounds mean -/+ SD x sqrt(2)
// The results are VARIANCE, LOWBOUND, HIGHBOUND, MIDPOINT (rows 1..NSLOPES)
// and NSLOPES; the permutation test compares its spreads with VARIANCE. A
// row without an estimate, and without BOX a row of fewer than two, has no
// spread: what cannot be formed is MISSING, printed and stored.
#pragma once

#include "pipeline/steps.h"

namespace quor {

// What the slope statistics make of one coefficient row.
struct SlopeSummary {
    double smallest, largest;  // the present estimates' (before any cut)
    double centre;             // median (BOX) or mean
    double spread;             // inner spread (BOX) or variance
    double low, high;          // inner bounds (BOX) or mean -/+ SD x sqrt(2)
};

// The summary of one row's estimates UNITVEC(1..NUNITS), under the run's BOX,
// BOXFRAC and CUTOUTLIERS; UNITVEC may be changed (the cut). With WARN, BOX
// and an inner position raised to the first value the BOX warning is shown.
// The permutation test measures each permuted row's spread with it.
SlopeSummary summarise_slopes(StepContext& s, VecRef<double> UNITVEC, bool warn);

// The spread alone of summarise_slopes, the same value: without BOX it takes
// only the variance (no sort for bounds and median), which is what the
// permutation test measures of every permuted row.
double slope_spread(StepContext& s, VecRef<double> UNITVEC);

// Summarises every coefficient row of BMAIN into VARIANCE, LOWBOUND,
// HIGHBOUND, MIDPOINT and NSLOPES, one printed line a row.
void slope_statistics(StepContext& s);

}  // namespace quor
