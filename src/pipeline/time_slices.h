// Time: the time variable and its window (TIME, NOTIME), the stepping through
// time slices (MOVE, NOMOVE), the times of the units and the windows the
// field effect tests, and the trend summary after the last slice.
#pragma once

#include "core/mat.h"
#include "pipeline/steps.h"

namespace quor {

// Whether a time is a time at all: the missing value and a value that is not
// a number are not.
bool is_time(double t, double missing);

// The window test of one unit against the slice time: the difference, cut to
// its integer part, is not greater than the window. A unit without a time
// lies outside every window.
bool inside_slice(double unit_time, double slice_time, double window, double missing);

// The window test of a pair without slices: the difference of the two times
// is not greater than the window. A pair with a unit without a time is outside.
bool inside_pair_window(double ti, double tj, double window, double missing);

// The time of each row of the pair matrices, UNIT_TIME(1..its size), from TIME:
// unit times as they stand when TIME was filled per unit; for units that are
// groups of cases, the time of the group's first case; for units that are
// cases, the case's time (its group's time when TIME holds group times).
// A unit without a time gets the missing value.
void unit_times(const Run& r, VecRef<double> UNIT_TIME);

// After the last slice of a MOVE line with SUMMARY on: the four figures of
// the slices that reached results (RECORDED(t) true) are stretched over 500
// points in a buffer of their own and drawn as trends against time; the kept
// curves are then forgotten. Fewer than two such slices draw nothing and say so.
void time_slice_summary(StepContext& s, VecRef<const bool> RECORDED);

}  // namespace quor
