#include "session/keyword_pass.h"

#include <array>

#include "session/handlers.h"
#include "session/keyword_table.h"

namespace quor {

namespace {

// A handler entry.
constexpr PassEntry act(int order, When when, int key, int other, Flow (*handler)(Session&)) {
    return PassEntry{order, when, key, other, handler};
}
constexpr PassEntry act(int order, int key, Flow (*handler)(Session&)) {
    return PassEntry{order, When::on, key, 0, handler};
}
// The handler of a plain setting: Field (a member of one group of the run)
// takes Value.
template <auto Field, auto Value>
Flow assign(Session& s) {
    s.run.part<group_of_t<decltype(Field)>>().*Field = Value;
    return Flow::next;
}
// Whether the flag Field of the run is on.
template <auto Field>
bool is_on(const Run& r) {
    return r.part<group_of_t<decltype(Field)>>().*Field;
}

// A switch set to a value when its keyword stands on the line (unless `other`).
template <auto Field, bool Value>
constexpr PassEntry set(int order, int key, int unless = 0) {
    return PassEntry{order, unless ? When::on_unless : When::on, key, unless, assign<Field, Value>};
}
// A numeric setting given a value.
template <auto Field, int Value>
constexpr PassEntry put(int order, int key) {
    return PassEntry{order, When::on, key, 0, assign<Field, Value>};
}
// A handler entry that runs only while a flag of the run is on.
template <auto Flag>
constexpr PassEntry act_while(int order, int key, Flow (*handler)(Session&)) {
    return PassEntry{order, When::on, key, 0, handler, is_on<Flag>};
}
constexpr PassEntry clear_error() { return PassEntry{0, When::always, 0, 0, clear_error_flag}; }

using namespace kw;

constexpr std::array PASS = {
    act(1, When::on_unless, RELATE, FREE, handle_relate),
    act(2, DO, handle_do),
    clear_error(),
    act(3, DEFAULTS, handle_defaults),
    act(4, When::either, FLAT, GEO, handle_flat_or_geo),
    put<&FileState::CORRMODE, CORR_SINGLE>(5, SINGLE),
    put<&FileState::CORRMODE, CORR_MULTIPLE>(6, MULTIPLE),
    set<&FileState::WEIGHT, true>(7, WEIGHT, FREE),
    set<&FileState::WEIGHT, false>(8, NOWEIGHT),
    act(9, EXIT, handle_exit),
    act(10, kw::FILE, handle_file),
    set<&LineRequests::CREATEREQ, true>(11, CREATE),
    set<&LineRequests::USEREQ, true>(12, USE),
    act(13, DIFFER, handle_differ),
    put<&Settings::VECMODE, 1>(14, VECTOR),
    put<&Settings::VECMODE, 2>(15, BOUNDED),
    set<&FileState::LOG, true>(16, kw::LOG),
    set<&FileState::LOG, false>(17, NOLOG),
    act(18, CORR, handle_corr),
    set<&LineRequests::CAPTUREREQ, true>(19, CAPTURE),
    set<&Settings::CROP, true>(20, CROP),
    set<&Settings::CROP, false>(21, NOCROP),
    set<&Settings::LOCK, true>(22, LOCK),
    set<&Settings::LOCK, false>(23, NOLOCK),
    act(24, SOCIAL, handle_social),
    act(25, CARTESIAN, handle_cartesian),
    act(26, HAMMING, handle_hamming),
    put<&Settings::TEXTURE, 1>(27, BURLAP),
    put<&Settings::TEXTURE, 2>(28, LINEN),
    put<&Settings::TEXTURE, 3>(29, SILK),
    act(30, When::on_unless, PERMUTE, FREE, handle_permute),
    act(31, When::on_unless, DIST, PERMUTE, handle_dist),
    act(32, OUTSIDE, handle_outside),
    put<&FileState::DISTTYPE, DIST_FLAT>(33, FLAT),
    act(34, KEEP, handle_keep),
    act(35, DROP, handle_drop),
    set<&Settings::HIDE, true>(36, HIDE),
    set<&Settings::HIDE, false>(37, NOHIDE),
    set<&Settings::SPIT, true>(38, SPIT),
    set<&Settings::SPIT, false>(39, NOSPIT),
    set<&Settings::TRIM, true>(40, TRIM),
    set<&Settings::TRIM, false>(41, NOTRIM),
    set<&Settings::COMPACT, true>(42, COMPACT),
    set<&Settings::COMPACT, false>(43, NOCOMPACT),
    set<&Settings::OUTLIER, true>(44, OUTLIER),
    set<&Settings::OUTLIER, false>(45, NOOUTLIE),
    set<&Settings::BOX, true>(46, BOX),
    set<&Settings::BOX, false>(47, VARIANCE),
    act_while<&Settings::REPLOTOK>(48, REPLOT, handle_replot),
    set<&Settings::UNIDPLOT, true>(49, UNID),
    set<&Settings::STAYPLOT, true>(50, STAYERS),
    act(51, BARE, handle_bare),
    act(52, RESULTS, handle_results),
    act(53, NORESULTS, handle_noresults),
    act(54, REGRESS, handle_regress),
    act(55, WIPE, handle_wipe),
    set<&Settings::NORMALIZE, true>(56, NORMALIZE),
    set<&Settings::NORMALIZE, false>(57, ABNORMALIZE),
    act(58, SAVE, handle_save),
    act(59, kw::DELETE, handle_delete),
    act(60, TIME, handle_time),
    act(61, NOTIME, handle_notime),
    act(62, MOVE, handle_move),
    act(63, NOMOVE, handle_nomove),
    clear_error(),
    act(64, AGGREGATE, handle_aggregate),
    act(65, INDIVIDUAL, handle_individual),
    act(66, When::on_or_error, FORGET, 0, handle_forget),
    act(67, PORT, handle_port),
    set<&Settings::SUPPRESS, true>(68, SUPPRESS),
    set<&Settings::SUPPRESS, false>(69, NOSUPPRESS),
    set<&Settings::STATS, true>(70, STATS),
    set<&Settings::STATS, false>(71, NOSTATS),
    act(72, COLLAPSE, handle_collapse),
    act(73, NOCOLLAPSE, handle_nocollapse),
    set<&Settings::DIRECTORY, true>(74, DIRECTORY),
    set<&Settings::DIRECTORY, false>(75, NODIRECTORY),
    set<&Settings::PCTRADIUS, true>(76, PERCENTAGE),
    set<&Settings::PCTRADIUS, false>(77, NOPERCENTAGE),
    set<&Settings::AUTO, true>(78, AUTO),
    set<&Settings::AUTO, false>(79, NOAUTO),
    set<&Settings::BOTH, true>(80, BOTH),
    set<&Settings::BOTH, false>(81, NOBOTH),
    act(82, When::either, DISTHIST, CORRHIST, handle_disthist_or_corrhist),
    act(83, RESTORE, handle_restore),
    act(84, DUMP, handle_dump),
    act(85, NODUMP, handle_nodump),
    act(86, DEBUG, handle_debug),
    act(87, NODEBUG, handle_nodebug),
    set<&Settings::SELF, true>(88, SELF),
    set<&Settings::SELF, false>(89, NOSELF),
    set<&Settings::RETAIN, true>(90, RETAIN),
    set<&Settings::RETAIN, false>(91, NORETAIN),
    set<&Settings::SUMMARY, true>(92, SUMMARY),
    set<&Settings::SUMMARY, false>(93, NOSUMMARY),
    set<&Settings::SLOW, true>(94, SLOW),
    set<&Settings::SLOW, false>(95, FAST),
    set<&Settings::PRODUCT, false>(96, FIXMULT),
    set<&Settings::PRODUCT, true>(97, NOFIXMULT),
    act(98, HISTOGRAM, handle_histogram),
    act(99, MEMORY, handle_memory),
    set<&Settings::Z, true>(100, Z, CORR),
    set<&Settings::Z, false>(101, NOZ, CORR),
    set<&Settings::RUSH, true>(102, RUSH),
    set<&Settings::RUSH, false>(103, NORUSH),
    set<&Settings::ATONCE, true>(104, ATONCE),
    set<&Settings::ATONCE, false>(105, NOATONCE),
    set<&Settings::EMPTY, true>(106, EMPTY),
    set<&Settings::EMPTY, false>(107, NOEMPTY),
    act(108, FREE, handle_free),
    set<&Settings::MINIME, true>(109, MINIME),
    set<&Settings::MINIME, false>(110, NOMINI),
    set<&Settings::CLIP, true>(111, CLIP),
    set<&Settings::CLIP, false>(112, NOCLIP),
    set<&Settings::PCT, true>(113, PCT),
    set<&Settings::PCT, false>(114, NOPCT),
    set<&Settings::NOSHOW, false>(115, SHOW),
    act(116, NOSHOW, handle_noshow),
};

}  // namespace

std::span<const PassEntry> keyword_pass_table() { return PASS; }

bool pass_entry_runs(const PassEntry& e, const Run& run) {
    if (e.only_while && !e.only_while(run)) return false;
    switch (e.when) {
        case When::on: return run.on(e.key);
        case When::on_unless: return run.on(e.key) && !run.on(e.other);
        case When::on_with: return run.on(e.key) && run.on(e.other);
        case When::either: return run.on(e.key) || run.on(e.other);
        case When::on_or_error: return run.on(e.key) || run.IERR;
        case When::always: return true;
    }
    return false;
}

Flow Session::keyword_pass() {
    for (const PassEntry& e : keyword_pass_table()) {
        if (!pass_entry_runs(e, run)) continue;
        Flow f = e.handler(*this);
        if (f != Flow::next) return f;
    }
    return Flow::next;
}

}  // namespace quor
