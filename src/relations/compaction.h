// Dropping units: what is kept for a unit whose model is dropped, and the
// unit-indexed data packed to the units that are kept.
//
// The packing routines write their output over their input when the caller
// passes the same array for both (the output position never passes the
// input position); entries after the new count keep their old contents.
#pragma once

#include <cstdint>

#include "core/mat.h"

namespace quor {

// CLEAR_THIS: unit K's model fit is dropped: DOGROUP(K) = false and rows 1..NV
// of column K of B (declared LD x LD2) become -99.0. NDOG is the number of
// units in use; a K outside 1..NDOG, or outside DOGROUP or B, changes nothing.
void CLEAR_THIS(int K, VecRef<bool> DOGROUP, int NDOG, MatRef<double> B, int LD, int LD2, int NV);

// STRIPMASKR, STRIPMASKI, STRIPMASKL: entries 1..N of INVEC whose MASK entry
// is true, in order, into OUTVEC(1..NOUT).
void STRIPMASKR(VecRef<const double> INVEC, VecRef<double> OUTVEC, int N, int& NOUT, VecRef<const bool> MASK);
void STRIPMASKI(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, int N, int& NOUT,
                VecRef<const bool> MASK);
void STRIPMASKL(VecRef<const bool> INVEC, VecRef<bool> OUTVEC, int N, int& NOUT, VecRef<const bool> MASK);
// STRIPMASKI2: the same by the flag of each entry's unit: entry i is kept
// when MASK(GROUP(i)) is true; an entry whose GROUP lies outside MASK is not.
void STRIPMASKI2(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, VecRef<const std::int32_t> GROUP,
                 int N, int& NOUT, VecRef<const bool> MASK);

// DELETERCMASK: with ROWFLAG the rows 1..NROW of X (LD declared rows) whose
// MASK entry is true, otherwise the columns 1..NCOL, packed into Y (which may
// be X); NOUT is the number kept. LD2 is the number of MASK entries: a row or
// column beyond them is not kept.
void DELETERCMASK(MatRef<const double> X, MatRef<double> Y, int LD, int LD2, int NROW, int NCOL, int& NOUT,
                  VecRef<const bool> MASK, bool ROWFLAG);

// DOCKMASKI2: renumbers after the units marked in KILLED (1..NUNITS) have been
// removed: OUTVEC(i) = INVEC(i) less the number of killed units numbered below
// GROUP(i), the old unit of entry i, for i = 1..N (OUTVEC may be INVEC). An
// entry whose old unit was removed, or lies outside 1..NUNITS, would be
// renumbered onto another unit: then nothing is written and the result is
// false.
bool DOCKMASKI2(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, VecRef<const std::int32_t> GROUP,
                int N, int NUNITS, VecRef<const bool> KILLED);

// The rows and the columns 1..N of a square pair matrix whose KEEP entry is
// true, packed in place into its leading block; what lies outside the new
// block keeps its old contents. Returns the number kept.
template <class T>
int keep_pair_rows_and_columns(MatRef<T> P, int N, VecRef<const bool> KEEP) {
    int kept = 0;
    for (int j = 1; j <= N; ++j) {
        if (!KEEP(j)) continue;
        ++kept;
        int row = 0;
        for (int i = 1; i <= N; ++i)
            if (KEEP(i)) P(++row, kept) = P(i, j);
    }
    return kept;
}

}  // namespace quor
