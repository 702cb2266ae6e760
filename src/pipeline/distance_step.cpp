// The distance step: by the kind chosen, the geographic or flat, difference
// or relation distances of the group-relation routines, or the social
// distances; and the room of the pair matrices shared with the correlation
// step.
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "relations/distances.h"
#include "relations/pair_steps.h"
#include "pipeline/analysis_steps.h"

namespace quor {

namespace {

// The data the library distances are taken from: the units of nested cases,
// otherwise the cases.
struct DistanceData {
    VecRef<std::string> names;
    VecRef<const std::int32_t> ids;
    MatRef<const double> values;
    int nv;
    int rows;
};

DistanceData distance_data(Run& r) {
    if (r.data.NESTED) return {vec_ref(r.data.VAR2NAME), r.data.GPID2, r.data.VARS2, r.file.NVAR2, r.data.NUNITS};
    return {vec_ref(r.data.VARNAME), r.data.GPID, r.data.VARS, r.data.NVARS, r.data.NCUR};
}

// The units part of the arguments of the geographic and difference kinds.
void fill_units(DistanceUnits& a, const Run& r, const DistanceData& d) {
    a.NUNITS = r.data.NUNITS;
    a.NPAIRED = d.rows;
    a.VARS = d.values;
    a.NV = d.nv;
    a.NAMES = d.names;
    a.GPID = d.ids;
    a.XMISS = r.fixed.MISSING;
    a.SOCIALDATA = r.file.SOCIALDATA;
    a.SHOWPAIRS = r.settings.DUMP;
}

void outside_distances(StepContext& s) {
    Run& r = s.run;
    OutDistArgs a;
    a.NUNITS = r.data.NUNITS;
    a.NREL = r.relations.NREL;
    a.RELAT_VARS = r.relations.RELAT_VARS;
    a.NRELVARS = r.relations.NRELVARS;
    a.RELVARNAME = vec_ref(r.relations.RELVARNAME);
    a.RELEGO = r.relations.RELEGO;
    a.RELALTER = r.relations.RELALTER;
    a.XMISS = r.fixed.MISSING;
    a.SOCIALDATA = r.file.SOCIALDATA;
    a.HAVEOUT = r.record.HAVEOUT;
    a.IERR = r.IERR;
    a.DIST = r.pairs.DIST;
    a.SAVEDIST3 = r.pairs.SAVEDIST3;
    a.DIST_DONE = r.pairs.DIST_DONE;
    a.MAXDIST = r.pairs.MAXDIST;
    DO_OUT_DIST(s.io, s.choosers, a);
    r.record.HAVEOUT = a.HAVEOUT;
    r.IERR = a.IERR;
    r.pairs.MAXDIST = a.MAXDIST;
}

void difference_distances(StepContext& s, const DistanceData& d) {
    Run& r = s.run;
    DiffDistArgs a;
    fill_units(a, r, d);
    a.SOCIALBUILT = r.data.GROUPSMADE;
    a.HAVEDIFF = r.file.HAVEDIFF;
    a.IERR = r.IERR;
    a.DIST = r.pairs.DIST;
    a.SAVEDIST = r.pairs.SAVEDIST;
    a.DIST_DONE = r.pairs.DIST_DONE;
    a.MAXDIST = r.pairs.MAXDIST;
    DO_DIFF_DIST(s.io, s.choosers, a);
    r.file.HAVEDIFF = a.HAVEDIFF;
    r.IERR = a.IERR;
    r.pairs.MAXDIST = a.MAXDIST;
}

void geographic_distances(StepContext& s, const DistanceData& d) {
    Run& r = s.run;
    // The positions of the two coordinates are found by name on every call.
    GeoDistArgs a;
    fill_units(a, r, d);
    a.DOGROUP = r.file.DOGROUP;
    a.DISTTYPE = r.file.DISTTYPE;
    a.ABBREVOK = r.fixed.ABBREV;
    a.NABBR = r.fixed.NABBR;
    a.MAXLEN = r.fixed.NAMELEN;
    a.OKEMPTY = false;
    a.HAVEGEO = r.file.HAVEGEO;
    a.IERR = r.IERR;
    a.DIST = r.pairs.DIST;
    a.SAVEDIST = r.pairs.SAVEDIST;
    a.DIST_DONE = r.pairs.DIST_DONE;
    a.MAXDIST = r.pairs.MAXDIST;
    DO_GEO_DIST(s.io, s.choosers, a);
    r.file.HAVEGEO = a.HAVEGEO;
    r.IERR = a.IERR;
    r.pairs.MAXDIST = a.MAXDIST;
}

}  // namespace

bool make_room_for_pairs(StepContext& s, int rows) {
    Run& r = s.run;
    if (!pairs_fit(s.io, rows, {}, r.IERR)) return false;
    if (r.pairs.rows() >= rows) return true;
    int status = r.pairs.set_rows(rows);
    if (status != ALLOC_OK) ALLERR(s.io, status, r.IERR, r.record.STEPNAME);
    // Nothing of the earlier pairs is left.
    r.file.HAVEGEO = r.file.HAVEDIFF = r.record.HAVEOUT = r.record.HAVESOCIAL = false;
    r.file.HAVESINGLE = r.file.HAVEMULT = false;
    r.file.HAVEDIST = r.file.HAVECORR = false;
    r.file.DISTROWS = r.file.GAMROWS = 0;
    return status == ALLOC_OK;
}

StepResult distance_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.file.DISTTYPE != DIST_GEO && r.file.DISTTYPE != DIST_FLAT && r.file.DISTTYPE != DIST_DIFF &&
        r.file.DISTTYPE != DIST_OUT) {
        if (r.file.SOCIALSEL) return social_distance(s);
        // No kind chosen: nothing is computed, and DIST is not declared filled.
        io.window_log(" No kind of distance chosen; type GEO, FLAT, DIFFER, OUTSIDE or SOCIAL with DIST.");
        return StepResult::failed;
    }

    // The matrices of the kind, allocated when first used.
    const bool room = r.file.DISTTYPE == DIST_OUT ? need_pairs(s, r.pairs.DIST, r.pairs.SAVEDIST3, r.pairs.DIST_DONE)
                                                  : need_pairs(s, r.pairs.DIST, r.pairs.SAVEDIST, r.pairs.DIST_DONE);
    if (!room) {
        r.file.HAVEDIST = false;
        r.file.DISTROWS = 0;
        return StepResult::abandon;
    }
    bool* done = nullptr;
    int rows = 0;
    if (r.file.DISTTYPE == DIST_OUT) {
        // OUTSIDE may have been chosen on a line whose FREE RELATE then
        // released the relations.
        if (!r.file.RELLOADED) {
            io.window_log(ff("Relational data not loaded; use RELATE"));
            r.record.HAVEOUT = r.file.HAVEDIST = false;
            r.file.DISTROWS = 0;
            return StepResult::failed;
        }
        done = &r.record.HAVEOUT;
        rows = r.data.NUNITS;
        outside_distances(s);
    } else {
        DistanceData d = distance_data(r);
        rows = d.rows;
        if (r.file.DISTTYPE == DIST_DIFF) {
            done = &r.file.HAVEDIFF;
            difference_distances(s, d);
        } else {
            done = &r.file.HAVEGEO;
            geographic_distances(s, d);
        }
    }
    if (r.IERR) {
        // DIST may be half new or of an earlier kind: not to be used.
        *done = false;
        r.file.HAVEDIST = false;
        r.file.DISTROWS = 0;
        return StepResult::failed;
    }
    r.file.DISTROWS = rows;
    return StepResult::ok;
}

bool correlation_at_case_level(const Run& r) { return !r.data.NESTED || r.file.SOCIALSEL; }

}  // namespace quor
