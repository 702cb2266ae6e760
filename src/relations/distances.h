// Distances between units.
//
// DO_GEO_DIST (great-circle distances in statute miles from latitude and
// longitude, or flat distances from X and Y), DO_DIFF_DIST (the absolute
// difference of one position variable) and DO_OUT_DIST (one variable of the
// relation records) fill DIST at (i, j) and (j, i) and keep a restore copy:
// geographic or flat distances in the upper triangle of SAVEDIST, difference
// distances in its lower triangle, relation distances in the upper triangle of
// SAVEDIST3 (its lower triangle belongs to the social distances). Called with
// its done flag true a routine only restores, into both triangles of DIST.
//
// Every call sets MAXDIST to the largest distance it put into DIST. A fresh
// computation works out every pair it visits, whatever DIST_DONE holds, so
// DIST never keeps distances of an earlier kind under a new label; it marks
// each pair it writes. A pair with a missing value gets MISSING in both
// triangles and in the restore copy.
//
// Failures set IERR and leave the kind's done flag false: more rows than the
// pair matrices hold (message 138), geographic distances on social data,
// difference distances before the groups exist, a relation record naming a
// unit outside 1..NUNITS (message 173), the user giving up a variable choice,
// a distance that is not a number (message 226; the pair is not stored).
#pragma once

#include <cstdint>
#include <string>

#include "console/choosers.h"
#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Largest number of units the pair matrices hold.
inline constexpr int MAX_PAIRED_UNITS = 2400;

void DO_GEO_DIST(Io& io, ChooserMemory& choosers, bool& HAVEGEO, MatRef<double> DIST, MatRef<double> SAVEDIST, int NUNITS,
                 bool SOCIALDATA, int DISTTYPE, VecRef<std::string> NAMES, bool& IERR, int& LATVAR, int& LONVAR,
                 int NPAIRED, VecRef<const std::int32_t> GPID, MatRef<const double> VARS, int NV, bool ABBREVOK,
                 int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED, MatRef<bool> DIST_DONE, double XMISS,
                 bool SHOWPAIRS, VecRef<const bool> DOGROUP, double& MAXDIST);

// The pairs (i, j), i < j, of units 1..NUNITS of which i or j is marked in
// REDO (with UNMARKED only those not marked in DIST_DONE), computed as
// DO_GEO_DIST computes them (geographic for DISTTYPE 2, flat otherwise) from
// columns LATVAR and LONVAR of the unit data VARS, without a question or a
// message. Unit u's pairs lie at row and column AT(u) of the pair matrices
// (AT ascending): into both triangles of DIST and the upper triangle of
// SAVEDIST, and marked. A pair with a missing coordinate, or whose distance
// is not a number, gets XMISS. False, with nothing changed, when the pair
// matrices are too small or the work storage cannot be had.
bool refresh_unit_distances(MatRef<double> DIST, MatRef<double> SAVEDIST, MatRef<bool> DIST_DONE,
                            VecRef<const std::int32_t> AT, int NUNITS, VecRef<const bool> REDO, bool UNMARKED,
                            int DISTTYPE, MatRef<const double> VARS, int LATVAR, int LONVAR, double XMISS);

void DO_DIFF_DIST(Io& io, ChooserMemory& choosers, bool& HAVEDIFF, MatRef<double> DIST, MatRef<double> SAVEDIST,
                  int NUNITS, bool SOCIALDATA, VecRef<std::string> NAMES, bool& IERR, int NPAIRED,
                  VecRef<const std::int32_t> GPID, MatRef<const double> VARS, int NV, MatRef<bool> DIST_DONE,
                  double XMISS, bool SOCIALBUILT, bool SHOWPAIRS, double& MAXDIST);

// RELAT_VARS: NRELVARS (at most 10) x NREL values, variable index first;
// RELEGO, RELALTER: the two units of each record. XMISS marks the pairs
// without a record.
void DO_OUT_DIST(Io& io, ChooserMemory& choosers, int NUNITS, bool& HAVEOUT, MatRef<double> DIST,
                 MatRef<double> SAVEDIST3, bool SOCIALDATA, int NREL, VecRef<std::string> RELVARNAME, int NRELVARS,
                 MatRef<const double> RELAT_VARS, MatRef<bool> DIST_DONE, bool& IERR,
                 VecRef<const std::int32_t> RELEGO, VecRef<const std::int32_t> RELALTER, double& MAXDIST,
                 double XMISS);

}  // namespace quor
