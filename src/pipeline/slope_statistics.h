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

void slope_statistics(StepContext& s);

}  // namespace quor
