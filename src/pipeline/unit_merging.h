// Unit merging: units whose model could not be fitted are joined with nearby
// unfitted units, pass after pass, so that the merged units gather enough
// cases for a fit.
#pragma once

#include "pipeline/model_fits.h"
#include "pipeline/steps.h"

namespace quor {

// The merging passes of a model step. The model step calls it after its
// fitting pass on a REGRESS line, and at once on a COLLAPSE NOW line, when
// COLLAPSE is on and UNID[0] > 1.0. DESIGN holds the design rows of the line's
// fit (a refit relabels GPLIST, calls design->bucket_units() and then
// fitting_pass(s, *design, run.model.BMAIN, FitReport::model_step)); it is
// null on a COLLAPSE NOW line, which has no design rows. The result tells
// the model step how the line goes on.
StepResult merge_units(StepContext& s, ModelDesign* design);

}  // namespace quor
