// The permutation test of the coefficients' spread over the units.
#pragma once

#include "pipeline/steps.h"

namespace quor {

// The permutation test of a PERMUTE line, called by the model step after the
// observed fit and the slope statistics (VARIANCE holds the observed spread
// of each coefficient row 1..NSLOPES). NPERM times: the cases are dealt over
// the case slots (PERMUTE_GP; restricted to units within the radius with
// PERMDIST), the design rows rebuilt from the dealt case data, every unit
// refitted quietly, and each coefficient row's spread measured as the slope
// statistics measure it. Then the p-values (the share of the permutations
// that gave a row a spread whose spread is strictly below the observed one),
// the results record, the summaries of unidentified units and stayers in the
// log, and the histograms of the permuted spreads (PLOT_VARIANCE), which
// REPLOT draws again.
//
// A permutation whose deal was abandoned (no case left within the radius of
// a slot) or whose design rows could not be built has failed: it counts in no
// figure. The refits run on up to s.refit_threads threads; every figure, line
// and file is the one-thread run's.
StepResult permutation_test(StepContext& s);

// The histograms of the permuted spreads as the last test drew them (the
// rows, titles and observed values it kept with VRNC_PERM), under today's
// TRIM, COMPACT and capture request. VRNC_PERM must hold a test's spreads.
void replot_variance(StepContext& s);

}  // namespace quor
