// Correlation functions between units: a likeness value for every pair.
//
// DO_SINGLE_CORR works from one chosen variable ("slope") with one of two
// formulas: FTYPE 1, the cosine of the angle between lines of slopes a and b,
// (1 + ab) / (sqrt(a^2 + 1) sqrt(b^2 + 1)); FTYPE 2, 1 - |a - b| / 2.
// DO_MULT_CORR works from several chosen variables, taken in column order, in
// one of three forms: the percentile form (RANKS: the mean over the shared
// variables of the pair's closeness score among all pairs), the pair form (the
// root-mean-square difference of the standardised values under the min-max
// transform, 1 meaning alike) or, with PRODUCT, the profile cosine. Its
// variables are typed as a line of names (BYWORDS, CHOOSEWORDS over CAPSNAME)
// or chosen by one question per variable (CHOOSEIVS over VARNAME, by name
// when HASNAMES, with CHOOSEFLAG as its hint on reversed choices and an X
// giving up); a reversed choice counts as a plain one.
//
// Both write the pair's value at GAM(i, j) and GAM(j, i) (XMISS for a pair
// without one), a value per unit into VEC_NOW, and a restore copy: the single
// function in the upper triangle of SAVEGAM, the multi-variable one in its
// lower triangle. Called with the done flag true they only restore.
//
// Failures set IERR and leave the done flag false, so the caller does not
// take the function as available: the user giving up the choice (nothing
// changes), more units than the pair matrices hold (message 138), a pair value
// that is not a number (message 226), no pair with a value ("No valid
// correlation function observations."), and for DO_MULT_CORR a chosen
// variable that cannot be standardised (fewer than two present values, or no
// spread), refused before anything is computed.
#pragma once

#include <cstdint>
#include <string>

#include "console/choosers.h"
#include "core/mat.h"
#include "core/missing_value.h"
#include "platform/io.h"

namespace quor {

// The arguments of DO_SINGLE_CORR, named; the members under "in and out"
// and "out" carry the results back.
struct SingleCorrArgs {
    // The units: variable k of unit i at VARS(k, i), NV variables named in
    // VARNAME, the ids that the listing and the messages show; with USEMASK
    // only the units marked in DOGROUP take part.
    int NPAIRED = 0;
    MatRef<const double> VARS;
    int NV = 0;
    VecRef<std::string> VARNAME;
    VecRef<const std::int32_t> GPID;
    double XMISS = MISSING_VALUE;  // the missing value, also of a pair without one
    bool USEMASK = false;
    VecRef<const bool> DOGROUP;
    int FTYPE = 1;  // the formula: 1 the cosine, 2 1 - |a - b| / 2
    // The pair listing in the run log, with the units' times in TIMEMODE.
    bool SHOWPAIRS = false;
    bool TIMEMODE = false;
    VecRef<const double> TIME;

    // In and out: the function is done (then it is only restored); the
    // pairs without a value, added to; the failure.
    bool HAVESINGLE = false;
    int NMISSPAIR = 0;
    bool IERR = false;

    // Out: the pair values, their restore copy, the value of every unit, and
    // the chosen variable's name in SAVE_NAME(6).
    MatRef<double> GAM, SAVEGAM;
    VecRef<double> VEC_NOW;
    VecRef<std::string> SAVE_NAME;
};

void DO_SINGLE_CORR(Io& io, ChooserMemory& choosers, SingleCorrArgs& args);

// The arguments of DO_MULT_CORR, named; the members under "in and out" and
// "out" carry the results back.
struct MultCorrArgs {
    // The units: variable k of unit i at VARS(k, i), NV variables named in
    // VARNAME (CAPSNAME in capitals, HASNAMES when the file named them), the
    // ids that the listing and the messages show.
    int NPAIRED = 0;
    MatRef<const double> VARS;
    int NV = 0;
    VecRef<std::string> VARNAME;
    VecRef<const std::string> CAPSNAME;
    bool HASNAMES = false;
    VecRef<const std::int32_t> GPID;
    double XMISS = MISSING_VALUE;  // the missing value, also of a pair without one
    // The choice: typed as a line of names (BYWORDS), or one question per
    // variable with CHOOSEFLAG as its hint on reversed choices.
    bool BYWORDS = false;
    bool CHOOSEFLAG = false;
    // The form: the percentile form (RANKS), the profile cosine (PRODUCT),
    // or the pair form; STANDARD standardises the variables first, RESCALE
    // maps the pair form's smallest difference to 1.
    bool RANKS = false, PRODUCT = false, STANDARD = false, RESCALE = false;
    bool SHOWPAIRS = false;  // the pair listing in the run log

    // In and out: the function is done (then it is only restored); the
    // pairs without a value, added to; the failure.
    bool HAVEMULT = false;
    int NMISSPAIR = 0;
    bool IERR = false;

    // Out: the pair values, their restore copy, the value of every unit; and
    // CLEARED, always set false.
    MatRef<double> GAM, SAVEGAM;
    VecRef<double> VEC_NOW;
    bool CLEARED = false;
};

void DO_MULT_CORR(Io& io, ChooserMemory& choosers, MultCorrArgs& args);

}  // namespace quor
