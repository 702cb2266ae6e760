// The analysis steps of the command loop that build what the field effect
// pairs: the distance step (with the social distances it computes itself),
// the correlation step and the weighting step.
//
// Each returns how the line goes on. The command loop clears the error flag
// before a step and records it as done when it returns ok with the flag
// clear; these steps also clear HAVEDIST, the kind's done flag and the row
// counts DISTROWS / GAMROWS when they fail, so no later stage takes stale or
// half-built pairs for valid ones.
//
// Rows of the pairs. Distances of the library kinds and correlations of
// nested data (unless the social kind is chosen) describe the units 1..NUNITS.
// Social distances and correlations at case level describe the cases
// 1..NCASES: every pair of cases takes the distance of its two social groups,
// so DIST and GAM describe the same rows after SOCIAL DIST CORR. At most 2400
// rows fit the pair matrices; they grow to the cases when the cases are
// paired, which clears every earlier pair result.
#pragma once

#include "matrix/allerr.h"
#include "pipeline/steps.h"

namespace quor {

StepResult distance_step(StepContext& s);
StepResult correlation_step(StepContext& s);
StepResult weighting_step(StepContext& s);

// The social grouping by chosen variables and the social distances laid out
// over the cases (Hamming: sum of absolute differences; Cartesian: Euclidean).
StepResult social_distance(StepContext& s);

// True when the correlation step works on the cases: cases not nested in
// groups, or the social kind chosen.
bool correlation_at_case_level(const Run& r);

// Makes the pair matrices hold `rows` rows (at most 2400; more gives message
// 138). When they must grow, the earlier pair results are gone: their done
// flags, HAVEDIST, HAVECORR and the row counts are cleared. False, with IERR
// set, when the rows cannot be held.
bool make_room_for_pairs(StepContext& s, int rows);

// Allocates the pair matrices a step is about to use, each when it first is
// (PairMatrices::need). False, with the failure reported through ALLERR under
// STEPNAME, when one cannot be had.
template <class... M>
bool need_pairs(StepContext& s, M&... matrices) {
    int status = ALLOC_OK;
    ((status = status == ALLOC_OK ? s.run.pairs.need(matrices) : status), ...);
    if (status == ALLOC_OK) return true;
    ALLERR(s.io, status, s.run.IERR, s.run.record.STEPNAME);
    return false;
}

}  // namespace quor
