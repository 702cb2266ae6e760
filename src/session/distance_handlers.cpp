// Handlers of the first stretch of the keyword pass: the relational data, the
// field-effect request, the defaults, the kind of distance, the correlation
// request, the permutation request and the two ends EXIT and FILE.
#include <cstdint>

#include "console/messages.h"
#include "console/prompts.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

Flow handle_do(Session& s) {
    Run& r = s.run;
    r.line.DOREQ = true;
    r.line.PERMUTEREQ = false;
    r.requests.PERMDIST = false;
    return Flow::next;
}

Flow clear_error_flag(Session& s) {
    s.run.IERR = false;
    return Flow::next;
}

Flow handle_defaults(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    // A refused number of permutations or radius never replaces the setting:
    // the question comes again with the value in force as its current value.
    for (;;) {
        std::int32_t nperm = r.settings.NPERM;
        CHANGEINTDEF(io, "Number of permutations?", nperm);
        if (nperm >= 1 && nperm <= MAXPERM_RUN) {
            r.settings.NPERM = nperm;
            break;
        }
        io.window_log(ff("Number of permutations must be from 1 to 1000."));
    }
    for (;;) {
        if (r.settings.PCTRADIUS)
            io.window_log(ff("Radius is now set as percentage of maximum distance."));
        else
            io.log_window(ff("Radius is now set as given in statute miles."));
        double radius = r.settings.RADIUS;
        CHANGEREALDEF(io, "Radius for permutation / aggregation?", radius);
        if (r.settings.PCTRADIUS && radius > 100.0) {
            io.log_window(ff("Please express as percentage of maximum distance."));
            continue;
        }
        // A radius that is not a number would let every pair through.
        if (radius > 0.0) {
            r.settings.RADIUS = radius;
            break;
        }
        io.window_log(ff("Your radius must be positive."));
    }
    CHANGEINTDEF(io, "Number of pairs to collapse in any pass?", r.settings.NCOLLAPSE);
    CHANGEREALDEF(io, "Value of time window?", r.settings.TWINDOW);
    CHANGEREALDEF(io, "And the horizon considered by COLLAPSE as 'Now'?", r.settings.NOWHORIZON);
    CHANGEINTDEF(io, "Size of kernel (bigger number is smaller window)?", r.settings.KERNEL);
    if (r.settings.KERNEL < 3) {
        io.log_window(ff("That is a silly value.  QUOR is setting it to 20."));
        r.settings.KERNEL = 20;
    }
    return Flow::next;
}

namespace {
// Records which of the geographic (or flat), difference and social kinds of
// distance was chosen last, and the distance type.
Flow select_distance_kind(Run& r, int disttype, bool geo, bool diff, bool social) {
    r.file.DISTTYPE = disttype;
    r.file.GEOSEL = geo;
    r.settings.DIFFSEL = diff;
    r.file.SOCIALSEL = social;
    return Flow::next;
}
}  // namespace

Flow handle_flat_or_geo(Session& s) {
    return select_distance_kind(s.run, s.run.on(kw::GEO) ? DIST_GEO : DIST_FLAT, true, false, false);
}

Flow handle_exit(Session&) { return Flow::exit_run; }

Flow handle_file(Session& s) {
    Run& r = s.run;
    if (r.on_demand.WGHT.allocated()) {
        int status = s.release_storage(r.on_demand.WGHT);
        bool ignored = false;
        if (status != ALLOC_OK) ALLERR(s.io, status, ignored, r.record.STEPNAME);
    }
    return Flow::new_file;
}

Flow handle_differ(Session& s) { return select_distance_kind(s.run, DIST_DIFF, false, true, false); }

Flow handle_corr(Session& s) {
    Run& r = s.run;
    // The correlation step computes afresh for the mode in force.
    if (r.file.CORRMODE == CORR_SINGLE) r.file.HAVESINGLE = false;
    if (r.file.CORRMODE == CORR_MULTIPLE) r.file.HAVEMULT = false;
    r.requests.CORRREQ = true;
    if (r.on(kw::Z)) r.settings.CORRZ = true;
    if (r.on(kw::NOZ)) r.settings.CORRZ = false;
    return Flow::next;
}

Flow handle_social(Session& s) {
    Run& r = s.run;
    r.data.GROUPSMADE = false;
    return select_distance_kind(r, r.file.HAMMINGSEL ? DIST_HAMMING : DIST_CARTESIAN, false, false, true);
}

namespace {
// The metric of the social distances: switching it forgets the social
// distances of the other metric.
Flow choose_social_metric(Run& r, bool cartesian) {
    bool& other = cartesian ? r.file.HAMMINGSEL : r.file.CARTSEL;
    if (other) r.record.HAVESOCIAL = false;
    r.file.CARTSEL = cartesian;
    r.file.HAMMINGSEL = !cartesian;
    r.file.DISTTYPE = cartesian ? DIST_CARTESIAN : DIST_HAMMING;
    return Flow::next;
}
}  // namespace

Flow handle_cartesian(Session& s) { return choose_social_metric(s.run, true); }
Flow handle_hamming(Session& s) { return choose_social_metric(s.run, false); }

Flow handle_permute(Session& s) {
    Run& r = s.run;
    r.line.PERMUTEREQ = true;
    r.line.DOREQ = false;
    // The kind of distance stays in force: a later PERMUTE DIST is checked
    // against it, and a later DIST computes it, as before this line.
    const int noted = r.file.DISTTYPE;
    r.file.CORRMODE = CORR_NONE;
    // Only a PERMUTE with DIST restricts its permutations.
    r.requests.PERMDIST = false;
    if (!r.on(kw::DIST)) return Flow::next;
    // A permutation restricted by distance needs distances of the noted kind.
    bool have = (noted == DIST_GEO && r.file.HAVEGEO) || (noted == DIST_DIFF && r.file.HAVEDIFF) ||
                ((noted == DIST_HAMMING || noted == DIST_CARTESIAN) && r.record.HAVESOCIAL);
    if (!have) {
        r.line.PERMUTEREQ = false;
        s.io.log_window(ff("No distance specified yet."));
    } else if (r.file.DISTROWS != r.data.NUNITS) {
        // Distances between the cases (social distances of nested cases) say
        // nothing about how far apart two groups are.
        r.line.PERMUTEREQ = false;
        s.io.log_window(ff("Permutations can be restricted only by distances between groups."));
    } else {
        r.requests.PERMDIST = true;
    }
    return Flow::next;
}

Flow handle_dist(Session& s) {
    Run& r = s.run;
    if (r.file.GEOSEL) r.file.HAVEGEO = false;
    if (r.settings.DIFFSEL) r.file.HAVEDIFF = false;
    if (r.file.OUTSEL) r.record.HAVEOUT = false;
    if (r.file.SOCIALSEL) r.data.GROUPSMADE = false;
    r.requests.DISTREQ = true;
    return Flow::next;
}

Flow handle_outside(Session& s) {
    Run& r = s.run;
    if (!r.file.RELLOADED) {
        s.io.window_log(ff("Relational data not loaded; use RELATE"));
        return Flow::abandon;
    }
    r.file.OUTSEL = true;
    r.file.DISTTYPE = DIST_OUT;
    return Flow::next;
}

}  // namespace quor
