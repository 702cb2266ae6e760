// MEMORY lists the capacities of the program; FREE releases the structures
// that live across command lines (the variance structure of the permutation
// test, the pair weights, the relational data); DEBUG and NODEBUG turn the
// listings of the steps named beside them on and off.
#include <string>
#include <type_traits>
#include <vector>

#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

Flow handle_memory(Session& s) {
    const std::string lines[] = {
        " Data capacities for version " + fmt_fixed(s.run.fixed.VERSION, 5, 2),
        " Maximum number of individual cases: " + fmt_int(MAXCASES_RUN, 7),
        " Maximum number of variables: " + fmt_int(MAXVARS_RUN, 4),
        " Maximum number of locatable groups: " + fmt_int(MAXUNITS, 6),
        " Maximum number of individuals in any group: " + fmt_int(350, 4),
        " Maximum number of permutations: " + fmt_int(1000, 7),
        " Maximum number of points in graphs: " + fmt_int(MAXLINEPTS, 7),
        " Maximum number of specific times: " + fmt_int(500, 7),
    };
    for (const std::string& line : lines) s.io.window(line);
    for (const std::string& line : lines) s.io.log(line);
    return Flow::next;
}

namespace {

// Releases M when it is allocated. True when it was; a failed release is
// reported under the current operation name.
template <class Storage>
bool release_held(Session& s, Storage& M, bool& failed) {
    if (!M.allocated()) return false;
    int status;
    if constexpr (std::is_same_v<Storage, Mat<double>>)
        status = s.release_storage(M);
    else
        status = M.release();
    if (status != ALLOC_OK) {
        ALLERR(s.io, status, s.run.IERR, s.run.record.STEPNAME);
        failed = true;
    }
    return true;
}

// The spreads of the permutation test, with what REPLOT would draw of them.
void free_variance_structure(Session& s) {
    OnDemand& o = s.run.on_demand;
    bool failed = false;
    if (!release_held(s, o.VRNC_PERM, failed)) {
        s.io.log_window(ff("Variance structure not existent."));
        return;
    }
    if (failed) return;
    o.VRNC_ROWS = 0;
    o.VRNC_NAMES.clear();
    o.VRNC_OBSERVED.clear();
    s.io.log_window(ff("Variance structure destroyed."));
}

void free_weights(Session& s) {
    bool failed = false;
    if (!release_held(s, s.run.on_demand.WGHT, failed))
        s.io.log_window(ff("Weight structure not existent."));
    else if (!failed)
        s.io.log_window(ff("Weight structure destroyed."));
}

// The four relational structures; when some were there and some not, the
// line names those that were not.
void free_relations(Session& s) {
    RelationalData& rel = s.run.relations;
    bool failed = false;
    std::vector<std::string> missing;
    if (!release_held(s, rel.RELAT_VARS, failed)) missing.push_back("RELAT_VARS");
    if (!release_held(s, rel.RELEGO, failed)) missing.push_back("RELEGO");
    if (!release_held(s, rel.RELALTER, failed)) missing.push_back("RELALTER");
    if (!release_held(s, rel.DIAGS, failed)) missing.push_back("DIAGS");
    s.run.file.RELLOADED = false;
    if (missing.size() == 4) {
        s.io.log_window(ff("Relational structures not existent."));
    } else if (missing.empty()) {
        if (!failed) s.io.log_window(ff("Relational structures destroyed."));
    } else {
        std::string names;
        for (const std::string& m : missing) names += " " + m;
        s.io.log_window(" Relational structures not existent:" + names + "; the others destroyed.");
    }
}

}  // namespace

Flow handle_free(Session& s) {
    Run& r = s.run;
    if (!r.on(kw::PERMUTE) && !r.on(kw::WEIGHT) && !r.on(kw::RELATE)) {
        s.io.log_window(ff("FREE needs PERMUTE, WEIGHT or RELATE on the same line."));
        return Flow::next;
    }
    if (r.on(kw::PERMUTE)) free_variance_structure(s);
    if (r.on(kw::WEIGHT)) free_weights(s);
    if (r.on(kw::RELATE)) free_relations(s);
    return Flow::next;
}

namespace {

// DEBUG (on) and NODEBUG (off) act on the switches of the keywords beside them.
Flow set_listings(Session& s, bool on, const char* keyword) {
    Settings& t = s.run.settings;
    bool any = false;
    auto set = [&](int k, bool& flag) {
        if (!s.run.on(k)) return;
        flag = on;
        any = true;
    };
    set(kw::DO, t.DEBUGDO);
    set(kw::PERMUTE, t.DEBUGPERM);
    set(kw::CORR, t.DEBUGCORR);
    set(kw::CORR, t.DUMP);
    set(kw::DIST, t.DEBUGDIST);
    set(kw::REGRESS, t.DEBUGREG);
    if (!any) s.io.log_window(ff(keyword, " needs DO, PERMUTE, CORR, DIST or REGRESS on the same line."));
    return Flow::next;
}

}  // namespace

Flow handle_debug(Session& s) { return set_listings(s, true, "DEBUG"); }
Flow handle_nodebug(Session& s) { return set_listings(s, false, "NODEBUG"); }

}  // namespace quor
