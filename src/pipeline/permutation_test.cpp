#include "pipeline/permutation_test.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/text.h"
#include "core/parallel.h"
#include "graphics/variance_plots.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "pipeline/permutation_refits.h"
#include "pipeline/results_file.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

struct Test {
    explicit Test(StepContext& c) : s(c) {}
    StepContext& s;
    Run& r = s.run;
    Io& io = s.io;
    int nperm = 0;
    double radius = 0.0;
    CaseDealer dealer;
    RefitRoom room;
    int abandoned = 0;  // restricted deals given up
    int unbuilt = 0;    // permutations whose design rows could not be built
};

// VRNC_PERM with a row for every coefficient row, "unident." and "stayers",
// and a column for every permutation; another shape is allocated afresh, and
// the spreads it held can no longer be drawn again.
int size_variance_structure(Test& t) {
    Mat<double>& V = t.r.on_demand.VRNC_PERM;
    const int rows = t.r.model.NSLOPES + 2;
    if (V.allocated() && V.ld() == rows && V.ncd() == t.nperm) return ALLOC_OK;
    t.r.record.REPLOTOK = false;
    if (V.allocated()) {
        const int status = t.s.release_storage(V);
        if (status != ALLOC_OK) return status;
    }
    return V.allocate(rows, t.nperm);
}

// The counts of the rows, the radius and the structures of the test. False
// when a structure cannot be had (reported; what was had is released).
bool prepare(Test& t) {
    Run& r = t.r;
    ModelState& m = r.model;
    t.nperm = std::clamp(r.settings.NPERM, 1, MAXPERM_RUN);
    m.PNUM.fill(0.0);
    m.NSPREAD.fill(0);
    m.PVAL.fill(0.0);
    t.radius = r.settings.PCTRADIUS ? r.settings.RADIUS * r.pairs.MAXDIST / 100.0 : r.settings.RADIUS;
    r.record.STEPNAME = "Permute";
    int status = t.room.allocate(r);
    if (status == ALLOC_OK) status = size_variance_structure(t);
    if (status == ALLOC_OK) return true;
    // The room of the refits goes with the test.
    ALLERR(t.io, status, r.IERR, r.record.STEPNAME);
    return false;
}

// Deals permutation p: into ROOM's case data, or as a list for a worker.
PermutationDeal deal(Test& t, int p, Io& io, RefitRoom* room) {
    Run& r = t.r;
    PermutationDeal d;
    d.p = p;
    PermutationGenerator& rng = t.s.platform.permutation_rng;
    PermuteArgs a;
    a.NCUR = r.data.NCASES;
    a.EGO = r.data.EGO;
    a.GPID = r.data.FIXGPID;
    a.RESTRICT = r.requests.PERMDIST;
    a.PERMRADIUS = t.radius;
    a.DIST = r.pairs.DIST;
    a.LISTPERM = r.settings.DEBUGPERM;
    if (room) {
        a.VARS = r.data.VARS;
        a.NV = r.data.NVARS;
        a.PERMVARS = room->PERMVARS;
        d.dealt = PERMUTE_GP(io, rng, t.dealer, a);
        if (d.dealt) d.stayers = a.STAYFRAC;
        return d;
    }
    if (!a.RESTRICT) {
        // Only the draws are made here, in order; the worker takes the cases.
        d.dealt = true;
        CaseDealer::draw_positions(rng, a.NCUR, d.positions);
        return d;
    }
    d.dealt = deal_cases(io, rng, t.dealer, a);
    if (d.dealt) {
        d.stayers = a.STAYFRAC;
        const VecRef<const int> placed = t.dealer.placed();
        d.placed.assign(placed.data(), placed.data() + placed.size());
    }
    return d;
}

// Takes one permutation into the counts. A failed one counts in no figure.
void count(Test& t, const PermutationDeal& d, const PermutationRefit& f) {
    ModelState& m = t.r.model;
    const double missing = t.r.fixed.MISSING;
    const int p = d.p;
    if (!d.dealt) ++t.abandoned;
    else if (!f.built) ++t.unbuilt;
    const bool failed = !d.dealt || !f.built;
    m.UNID[static_cast<std::size_t>(p)] = failed ? missing : f.unfitted;
    m.STAYERS[static_cast<std::size_t>(p)] = failed ? missing : d.stayers;
    Mat<double>& V = t.r.on_demand.VRNC_PERM;
    for (int k = 1; k <= m.NSLOPES; ++k) {
        const double v = f.spreads[static_cast<std::size_t>(k) - 1];
        V(k, p) = v;
        if (v == missing || m.VARIANCE(k) == missing) continue;
        m.NSPREAD(k) += 1;
        // Ties never count.
        if (v < m.VARIANCE(k)) m.PNUM(k) += 1.0;
    }
}

// The permutations that count in no figure, said once after the dots.
void report_failures(Test& t) {
    if (t.abandoned > 0)
        t.io.log_window(ff(t.abandoned, " of ", t.nperm,
                           " permutations abandoned: no case left lay within the radius of a group."));
    if (t.unbuilt > 0)
        t.io.log_window(
            ff(t.unbuilt, " of ", t.nperm, " permutations left out: their design rows could not be built."));
}

// IVDO(i) marked and VARNAME(i) named, where the run has those entries.
void mark_row(Run& r, int i, const char* name) {
    if (i >= 1 && i <= r.model.IVDO.size()) r.model.IVDO(i) = true;
    if (i >= 1 && i <= static_cast<int>(r.data.VARNAME.size()))
        r.data.VARNAME[static_cast<std::size_t>(i) - 1] = pad_right(name, NAME_LEN);
}

// The names of the coefficient rows: the chosen variables in index order,
// then "constant".
std::vector<std::string> coefficient_names(const Run& r) {
    std::vector<std::string> names;
    for (int i = 1; i <= r.data.NVARS; ++i)
        if (r.model.IVDO(i)) names.push_back(r.data.VARNAME[static_cast<std::size_t>(i) - 1]);
    names.push_back(pad_right("constant", NAME_LEN));
    return names;
}

void p_values(Test& t, const std::vector<std::string>& names) {
    ModelState& m = t.r.model;
    for (int k = 1; k <= m.NSLOPES && k <= static_cast<int>(names.size()); ++k) {
        m.PVAL(k) = m.NSPREAD(k) > 0 ? m.PNUM(k) / m.NSPREAD(k) : t.r.fixed.MISSING;
        t.io.window_log(" P-value for " + fixed_text(names[static_cast<std::size_t>(k) - 1].substr(0, 8), 8) + ": " +
                        fmt_fixed(m.PVAL(k), 7, 5));
    }
}

// The test's record: its number, 1, and the five figures of every row.
void write_record(Test& t) {
    Run& r = t.r;
    const ModelState& m = r.model;
    r.results.NRESREC += 1;
    FreeLine line;
    line << r.results.NRESREC << 1;
    for (int k = 1; k <= m.NSLOPES; ++k)
        line << m.LOWBOUND(k) << m.HIGHBOUND(k) << m.MIDPOINT(k) << m.VARIANCE(k) << m.PVAL(k);
    write_result_record(t.io, r, line.str());
}

struct MeanSd {
    double mean, sd;
};

// Mean and standard deviation of a figure over the permutations that count.
MeanSd over_permutations(Test& t, const std::vector<double>& per_permutation) {
    const double missing = t.r.fixed.MISSING;
    double mean = missing, median = missing, sd = missing, var = missing;
    int nvalid = 0;
    MEAN_MED_SD(t.io, VecRef<const double>(per_permutation.data() + 1, t.nperm), t.nperm, mean, median, sd, nvalid,
                var, missing, true);
    return {mean, sd};
}

// A fraction as a percentage; the missing code stays as it is.
double percent(const Test& t, double v) { return v == t.r.fixed.MISSING ? v : 100.0 * v; }

// The rows plotted besides the coefficients: their names and observed marks.
struct PlotRows {
    std::vector<std::string> names;
    std::vector<double> observed;
};

void add_row(Test& t, PlotRows& rows, int& nvrows, const std::vector<double>& values, const char* name, double mark) {
    const int row = static_cast<int>(rows.names.size()) + 1;
    Mat<double>& V = t.r.on_demand.VRNC_PERM;
    for (int p = 1; p <= t.nperm; ++p) V(row, p) = values[static_cast<std::size_t>(p)];
    ++nvrows;
    mark_row(t.r, nvrows, name);
    rows.names.push_back(pad_right(name, NAME_LEN));
    rows.observed.push_back(mark);
}

// The summaries of unidentified units and of stayers (log only), with their
// rows when asked for.
void summaries(Test& t, PlotRows& rows, int& nvrows) {
    Run& r = t.r;
    const ModelState& m = r.model;
    const MeanSd unid = over_permutations(t, m.UNID);
    t.io.log(" So " + fmt_int_whole(static_cast<long long>(m.UNID[0]), 3) + " out of " + fmt_int_whole(r.data.NUNITS, 3) +
             " groups led to unidentified models in main analyses.");
    t.io.log(" in contrast to an average of " + fmt_fixed(unid.mean, 8, 2) + " in the permutations (SD = " +
             fmt_fixed(unid.sd, 8, 2) + ")");
    if (r.settings.UNIDPLOT) {
        if (m.UNID[0] == 0.0 && unid.mean == 0.0)
            t.io.log_window(ff("Unidentification chart suppressed."));
        else
            add_row(t, rows, nvrows, m.UNID, "unident.", m.UNID[0]);
    }
    const MeanSd stay = over_permutations(t, m.STAYERS);
    t.io.log(" Across permutations, an average of " + fmt_fixed(percent(t, stay.mean), 6, 2) + "% (SD = " +
             fmt_fixed(percent(t, stay.sd), 6, 2) + ") of individuals were placed in their original group.");
    if (r.settings.STAYPLOT) add_row(t, rows, nvrows, m.STAYERS, "stayers", 1.0);
}

// Everything after the last permutation.
void finish(Test& t) {
    Run& r = t.r;
    ModelState& m = r.model;
    t.room.release(t.s);
    t.io.window(" ");
    report_failures(t);
    int nvrows = r.data.NVARS + 1;
    mark_row(r, nvrows, "constant");
    PlotRows rows;
    rows.names = coefficient_names(r);
    p_values(t, rows.names);
    write_record(t);
    for (int k = 1; k <= m.NSLOPES; ++k) rows.observed.push_back(m.VARIANCE(k));
    rows.names.resize(rows.observed.size(), pad_right("", NAME_LEN));
    summaries(t, rows, nvrows);
    OnDemand& o = r.on_demand;
    o.VRNC_ROWS = static_cast<int>(rows.names.size());
    o.VRNC_NAMES = std::move(rows.names);
    o.VRNC_OBSERVED = std::move(rows.observed);
    replot_variance(t.s);
    r.record.REPLOTOK = true;
}

// The threads asked for; 0 asks for as many as the other split loops use.
int refit_threads(const StepContext& s) {
    if (s.refit_threads > 0) return s.refit_threads;
    return work_threads();
}

}  // namespace

StepResult permutation_test(StepContext& s) {
    Test t{s};
    if (!prepare(t)) return StepResult::abandon;
    // The spreads of an earlier test are written over from here on.
    t.r.record.REPLOTOK = false;
    PermutationSteps steps{
        [&t](int p, Io& io, RefitRoom* room) { return deal(t, p, io, room); },
        [&t](const PermutationDeal& d, const PermutationRefit& f) { count(t, d, f); },
    };
    run_permutations(s, t.room, t.nperm, refit_threads(s), steps);
    finish(t);
    return StepResult::ok;
}

void replot_variance(StepContext& s) {
    Run& r = s.run;
    OnDemand& o = r.on_demand;
    const int rows = std::clamp(o.VRNC_ROWS, 0,
                                std::min({o.VRNC_PERM.ld(), static_cast<int>(o.VRNC_NAMES.size()),
                                          static_cast<int>(o.VRNC_OBSERVED.size())}));
    Vec<bool> marked(std::max(rows, 1), true);
    GraphContext gc{s.io, s.graphics, s.platform.clock, s.platform.files};
    PLOT_VARIANCE(gc, o.VRNC_PERM, VecRef<const double>(o.VRNC_OBSERVED.data(), rows), o.VRNC_PERM.ld(), rows,
                  marked, VecRef<const std::string>(o.VRNC_NAMES.data(), rows), o.VRNC_PERM.ncd(),
                  r.graph.FIRSTGRAPH, r.settings.TRIM, r.settings.COMPACT, r.line.CAPTUREREQ);
}

}  // namespace quor
