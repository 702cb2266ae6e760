// Tetrachoric correlations among dichotomous variables with missing values,
// by listwise or pairwise deletion.
#pragma once

#include "core/mat.h"
#include "platform/io.h"
#include "platform/library_status.h"

namespace quor {

// CORR(1..NC, 1..NC) := the tetrachoric correlations of variables 1..NC of X
// over cases 1..NR (1.0 on the diagonal), and CORVEC the same in line form.
// Each variable must be a dichotomy: its largest present value, cut to a whole
// number, must be one above its smallest, both starting at 0. A variable that
// is not gives message 134 and " Offending variable: " with its number in the
// run log; after all are tested the routine stops with only the diagonal
// written. A value equal to MISS is absent (listwise or pairwise as in
// DOCORRS). For each pair the cases fall into a 2 x 2 table by whether each
// value equals its variable's smallest value; the library's DTETCC turns the
// table into the coefficient. A table the library cannot take (a variable
// that does not vary over the pair's cases) gives MISS as the pair's
// coefficient and "No tetrachoric correlation for variables" with the pair
// on the window and in the run log. True when every coefficient was
// computed; false also, with nothing written, when NR, NC or the arrays do
// not fit the declared sizes.
bool DOTETS(Io& io, LibraryStatus& lib, MatRef<const double> X, int LD, int NVMAX, bool LISTWISE, int NR, int NC,
            MatRef<double> CORR, VecRef<double> CORVEC, double MISS);

}  // namespace quor
