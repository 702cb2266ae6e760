// The permutation test of the coefficients' spread over the units.
#pragma once

#include "pipeline/steps.h"

namespace quor {

// The permutation test of a PERMUTE line, called by the model step after the
// observed fit and the slope statistics (VARIANCE holds the observed spread
// of each coefficient row 1..NSLOPES). The model's choices are in run.model
// (CHOICE, IVDO, DV, NCOL); each permutation builds its design rows from the
// permuted case data with allocate_design and build_design, and refits them
// with fitting_pass(..., FitReport::quiet, p) into a coefficient matrix of
// MAXDESIGNCOLS rows (model_fits.h); summarise_slopes (slope_statistics.h)
// measures a permuted row's spread as the observed one was measured. A row
// whose observed VARIANCE is MISSING has no spread to compare with. The
// result tells the model step how the line goes on.
StepResult permutation_test(StepContext& s);

}  // namespace quor
