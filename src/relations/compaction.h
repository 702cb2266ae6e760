// Dropping units: what is kept for a unit whose model is dropped.
#pragma once

#include "core/mat.h"

namespace quor {

// CLEAR_THIS: unit K's model fit is dropped: DOGROUP(K) = false and rows 1..NV
// of column K of B (declared LD x LD2) become -99.0. NDOG is the number of
// units in use; a K outside 1..NDOG, or outside DOGROUP or B, changes nothing.
void CLEAR_THIS(int K, VecRef<bool> DOGROUP, int NDOG, MatRef<double> B, int LD, int LD2, int NV);

}  // namespace quor
