// Social distances: the cases are grouped by the combination of values they
// hold on the variables the user names, and two cases stand at the distance
// of their groups, a Hamming sum (absolute differences) or a Cartesian one
// (Euclidean) over the chosen variables present in both.
//
// All cases of one group hold the same chosen values, so the distance is
// worked out once per pair of groups and then laid out over the pairs of
// cases, in the pair order of the sorted rows.
#include <cmath>

#include "console/choosers.h"
#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/dumps.h"
#include "matrix/sorts.h"
#include "platform/number_text.h"
#include "pipeline/analysis_steps.h"
#include "state/list_question.h"

namespace quor {

namespace {

constexpr const char* kStepName = "Data Prep";

// Distance of sorted rows a and b of X over the chosen variables.
double row_distance(const Run& r, MatRef<const double> X, VecRef<const bool> chosen, int a, int b) {
    double sum = 0.0;
    int n = 0;
    for (int k = 1; k <= r.data.NVARS; ++k) {
        if (!chosen(k)) continue;
        const double xa = X(a, k), xb = X(b, k);
        if (xa == r.fixed.MISSING || xb == r.fixed.MISSING) continue;
        const double d = xa - xb;
        sum += r.file.HAMMINGSEL ? std::fabs(d) : d * d;
        ++n;
    }
    if (r.file.CARTSEL) sum = std::sqrt(sum);
    if (n < 1) sum = r.fixed.MISSING;
    return sum;
}

// Position of group pair (g, h), g >= h, in the packed lower triangle.
std::size_t packed(int g, int h) {
    return static_cast<std::size_t>(g) * static_cast<std::size_t>(g - 1) / 2 + static_cast<std::size_t>(h);
}

// Ends the computation after a failure: no social distances are available.
StepResult fail(Run& r, StepResult how) {
    r.record.HAVESOCIAL = false;
    r.file.HAVEDIST = false;
    r.file.DISTROWS = 0;
    return how;
}

// The social distance step, one function a stage: the chosen variables, the
// sorted work matrix and its groups, the distances of the groups, and their
// layout over the pairs of cases.
struct SocialDistance {
    StepContext& s;
    Run& r = s.run;
    Io& io = s.io;
    Vec<bool> IVDO{MAXVARS_RUN, false};
    Mat<double> X{};    // one row per case: the variables, then the group number
    Vec<int> LOOKUP{};  // the case of each sorted row
    int ncases = 0, nc = 0, ngroups = 0;
    Vec<int> first_row{};      // the first sorted row of each group
    Vec<double> group_dist{};  // per pair of groups, packed lower triangle

    int group_of(int row) const { return static_cast<int>(X(row, nc)); }
    double between(int g, int h) const { return group_dist(static_cast<int>(g >= h ? packed(g, h) : packed(h, g))); }

    StepResult run();
    bool choose();
    bool sort_cases();
    bool number_groups();
    void groups_become_units();
    bool group_distances();
    void lay_out();
};

StepResult SocialDistance::run() {
    if (r.file.AGGMODE) io.log_window(ff("Note that individual data are being used, not results of regressions."));
    r.record.REPLOTOK = false;
    if (!choose() || !sort_cases() || !number_groups()) return fail(r, StepResult::abandon);
    // Every pair of cases gets a place in the pair matrices.
    if (!make_room_for_pairs(s, ncases)) return fail(r, StepResult::failed);
    if (!need_pairs(s, r.pairs.DIST)) return fail(r, StepResult::abandon);
    if (!group_distances()) return fail(r, StepResult::abandon);
    lay_out();
    r.record.HAVESOCIAL = true;
    r.file.DISTROWS = ncases;

    int status = s.release_storage(X);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, kStepName);
        r.file.HAVEDIST = false;
        return StepResult::failed;
    }
    return StepResult::ok;
}

// The variables that form the groups.
bool SocialDistance::choose() {
    r.IERR = false;
    Vec<bool> REVERSE(MAXVARS_RUN, false);
    io.window_log(ff("Choose variables to use for distance function"));
    // A fresh list, in the run's list layout.
    ChooseWordsArgs a = list_question(r, vec_ref(r.data.CAPSNAME), r.data.NVARS, IVDO, REVERSE);
    a.DONE = r.IERR;
    CHOOSEWORDS(io, s.choosers, a);
    r.IERR = a.DONE;
    if (r.IERR) return false;
    // Without a variable every pair of cases would be one group at a missing distance.
    if (a.NPICK == 0) {
        io.window_log(ff("No variable chosen; no social distances computed."));
        return false;
    }
    return true;
}

// The cases sorted on the chosen variables, the group number behind each row.
bool SocialDistance::sort_cases() {
    r.record.STEPNAME = kStepName;
    ncases = r.data.NCASES;
    int status = X.allocate(ncases, r.data.NVARS + 1);
    if (status == ALLOC_OK) status = LOOKUP.allocate(ncases);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return false;
    }
    TMATCOPY(r.data.VARS, X, MAXVARS_RUN, ncases, r.data.NVARS, ncases);
    if (r.settings.DEBUGDIST) {
        io.log(ff("Before sort..."));
        REALMATDUMP(io, X, ncases, r.data.NVARS, ncases);
    }
    nc = r.data.NVARS;
    REAL_MATSORT(io, X, ncases, ncases, nc, IVDO.ref().sub(1, r.data.NVARS), true, r.settings.DEBUGDIST, LOOKUP,
                 r.IERR);
    return !r.IERR;
}

// Data with a single group id take the social groups as their groups: their
// count and each case's group. Cases in groups of their own (nested in
// groups, or each its own group) keep them, so that the model step goes on
// fitting the units that the unit data describe; the social distances stand
// between the cases either way.
bool SocialDistance::number_groups() {
    ngroups = ncases > 0 ? group_of(ncases) : 0;
    if (ngroups > MAXUNITS) {
        ERRMESS(io, 136, r.IERR);
        r.data.GROUPSMADE = false;
        return false;
    }
    r.data.GROUPSMADE = true;
    const bool own_groups = !r.file.SOCIALDATA;
    if (r.settings.DEBUGDIST) io.log(ff("i, lookup(i), fixgpid(lookup(i))"));
    for (int i = 1; i <= ncases; ++i) {
        if (!own_groups) r.data.FIXGPID(LOOKUP(i)) = group_of(i);
        if (r.settings.DEBUGDIST) io.log(ff(i, LOOKUP(i), group_of(i)));
    }
    if (!own_groups) groups_become_units();
    return true;
}

// The social groups as the units that the model step fits and the
// permutation test deals among: numbered 1, 2, ... with their numbers of
// cases as sizes. Nothing of the unit data of before describes them, so the
// group-level columns and the results of earlier fits are dropped.
void SocialDistance::groups_become_units() {
    LoadedData& d = r.data;
    d.NGROUPS = ngroups;
    d.NUNITS = ngroups;
    for (int g = 1; g <= ngroups; ++g) {
        d.GPID2(g) = g;
        d.GPSIZE(g) = 0.0;
    }
    for (int c = 1; c <= ncases; ++c) d.GPSIZE(d.FIXGPID(c)) += 1.0;
    r.file.NVAR2 = 0;
    d.NVAR2BASE = 0;
    d.NSIZENAMES = 0;
    r.file.REGRESULTS = false;
    r.file.AGGMODE = false;
    r.file.DOGROUP.fill(true);
    r.file.DOGROUP2.fill(false);
}

// One distance per pair of groups, from the first sorted row of each.
bool SocialDistance::group_distances() {
    int status = first_row.allocate(ngroups);
    if (status == ALLOC_OK) status = group_dist.allocate(static_cast<int>(packed(ngroups, ngroups)));
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return false;
    }
    for (int i = ncases; i >= 1; --i) first_row(group_of(i)) = i;
    VecRef<const bool> chosen = IVDO;
    for (int g = 1; g <= ngroups; ++g)
        for (int h = 1; h <= g; ++h)
            group_dist(static_cast<int>(packed(g, h))) = row_distance(r, X, chosen, first_row(g), first_row(h));
    return true;
}

// Every pair of cases takes the distance of its two groups.
void SocialDistance::lay_out() {
    r.pairs.MAXDIST = 0.0;
    MatRef<double> DIST = r.pairs.DIST;
    for (int i = 1; i <= ncases; ++i) {
        const int gi = group_of(i);
        const int ci = LOOKUP(i);
        DIST(ci, ci) = between(gi, gi);
        for (int j = i + 1; j <= ncases; ++j) {
            const int gj = group_of(j);
            const int cj = LOOKUP(j);
            const double d = between(gi, gj);
            DIST(ci, cj) = d;
            DIST(cj, ci) = d;
            if (d > r.pairs.MAXDIST) r.pairs.MAXDIST = d;
            if (r.settings.DEBUGDIST) {
                io.log(ff("i, j, group(i), group(j), dist"));
                io.log(ff(ci, cj, gi, gj, d));
            }
        }
    }
    io.log(ff("remember this is sorted matrix"));
}

}  // namespace

StepResult social_distance(StepContext& s) { return SocialDistance{s}.run(); }

}  // namespace quor
