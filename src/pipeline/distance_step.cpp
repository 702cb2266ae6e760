// The distance step: by the kind chosen, the geographic or flat, difference
// or relation distances of the group-relation routines, or the social
// distances; and the room of the pair matrices shared with the correlation
// step.
#include "matrix/allerr.h"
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
    if (r.NESTED) return {vec_ref(r.VAR2NAME), r.GPID2, r.VARS2, r.NVAR2, r.NUNITS};
    return {vec_ref(r.VARNAME), r.GPID, r.VARS, r.NVARS, r.NCUR};
}

}  // namespace

bool make_room_for_pairs(StepContext& s, int rows) {
    Run& r = s.run;
    if (!pairs_fit(s.io, rows, {}, r.IERR)) return false;
    if (room_of(r.DIST.ref()) >= rows) return true;
    const int old = room_of(r.DIST.ref());
    int status = r.size_pair_matrices(rows);
    if (status != ALLOC_OK) {
        ALLERR(s.io, status, r.IERR, r.STEPNAME);
        // Back to the old size, so that the pair matrices exist whatever happens.
        (void)r.size_pair_matrices(old);
    }
    // Nothing of the earlier pairs is left.
    r.HAVEGEO = r.HAVEDIFF = r.HAVEOUT = r.HAVESOCIAL = false;
    r.HAVESINGLE = r.HAVEMULT = false;
    r.HAVEDIST = r.HAVECORR = false;
    r.DISTROWS = r.GAMROWS = 0;
    return status == ALLOC_OK;
}

StepResult distance_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.DISTTYPE != DIST_GEO && r.DISTTYPE != DIST_FLAT && r.DISTTYPE != DIST_DIFF && r.DISTTYPE != DIST_OUT) {
        if (r.SOCIALSEL) return social_distance(s);
        // No kind chosen: nothing is computed, and DIST is not declared filled.
        return StepResult::failed;
    }

    bool* done = nullptr;
    int rows = 0;
    if (r.DISTTYPE == DIST_OUT) {
        done = &r.HAVEOUT;
        rows = r.NUNITS;
        DO_OUT_DIST(io, s.choosers, r.NUNITS, r.HAVEOUT, r.DIST, r.SAVEDIST3, r.SOCIALDATA, r.NREL,
                    vec_ref(r.RELVARNAME), r.NRELVARS, r.RELAT_VARS, r.DIST_DONE, r.IERR, r.RELEGO, r.RELALTER,
                    r.MAXDIST, r.MISSING);
    } else {
        DistanceData d = distance_data(r);
        rows = d.rows;
        if (r.DISTTYPE == DIST_DIFF) {
            done = &r.HAVEDIFF;
            DO_DIFF_DIST(io, s.choosers, r.HAVEDIFF, r.DIST, r.SAVEDIST, r.NUNITS, r.SOCIALDATA, d.names, r.IERR,
                         d.rows, d.ids, d.values, d.nv, r.DIST_DONE, r.MISSING, r.GROUPSMADE, r.DUMP, r.MAXDIST);
        } else {
            done = &r.HAVEGEO;
            // The positions of the two coordinates are found by name on every call.
            int first = 0, second = 0;
            bool listed = false;
            DO_GEO_DIST(io, s.choosers, r.HAVEGEO, r.DIST, r.SAVEDIST, r.NUNITS, r.SOCIALDATA, r.DISTTYPE, d.names,
                        r.IERR, first, second, d.rows, d.ids, d.values, d.nv, r.ABBREV, r.NABBR, r.NAMELEN, false,
                        listed, r.DIST_DONE, r.MISSING, r.DUMP, r.DOGROUP, r.MAXDIST);
        }
    }
    if (r.IERR) {
        // DIST may be half new or of an earlier kind: not to be used.
        *done = false;
        r.HAVEDIST = false;
        r.DISTROWS = 0;
        return StepResult::failed;
    }
    r.DISTROWS = rows;
    return StepResult::ok;
}

bool correlation_at_case_level(const Run& r) { return !r.NESTED || r.SOCIALSEL; }

}  // namespace quor
