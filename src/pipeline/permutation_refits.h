// The refits of the permutation test: what one permutation gives, and the
// permutations refitted on several threads.
//
// The cases are dealt on the calling thread, permutation after permutation,
// so that the generator is drawn in the order of a one-thread run. The refits
// (design rows, the fits of every unit, the spreads) may then run on worker
// threads, each with a context of its own: a copy of what the refits read of
// the run, and an Io that keeps the lines and tones a permutation writes. The
// calling thread takes the permutations back in their order, writes their
// lines and counts their spreads, so that every figure, dot and line is the
// one a one-thread run gives.
#pragma once

#include <functional>
#include <vector>

#include "pipeline/model_fits.h"
#include "relations/permutation.h"

namespace quor {

// One permutation as it was dealt.
struct PermutationDeal {
    int p = 0;
    bool dealt = false;    // false: a restricted deal was abandoned
    double stayers = 0.0;  // the share of slots that kept a case of their own unit
    // For a worker: the case placed in each slot (a restricted deal), or the
    // stack position drawn for each slot, the cases still to be taken.
    std::vector<int> placed, positions;
};

// What the refits of one permutation give.
struct PermutationRefit {
    bool built = false;   // the design rows could be built (and the deal was done)
    int unfitted = 0;     // units whose model was not fitted
    std::vector<double> spreads;  // row k at k - 1; MISSING where none could be formed
};

// The structures of one permutation's refits.
struct RefitRoom {
    Mat<double> PERMVARS;  // NVARS x NCUR: the case data as dealt
    ModelDesign design;
    Mat<double> BPERM;     // MAXDESIGNCOLS x NUNITS: the coefficients of every unit
    Vec<double> UNITVEC;   // one coefficient row over the units

    // Allocates the room for the run's cases and units; a status.
    int allocate(const Run& r);
    // Releases what allocate took; failures go to ALLERR under STEPNAME.
    void release(StepContext& s);
};

// The refits of permutation DEAL.p on the case data in ROOM.PERMVARS: the
// design rows, the dot of the permutation, the quiet fits of every unit into
// BPERM and the spread of each coefficient row 1..NSLOPES, measured as the
// slope statistics measure it (with DEBUGPERM the spreads of permutations 1
// to 9 are listed). An abandoned deal only gets its dot.
PermutationRefit refit_permutation(StepContext& s, RefitRoom& room, const PermutationDeal& deal);

// What the test does with each permutation, in order on the calling thread.
struct PermutationSteps {
    // Deals permutation p, its listing to IO: into ROOM's PERMVARS when ROOM
    // is given (the refits run on this thread), else into the deal's list of
    // placed cases or of stack positions (a worker places them).
    std::function<PermutationDeal(int p, Io& io, RefitRoom* room)> deal;
    // Takes the refits of a permutation into the test's counts.
    std::function<void(const PermutationDeal&, const PermutationRefit&)> count;
};

// Permutations 1..NPERM: each dealt, refitted and counted, the refits on up
// to THREADS worker threads (none when THREADS < 2 or the workers' room cannot
// be had: then the refits run on the calling thread in S with ROOM).
void run_permutations(StepContext& s, RefitRoom& room, int NPERM, int THREADS, const PermutationSteps& steps);

}  // namespace quor
