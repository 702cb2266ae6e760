// The field-effect step: how the correlation function between units goes
// with the distance between them.
//
// For every time slice (one without MOVE, one per distinct time with it) the
// step selects the pairs of units that count into MASK, sums over them
//   NUM  = sum of GAM d w,   LDEN = sum of GAM w,   FDEN = sum of d w
// (d the distance, or ln(distance + 1) with LOG; w the pair weight with
// WEIGHT, else 1), and prints the unstandardized field effect NUM, its range
// NUM / LDEN, the standardized field effect NUM / FDEN, the field strength
// NUM / FDEN times the mean absolute per-unit value, and the number of pairs.
// A zero sum gives quotients that are not numbers, printed as such. Each
// slice that reaches its figures adds a record to the results file (with
// RESULTS on) and hands its pairs to the smoothed curve and its graph; after
// the last slice of a MOVE line the trend summary follows.
#pragma once

#include <cstddef>

#include "pipeline/smoothing.h"
#include "pipeline/steps.h"

namespace quor {

// The sums of one slice.
struct SliceSums {
    double NUM = 0.0;
    double LDEN = 0.0;
    double FDEN = 0.0;
    int NPAIRS = 0;
    double value_sum = 0.0;  // sum of the absolute per-unit values
    int value_count = 0;     // and their number
};

// The rows that DIST and GAM both describe: the units, or the cases when the
// pairs were taken at case level; 0 when the two describe different rows.
int paired_rows(const Run& r);

// What every slice of a MOVE line reads, read from the pair matrices once for
// all slices: the entries right of the diagonal of DIST, GAM and (with
// WEIGHT) WGHT over rows 1..N, packed row after row, so that a slice reads
// the rows it visits in one sweep each; FINITE(i): every pair (i, j), j > i,
// that the sums would take (present values, not left out by SELF or the unit
// flags) has a finite correlation, distance (logged with LOG), weight and
// product of correlation and weight, so that the zeros it adds outside a
// slice window are exact zeros and row i can be passed over there; and
// MASK_SET(i): row i of MASK may still select a pair right of the diagonal.
struct SliceRows {
    int n = 0;
    Vec<double> DIST, GAM, WGHT;
    Vec<bool> FINITE;
    Vec<bool> MASK_SET;
    bool mask_fresh = true;  // MASK is as the step started it: every row may select
    // Where row i (entries j = i + 1 .. n) starts in the packed rows.
    std::size_t offset(int i) const;
};

// Reads the rows of the pairs 1..N into ROWS. False when the storage cannot
// be had; the slices then read the pair matrices themselves.
bool slice_rows(const Run& r, int N, SliceRows& ROWS);

// The pair selection and the sums of one slice (SLICE_TIME its time with
// MOVE) over the rows 1..N of the pair matrices: writes MASK(i, j), i < j, and
// with DEBUGDO the pair listing to the log. UNIT_TIME holds each row's time
// (read with MOVE or TIMEON). With MOVE, ROWS (from slice_rows, or none) lets
// rows outside the slice be passed over without changing a result. LIST (or
// none) receives the pair list of the slice, the pairs counted in the order
// of the line forms, in the storage of its LIST, which holds every pair of
// the rows.
SliceSums slice_sums(Io& io, Run& r, int N, double SLICE_TIME, VecRef<const double> UNIT_TIME,
                     SliceRows* ROWS = nullptr, PairList* LIST = nullptr);

// The step, for its slot in Steps.
StepResult field_effect_step(StepContext& s);

}  // namespace quor
