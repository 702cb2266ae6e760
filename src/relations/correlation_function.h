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
#include "platform/io.h"

namespace quor {

void DO_SINGLE_CORR(Io& io, ChooserMemory& choosers, bool& HAVESINGLE, int NPAIRED, MatRef<double> GAM,
                    MatRef<double> SAVEGAM, double XMISS, int NV, int FTYPE, VecRef<std::string> VARNAME,
                    VecRef<std::string> SAVE_NAME, MatRef<const double> VARS, bool SHOWPAIRS, bool USEMASK,
                    VecRef<const bool> DOGROUP, int& NMISSPAIR, VecRef<const std::int32_t> GPID, bool TIMEMODE,
                    VecRef<const double> TIME, VecRef<double> VEC_NOW, bool& IERR);

void DO_MULT_CORR(Io& io, ChooserMemory& choosers, bool& HAVEMULT, int NPAIRED, MatRef<double> GAM, MatRef<double> SAVEGAM,
                  double XMISS, bool& CLEARED, bool BYWORDS, bool CHOOSEFLAG, bool HASNAMES,
                  VecRef<const std::string> CAPSNAME, int NV, VecRef<std::string> VARNAME, MatRef<const double> VARS,
                  bool SHOWPAIRS, int& NMISSPAIR, VecRef<const std::int32_t> GPID, bool PRODUCT,
                  VecRef<double> VEC_NOW, bool STANDARD, bool RESCALE, bool RANKS, bool& IERR);

}  // namespace quor
