// The coefficient columns a regression adds to the unit data: their names,
// the normal scores that replace them under NORMALIZE, and their joining the
// group-level variables.
//
// The new columns are rows NVAR2 + 1 .. NVAR2 + NCOL of VARS2, one value per
// unit 1..NUNITS, -99.0 for a unit without a fit.
#pragma once

#include <string>

#include "pipeline/steps.h"

namespace quor {

// The two (or, from the 100th run, three) characters that end the names of
// regression run N: "-" and the digit below 10, else the number.
std::string run_suffix(int N);

// Names the new columns in VAR2NAME and CAPSNAME2: column k of the chosen
// variables takes the variable's name cut to 7 characters (6 under
// NORMALIZE, one fewer again with a three-digit suffix), the suffix of run
// NREGRUNS and "Z" under NORMALIZE; the column after them is "Const", the
// next ones "Resp" and "Parm", each with the suffix.
void name_coefficient_columns(Run& r);

// Under NORMALIZE: each new column's present values become normal scores of
// their ranks, Phi^-1(rank / (n + 1)), rescaled to the mean and standard
// deviation of the values they replace (with Z: of the scores themselves).
// A column with fewer than two present values is left as it is, with a line
// saying so.
void normal_scores(StepContext& s);

// The whole hand-over of a regression's columns: names, normal scores, and
// NVAR2 raised by NCOL.
void add_coefficient_columns(StepContext& s);

}  // namespace quor
