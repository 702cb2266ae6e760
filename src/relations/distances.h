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
#include "core/missing_value.h"
#include "platform/io.h"

namespace quor {

// Largest number of units the pair matrices hold.
inline constexpr int MAX_PAIRED_UNITS = 2400;

// The units whose values DO_GEO_DIST and DO_DIFF_DIST read: variable k of
// unit i at VARS(k, i), NV variables named in NAMES, the ids that the listing
// and the messages show. NPAIRED units are worked out; NUNITS are restored.
struct DistanceUnits {
    int NUNITS = 0;
    int NPAIRED = 0;
    MatRef<const double> VARS;
    int NV = 0;
    VecRef<std::string> NAMES;
    VecRef<const std::int32_t> GPID;
    double XMISS = MISSING_VALUE;  // the missing value, also of a pair without one
    bool SOCIALDATA = false;
    bool SHOWPAIRS = false;  // the pair listing in the run log
};

// The arguments of DO_GEO_DIST, named; the members under "in and out" and
// "out" carry the results back. Of the units only those marked in DOGROUP
// are worked out.
struct GeoDistArgs : DistanceUnits {
    VecRef<const bool> DOGROUP;
    int DISTTYPE = 2;  // 2 geographic, otherwise flat
    // The silent look-up of the coordinates by name.
    bool ABBREVOK = false;
    int NABBR = 5, MAXLEN = 60;
    bool OKEMPTY = false;

    // In and out: the distances are done (then they are only restored); the
    // columns of the two coordinates; whether a look-up listed the names;
    // the failure.
    bool HAVEGEO = false;
    int LATVAR = 0, LONVAR = 0;
    bool LISTED = false;
    bool IERR = false;

    // Out: the pairs, their restore copy, their marks and the largest
    // distance.
    MatRef<double> DIST, SAVEDIST;
    MatRef<bool> DIST_DONE;
    double MAXDIST = 0.0;
};

void DO_GEO_DIST(Io& io, ChooserMemory& choosers, GeoDistArgs& args);

// The units and pair matrices whose distances refresh_unit_distances works
// out again. Unit u's pairs lie at row and column AT(u) of the pair matrices
// (AT ascending); its coordinates are variables LATVAR and LONVAR of VARS,
// at VARS(LATVAR, u) and VARS(LONVAR, u); DISTTYPE 2 is geographic, any
// other flat.
struct UnitDistances {
    MatRef<double> DIST, SAVEDIST;
    MatRef<bool> DIST_DONE;
    VecRef<const std::int32_t> AT;
    int NUNITS = 0;
    int DISTTYPE = 2;
    MatRef<const double> VARS;
    int LATVAR = 0, LONVAR = 0;
    double XMISS = MISSING_VALUE;
};

// The pairs (i, j), i < j, of the units of which i or j is marked in REDO
// (with UNMARKED only those not marked in DIST_DONE), computed as
// DO_GEO_DIST computes them, without a question or a message: into both
// triangles of DIST and the upper triangle of SAVEDIST, and marked. A pair
// with a missing coordinate, or whose distance is not a number, gets XMISS.
// False, with nothing changed, when the pair matrices are too small or the
// work storage cannot be had.
bool refresh_unit_distances(const UnitDistances& units, VecRef<const bool> REDO, bool UNMARKED);

// The arguments of DO_DIFF_DIST, named; the members under "in and out" and
// "out" carry the results back.
struct DiffDistArgs : DistanceUnits {
    // Social data have the position only once their groups are built.
    bool SOCIALBUILT = false;

    // In and out: the distances are done (then they are only restored); the
    // failure.
    bool HAVEDIFF = false;
    bool IERR = false;

    // Out: the pairs, their restore copy (lower triangle), their marks and
    // the largest distance.
    MatRef<double> DIST, SAVEDIST;
    MatRef<bool> DIST_DONE;
    double MAXDIST = 0.0;
};

void DO_DIFF_DIST(Io& io, ChooserMemory& choosers, DiffDistArgs& args);

// The arguments of DO_OUT_DIST, named; the members under "in and out" and
// "out" carry the results back.
struct OutDistArgs {
    // The relation records: NRELVARS (at most 10) variables named in
    // RELVARNAME, NREL records, variable k of record r at RELAT_VARS(k, r),
    // its two units RELEGO(r) and RELALTER(r), each in 1..NUNITS.
    int NUNITS = 0;
    int NREL = 0;
    MatRef<const double> RELAT_VARS;
    int NRELVARS = 0;
    VecRef<std::string> RELVARNAME;
    VecRef<const std::int32_t> RELEGO, RELALTER;
    double XMISS = MISSING_VALUE;  // the value of the pairs without a record
    bool SOCIALDATA = false;

    // In and out: the distances are done (then they are only restored); the
    // failure.
    bool HAVEOUT = false;
    bool IERR = false;

    // Out: the pairs, their restore copy (upper triangle of SAVEDIST3), their
    // marks and the largest distance.
    MatRef<double> DIST, SAVEDIST3;
    MatRef<bool> DIST_DONE;
    double MAXDIST = 0.0;
};

void DO_OUT_DIST(Io& io, ChooserMemory& choosers, OutDistArgs& args);

}  // namespace quor
