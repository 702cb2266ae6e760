// Handlers of the first stretch of the keyword pass: the relational data, the
// field-effect request, the defaults, the kind of distance, the correlation
// request, the permutation request and the two ends EXIT and FILE.
#include <cmath>

#include "console/messages.h"
#include "console/prompts.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

Flow handle_do(Session& s) {
    Run& r = s.run;
    r.DOREQ = true;
    r.PERMUTEREQ = false;
    r.PERMDIST = false;
    return Flow::next;
}

Flow clear_error_flag(Session& s) {
    s.run.IERR = false;
    return Flow::next;
}

Flow handle_defaults(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    CHANGEINTDEF(io, "Number of permutations?", r.NPERM);
    if (r.NPERM > 1000) r.NPERM = 1000;
    for (;;) {
        if (r.PCTRADIUS)
            io.both(ff("Radius is now set as percentage of maximum distance."));
        else
            io.log_window(ff("Radius is now set as given in statute miles."));
        CHANGEREALDEF(io, "Radius for permutation / aggregation?", r.RADIUS);
        if (r.PCTRADIUS && r.RADIUS > 100.0) {
            io.log_window(ff("Please express as percentage of maximum distance."));
            continue;
        }
        if (r.RADIUS > 0.0 || std::isnan(r.RADIUS)) break;
        io.both(ff("Your radius must be positive."));
    }
    CHANGEINTDEF(io, "Number of pairs to collapse in any pass?", r.NCOLLAPSE);
    CHANGEREALDEF(io, "Value of time window?", r.TWINDOW);
    CHANGEREALDEF(io, "And the horizon considered by COLLAPSE as 'Now'?", r.NOWHORIZON);
    CHANGEINTDEF(io, "Size of kernel (bigger number is smaller window)?", r.KERNEL);
    if (r.KERNEL < 3) {
        io.log_window(ff("That is a silly value.  QUOR is setting it to 20."));
        r.KERNEL = 20;
    }
    return Flow::next;
}

namespace {
// Records which of the geographic (or flat), difference and social kinds of
// distance was chosen last, and the distance type.
Flow select_distance_kind(Run& r, int disttype, bool geo, bool diff, bool social) {
    r.DISTTYPE = disttype;
    r.GEOSEL = geo;
    r.DIFFSEL = diff;
    r.SOCIALSEL = social;
    return Flow::next;
}
}  // namespace

Flow handle_flat_or_geo(Session& s) {
    return select_distance_kind(s.run, s.run.on(kw::GEO) ? DIST_GEO : DIST_FLAT, true, false, false);
}

Flow handle_exit(Session&) { return Flow::exit_run; }

Flow handle_file(Session& s) {
    Run& r = s.run;
    if (r.WGHT.allocated()) {
        int status = s.release_storage(r.WGHT);
        bool ignored = false;
        if (status != ALLOC_OK) ALLERR(s.io, status, ignored, r.STEPNAME);
    }
    return Flow::new_file;
}

Flow handle_differ(Session& s) { return select_distance_kind(s.run, DIST_DIFF, false, true, false); }

Flow handle_corr(Session& s) {
    Run& r = s.run;
    // The correlation step computes afresh for the mode in force.
    if (r.CORRMODE == CORR_SINGLE) r.HAVESINGLE = false;
    if (r.CORRMODE == CORR_MULTIPLE) r.HAVEMULT = false;
    r.CORRREQ = true;
    if (r.on(kw::Z)) r.CORRZ = true;
    if (r.on(kw::NOZ)) r.CORRZ = false;
    return Flow::next;
}

Flow handle_social(Session& s) {
    Run& r = s.run;
    r.GROUPSMADE = false;
    return select_distance_kind(r, r.HAMMINGSEL ? DIST_HAMMING : DIST_CARTESIAN, false, false, true);
}

namespace {
// The metric of the social distances: switching it forgets the social
// distances of the other metric.
Flow choose_social_metric(Run& r, bool cartesian) {
    bool& other = cartesian ? r.HAMMINGSEL : r.CARTSEL;
    if (other) r.HAVESOCIAL = false;
    r.CARTSEL = cartesian;
    r.HAMMINGSEL = !cartesian;
    r.DISTTYPE = cartesian ? DIST_CARTESIAN : DIST_HAMMING;
    return Flow::next;
}
}  // namespace

Flow handle_cartesian(Session& s) { return choose_social_metric(s.run, true); }
Flow handle_hamming(Session& s) { return choose_social_metric(s.run, false); }

Flow handle_permute(Session& s) {
    Run& r = s.run;
    r.PERMUTEREQ = true;
    r.DOREQ = false;
    const int noted = r.DISTTYPE;
    r.DISTTYPE = DIST_NONE;
    r.CORRMODE = CORR_NONE;
    if (r.on(kw::DIST)) {
        // A permutation restricted by distance needs distances of the noted kind.
        bool have = (noted == DIST_GEO && r.HAVEGEO) || (noted == DIST_DIFF && r.HAVEDIFF) ||
                    ((noted == DIST_HAMMING || noted == DIST_CARTESIAN) && r.HAVESOCIAL);
        if (have) {
            r.PERMDIST = true;
        } else {
            r.PERMUTEREQ = false;
            s.io.log_window(ff("No distance specified yet."));
        }
    }
    return Flow::next;
}

Flow handle_dist(Session& s) {
    Run& r = s.run;
    if (r.GEOSEL) r.HAVEGEO = false;
    if (r.DIFFSEL) r.HAVEDIFF = false;
    if (r.OUTSEL) r.HAVEOUT = false;
    if (r.SOCIALSEL) r.GROUPSMADE = false;
    r.DISTREQ = true;
    return Flow::next;
}

Flow handle_outside(Session& s) {
    Run& r = s.run;
    if (!r.RELLOADED) {
        s.io.both(ff("Relational data not loaded; use RELATE"));
        return Flow::abandon;
    }
    r.OUTSEL = true;
    r.DISTTYPE = DIST_OUT;
    return Flow::next;
}

}  // namespace quor
