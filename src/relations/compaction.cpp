#include "relations/compaction.h"

#include <algorithm>

namespace quor {

void CLEAR_THIS(int K, VecRef<bool> DOGROUP, int NDOG, MatRef<double> B, int LD, int LD2, int NV) {
    if (K < 1 || K > NDOG || K > DOGROUP.size() || K > LD2) return;
    DOGROUP(K) = false;
    const int rows = std::min(NV, LD);
    for (int i = 1; i <= rows; ++i) B(i, K) = -99.0;
}

}  // namespace quor
