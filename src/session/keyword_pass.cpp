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
// A switch set to a value when its keyword stands on the line (unless `other`).
constexpr PassEntry set(int order, int key, bool Run::*flag, bool value, int unless = 0) {
    return PassEntry{order, unless ? When::on_unless : When::on, key, unless, nullptr, flag, value};
}
// A numeric setting given a value.
constexpr PassEntry put(int order, int key, int Run::*number, int value) {
    return PassEntry{order, When::on, key, 0, nullptr, nullptr, false, number, value};
}
// A handler entry that runs only while a flag of the run is on.
constexpr PassEntry act_while(int order, int key, bool Run::*flag, Flow (*handler)(Session&)) {
    return PassEntry{order, When::on, key, 0, handler, nullptr, false, nullptr, 0, flag};
}
constexpr PassEntry clear_error() { return PassEntry{0, When::always, 0, 0, clear_error_flag}; }

using namespace kw;

constexpr std::array PASS = {
    act(1, When::on_unless, RELATE, FREE, handle_relate),
    act(2, DO, handle_do),
    clear_error(),
    act(3, DEFAULTS, handle_defaults),
    act(4, When::either, FLAT, GEO, handle_flat_or_geo),
    put(5, SINGLE, &Run::CORRMODE, CORR_SINGLE),
    put(6, MULTIPLE, &Run::CORRMODE, CORR_MULTIPLE),
    set(7, WEIGHT, &Run::WEIGHT, true, FREE),
    set(8, NOWEIGHT, &Run::WEIGHT, false),
    act(9, EXIT, handle_exit),
    act(10, kw::FILE, handle_file),
    set(11, CREATE, &Run::CREATEREQ, true),
    set(12, USE, &Run::USEREQ, true),
    act(13, DIFFER, handle_differ),
    put(14, VECTOR, &Run::VECMODE, 1),
    put(15, BOUNDED, &Run::VECMODE, 2),
    set(16, kw::LOG, &Run::LOG, true),
    set(17, NOLOG, &Run::LOG, false),
    act(18, CORR, handle_corr),
    set(19, CAPTURE, &Run::CAPTUREREQ, true),
    set(20, CROP, &Run::CROP, true),
    set(21, NOCROP, &Run::CROP, false),
    set(22, LOCK, &Run::LOCK, true),
    set(23, NOLOCK, &Run::LOCK, false),
    act(24, SOCIAL, handle_social),
    act(25, CARTESIAN, handle_cartesian),
    act(26, HAMMING, handle_hamming),
    put(27, BURLAP, &Run::TEXTURE, 1),
    put(28, LINEN, &Run::TEXTURE, 2),
    put(29, SILK, &Run::TEXTURE, 3),
    act(30, When::on_unless, PERMUTE, FREE, handle_permute),
    act(31, When::on_unless, DIST, PERMUTE, handle_dist),
    act(32, OUTSIDE, handle_outside),
    put(33, FLAT, &Run::DISTTYPE, DIST_FLAT),
    act(34, KEEP, handle_keep),
    act(35, DROP, handle_drop),
    set(36, HIDE, &Run::HIDE, true),
    set(37, NOHIDE, &Run::HIDE, false),
    set(38, SPIT, &Run::SPIT, true),
    set(39, NOSPIT, &Run::SPIT, false),
    set(40, TRIM, &Run::TRIM, true),
    set(41, NOTRIM, &Run::TRIM, false),
    set(42, COMPACT, &Run::COMPACT, true),
    set(43, NOCOMPACT, &Run::COMPACT, false),
    set(44, OUTLIER, &Run::OUTLIER, true),
    set(45, NOOUTLIE, &Run::OUTLIER, false),
    set(46, BOX, &Run::BOX, true),
    set(47, VARIANCE, &Run::BOX, false),
    act_while(48, REPLOT, &Run::REPLOTOK, handle_replot),
    set(49, UNID, &Run::UNIDPLOT, true),
    set(50, STAYERS, &Run::STAYPLOT, true),
    act(51, BARE, handle_bare),
    act(52, RESULTS, handle_results),
    act(53, NORESULTS, handle_noresults),
    act(54, REGRESS, handle_regress),
    act(55, WIPE, handle_wipe),
    set(56, NORMALIZE, &Run::NORMALIZE, true),
    set(57, ABNORMALIZE, &Run::NORMALIZE, false),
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
    set(68, SUPPRESS, &Run::SUPPRESS, true),
    set(69, NOSUPPRESS, &Run::SUPPRESS, false),
    set(70, STATS, &Run::STATS, true),
    set(71, NOSTATS, &Run::STATS, false),
    act(72, COLLAPSE, handle_collapse),
    act(73, NOCOLLAPSE, handle_nocollapse),
    set(74, DIRECTORY, &Run::DIRECTORY, true),
    set(75, NODIRECTORY, &Run::DIRECTORY, false),
    set(76, PERCENTAGE, &Run::PCTRADIUS, true),
    set(77, NOPERCENTAGE, &Run::PCTRADIUS, false),
    set(78, AUTO, &Run::AUTO, true),
    set(79, NOAUTO, &Run::AUTO, false),
    set(80, BOTH, &Run::BOTH, true),
    set(81, NOBOTH, &Run::BOTH, false),
    act(82, When::either, DISTHIST, CORRHIST, handle_disthist_or_corrhist),
    act(83, RESTORE, handle_restore),
    act(84, DUMP, handle_dump),
    act(85, NODUMP, handle_nodump),
    act(86, DEBUG, handle_debug),
    act(87, NODEBUG, handle_nodebug),
    set(88, SELF, &Run::SELF, true),
    set(89, NOSELF, &Run::SELF, false),
    set(90, RETAIN, &Run::RETAIN, true),
    set(91, NORETAIN, &Run::RETAIN, false),
    set(92, SUMMARY, &Run::SUMMARY, true),
    set(93, NOSUMMARY, &Run::SUMMARY, false),
    set(94, SLOW, &Run::SLOW, true),
    set(95, FAST, &Run::SLOW, false),
    set(96, FIXMULT, &Run::PRODUCT, false),
    set(97, NOFIXMULT, &Run::PRODUCT, true),
    act(98, HISTOGRAM, handle_histogram),
    act(99, MEMORY, handle_memory),
    set(100, Z, &Run::Z, true, CORR),
    set(101, NOZ, &Run::Z, false, CORR),
    set(102, RUSH, &Run::RUSH, true),
    set(103, NORUSH, &Run::RUSH, false),
    set(104, ATONCE, &Run::ATONCE, true),
    set(105, NOATONCE, &Run::ATONCE, false),
    set(106, EMPTY, &Run::EMPTY, true),
    set(107, NOEMPTY, &Run::EMPTY, false),
    act(108, FREE, handle_free),
    set(109, MINIME, &Run::MINIME, true),
    set(110, NOMINI, &Run::MINIME, false),
    set(111, CLIP, &Run::CLIP, true),
    set(112, NOCLIP, &Run::CLIP, false),
    set(113, PCT, &Run::PCT, true),
    set(114, NOPCT, &Run::PCT, false),
    set(115, SHOW, &Run::NOSHOW, false),
    act(116, NOSHOW, handle_noshow),
};

}  // namespace

std::span<const PassEntry> keyword_pass_table() { return PASS; }

bool pass_entry_runs(const PassEntry& e, const Run& run) {
    if (e.only_while && !(run.*e.only_while)) return false;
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
        if (e.handler) {
            Flow f = e.handler(*this);
            if (f != Flow::next) return f;
        } else if (e.flag) {
            run.*e.flag = e.flag_value;
        } else if (e.number) {
            run.*e.number = e.number_value;
        }
    }
    return Flow::next;
}

}  // namespace quor
