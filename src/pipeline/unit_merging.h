// Unit merging: units whose model could not be fitted are joined with nearby
// unfitted units, pass after pass, so that the merged units gather enough
// cases for a fit.
#pragma once

#include "pipeline/model_fits.h"
#include "pipeline/steps.h"

namespace quor {

// The merging passes of a model step. The model step calls it after its
// fitting pass on a REGRESS line, and at once on a COLLAPSE NOW line, when
// COLLAPSE is on and UNID[0] > 1.0. DESIGN holds the design rows of the line's
// fit: with AUTO a pass that merged relabels and renumbers its GPLIST and
// fits the units again on it, and a further pass follows while more than one
// unit is left unfitted. DESIGN is null on a COLLAPSE NOW line, which has no
// design rows: its merging ends with its pass.
//
// The first pass saves the case data to the copy beside the data file ("M"
// and the data file's name; the data file itself is never written) and the
// unit data to the aggregate file; when either save fails nothing is merged.
// After each pass every unit array follows the surviving units (the unit
// data with the rows after NVAR2, BMAIN, DOGROUP, DOGROUP2, DOGROUP3, the
// sizes and ids, unit times; the pair matrices through a map of the
// surviving units, and packed to them when merging ends), UNID[0] counts one
// unfitted unit less per merge, and the merged units' geographic distances
// are computed afresh from their merged coordinates (other kinds have none
// until they are computed again). A pass costs what it changes: the pairs are
// kept sorted from pass to pass, and only the merged units' pairs are worked
// out and sorted in. Merging has no failure that drops the line: the result
// is always ok, and the model step goes on (work storage that cannot be had
// throws, after the pair matrices have followed the merges made).
StepResult merge_units(StepContext& s, ModelDesign* design);

// What COLLAPSE needs in order to merge, each asked where it is known:
enum class CollapseCheck {
    // distances are defined (HAVEDIST): asked by the COLLAPSE keyword and
    // when a model step begins, which then turns COLLAPSE off;
    distances,
    // COLLAPSE is on and more than one unit is left unfitted (UNID[0] > 1):
    // asked after the model step's fit and after each fit between passes;
    unfitted,
    // the pair matrices hold the pairs of the units, not of the cases
    // (DISTROWS == NUNITS): asked when merging begins.
    unit_pairs,
};

// Whether COLLAPSE may merge as far as CHECK goes. Every condition under
// which COLLAPSE merges is decided here.
bool collapse_may_merge(const Run& r, CollapseCheck check);

// Says that merging does not go on for want of the distances it needs.
void say_collapse_aborted(Io& io);

}  // namespace quor
