// Multidimensional scaling of a square relation matrix: the pair values it
// gives, the fit of a configuration by the numerical library, and the shift
// that puts the first object at 1.0 on every dimension.
#pragma once

#include "core/mat.h"
#include "platform/io.h"
#include "platform/library_status.h"
#include "platform/multidimensional_scaling.h"

namespace quor {

// One value per pair of objects I < J, in line form in SIM and at (I, J) and
// (J, I) of X and of X2 (the diagonals are not written; SPARE is not read).
// PAIRSUM false: the distance between rows I and J of MATRIX over the
// columns other than I and J (differences squared exactly in 64 bits); SMIN
// and SMAX keep their start values 100000.0 and -100000.0. PAIRSUM true: the
// sum of MATRIX(I, J) and MATRIX(J, I), an entry equal to MISS counting 0;
// SMIN and SMAX follow the smallest and largest sum, and SIM (not X and X2)
// is then shifted to SIM - SMIN + (SMAX - SMIN)/20. A pair count that does
// not match NOBJ (a negative NOBJ) writes "ERROR in preparing for MDS" to the
// run log and then to the window. False, with nothing written, when the
// arrays are too small for NOBJ objects.
bool MDSPREP(Io& io, MatRef<const int> MATRIX, int LD, int NOBJ, VecRef<double> SIM, double& SMIN, double& SMAX,
             MatRef<double> X, int SPARE, MatRef<double> X2, double MISS, bool PAIRSUM);

// XCONF(1..NOBJ, 1..NDIM) := a configuration of the NOBJ objects whose
// distances fit the standardised distances between their rows of MATRIX,
// shifted by RENORM; SCALEOUT receives how well it fits. The status is 0 on
// success; otherwise the library's error code of the step that failed (or
// LIB_BAD_SIZE for arrays too small, -1 when work storage cannot be had,
// reported by ALLERR), and XCONF is left as it was.
int MDSCAGE(Io& io, LibraryStatus& lib, MatRef<const int> MATRIX, int LD, int NOBJ, MatRef<double> XCONF, int LDXCONF,
            int NDIM, ScalingFit& SCALEOUT, double MISS);

// Shifts every column D = 1..NC of MATRIX by 1.0 - MATRIX(1, D), so that its
// first row holds 1.0 and the differences between rows stay as they were.
// Nothing changes when NR < 1 or the matrix is smaller than NR x NC.
void RENORM(MatRef<double> MATRIX, int LD, int NR, int NC);

}  // namespace quor
