// The model step: one regression model fitted inside every unit.
//
// It runs after the weighting step when REGRESS, PERMUTE or COLLAPSE NOW was
// requested. It asks for the model, the dependent and the independent
// variables, builds the design rows of all cases once and fits every unit
// into BMAIN (model_fits.h). Then, by the request: a regression copies the
// coefficients into the unit data, hands over to unit merging (with COLLAPSE
// on) and adds the coefficient columns (names, normal scores); the slope
// statistics follow with STATS or PERMUTE, and PERMUTE then runs the
// permutation test. COLLAPSE NOW fits nothing: it goes straight to merging on
// the results of the last fit, and adds no columns.
//
// The dialogue goes back to earlier questions (the menu after a response
// without variance, the dependent variable after a response the model cannot
// take, the independent variables after a design that cannot be built); it
// is written as stages, each returning the stage that follows.
#pragma once

#include "pipeline/steps.h"

namespace quor {

StepResult model_step(StepContext& s);

}  // namespace quor
