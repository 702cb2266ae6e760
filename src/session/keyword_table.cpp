/*
 * Builds the constant table that drives the keyword pass and supplies the keyword texts. Small
 * constexpr functions make the conditions, and one handler template yields a function for each
 * plain setting, so that a simple switch needs only a row. The table itself holds no changing
 * state: handlers write into the run of the session they are given, and a later row sees, and may
 * overwrite, what earlier rows left there. Row order therefore matters, while a keyword's enum
 * number decides its place in the text table. Compile-time checks keep rows, numbers and texts in
 * step.
 */
#include "session/keyword_table.h"

#include <iterator>

#include "console/text.h"
#include "session/handlers.h"

namespace quor {

namespace {

// ---- conditions -------------------------------------------------------------
constexpr Condition on() { return {}; }
// The test is whether k was typed, not whether its row ran. With FREE, PERMUTE and DIST on one
// line, FREE holds back PERMUTE, and PERMUTE, being on the line, still holds back DIST.
constexpr Condition unless(int k) { return {When::unless, k}; }
// The row runs once even when both words are typed, so its handler has to find out for itself
// which of them stands on the line.
constexpr Condition either(int k) { return {When::either, k}; }
// The row's place decides which errors count. For FORGET the flag is cleared just before
// AGGREGATE, so an error left by AGGREGATE or INDIVIDUAL starts it if the pass goes on, while one
// from an earlier row does not.
constexpr Condition or_error() { return {When::or_error}; }
// Such a row still gives its keyword a text and satisfies the checks below. Its handler may be
// null because the pass tests the condition before it calls.
constexpr Condition never() { return {When::never}; }
template <auto Flag>
bool is_on(const Run& r) {
    return r.part<group_of_t<decltype(Flag)>>().*Flag;
}
template <auto Flag>
constexpr Condition on_while() {
    return {When::on, 0, is_on<Flag>};
}

// ---- handlers of plain settings ------------------------------------------------
// Field, a member of one group of the run, takes Value.
template <auto Field, auto Value>
Flow put(Session& s) {
    // The type of the member pointer selects the group, so the same template serves Settings,
    // FileState and LineRequests. Field and Value are template arguments, which leaves a plain
    // function that fits the handler pointer of a row.
    s.run.part<group_of_t<decltype(Field)>>().*Field = Value;
    return Flow::next;
}

// Key 0 and the null text keep this row out of the keyword count and the text table, and the
// condition always never looks the key up. It may therefore stand at several places in the table.
constexpr KeywordEntry clear_error() { return {0, nullptr, {When::always}, clear_error_flag}; }

using namespace kw;

// The keyword and its text, written once.
#define KW(name) kw::name, #name

// When opposite words stand on one line, the lower row wins: TRIM with NOTRIM leaves TRIM false,
// and BURLAP with SILK leaves TEXTURE at 3. Moving a row can change such results, and also which
// settings and errors a handler finds.
constexpr KeywordEntry TABLE[] = {
    {KW(RELATE), unless(FREE), handle_relate},
    {KW(DO), on(), handle_do},
    clear_error(),
    {KW(DEFAULTS), on(), handle_defaults},
    {KW(GEO), either(FLAT), handle_flat_or_geo},
    {KW(SINGLE), on(), put<&FileState::CORRMODE, CORR_SINGLE>},
    {KW(MULTIPLE), on(), put<&FileState::CORRMODE, CORR_MULTIPLE>},
    {KW(WEIGHT), unless(FREE), put<&FileState::WEIGHT, true>},
    {KW(NOWEIGHT), on(), put<&FileState::WEIGHT, false>},
    {KW(EXIT), on(), handle_exit},
    {KW(FILE), on(), handle_file},
    {KW(CREATE), on(), put<&LineRequests::CREATEREQ, true>},
    {KW(USE), on(), put<&LineRequests::USEREQ, true>},
    {KW(DIFFER), on(), handle_differ},
    {KW(VECTOR), on(), put<&Settings::VECMODE, 1>},
    {KW(BOUNDED), on(), put<&Settings::VECMODE, 2>},
    {KW(LOG), on(), put<&FileState::LOG, true>},
    {KW(NOLOG), on(), put<&FileState::LOG, false>},
    {KW(CORR), on(), handle_corr},
    {KW(CAPTURE), on(), put<&LineRequests::CAPTUREREQ, true>},
    {KW(CROP), on(), put<&Settings::CROP, true>},
    {KW(NOCROP), on(), put<&Settings::CROP, false>},
    {KW(LOCK), on(), put<&Settings::LOCK, true>},
    {KW(NOLOCK), on(), put<&Settings::LOCK, false>},
    {KW(SOCIAL), on(), handle_social},
    {KW(CARTESIAN), on(), handle_cartesian},
    {KW(HAMMING), on(), handle_hamming},
    {KW(BURLAP), on(), put<&Settings::TEXTURE, 1>},
    {KW(LINEN), on(), put<&Settings::TEXTURE, 2>},
    {KW(SILK), on(), put<&Settings::TEXTURE, 3>},
    {KW(PERMUTE), unless(FREE), handle_permute},
    {KW(DIST), unless(PERMUTE), handle_dist},
    {KW(OUTSIDE), on(), handle_outside},
    {KW(FLAT), on(), put<&FileState::DISTTYPE, DIST_FLAT>},
    {KW(KEEP), on(), handle_keep},
    {KW(DROP), on(), handle_drop},
    {KW(HIDE), on(), put<&Settings::HIDE, true>},
    {KW(NOHIDE), on(), put<&Settings::HIDE, false>},
    {KW(SPIT), on(), put<&Settings::SPIT, true>},
    {KW(NOSPIT), on(), put<&Settings::SPIT, false>},
    {KW(TRIM), on(), put<&Settings::TRIM, true>},
    {KW(NOTRIM), on(), put<&Settings::TRIM, false>},
    {KW(COMPACT), on(), put<&Settings::COMPACT, true>},
    {KW(NOCOMPACT), on(), put<&Settings::COMPACT, false>},
    {KW(OUTLIER), on(), put<&Settings::OUTLIER, true>},
    {KW(NOOUTLIE), on(), put<&Settings::OUTLIER, false>},
    {KW(BOX), on(), put<&Settings::BOX, true>},
    {KW(VARIANCE), on(), put<&Settings::BOX, false>},
    {KW(REPLOT), on(), handle_replot},
    {KW(UNID), on(), put<&Settings::UNIDPLOT, true>},
    {KW(STAYERS), on(), put<&Settings::STAYPLOT, true>},
    {KW(BARE), on(), handle_bare},
    {KW(RESULTS), on(), handle_results},
    {KW(NORESULTS), on(), handle_noresults},
    {KW(REGRESS), on(), handle_regress},
    {KW(WIPE), on(), handle_wipe},
    {KW(NORMALIZE), on(), put<&Settings::NORMALIZE, true>},
    {KW(ABNORMALIZE), on(), put<&Settings::NORMALIZE, false>},
    {KW(SAVE), on(), handle_save},
    {KW(DELETE), on(), handle_delete},
    {KW(TIME), on(), handle_time},
    {KW(NOTIME), on(), handle_notime},
    {KW(MOVE), on(), handle_move},
    {KW(NOMOVE), on(), handle_nomove},
    clear_error(),
    {KW(AGGREGATE), on(), handle_aggregate},
    {KW(INDIVIDUAL), on(), handle_individual},
    {KW(FORGET), or_error(), handle_forget},
    {KW(PORT), on(), handle_port},
    {KW(SUPPRESS), on(), put<&Settings::SUPPRESS, true>},
    {KW(NOSUPPRESS), on(), put<&Settings::SUPPRESS, false>},
    {KW(STATS), on(), put<&Settings::STATS, true>},
    {KW(NOSTATS), on(), put<&Settings::STATS, false>},
    {KW(COLLAPSE), on(), handle_collapse},
    {KW(NOCOLLAPSE), on(), handle_nocollapse},
    {KW(DIRECTORY), on(), put<&Settings::DIRECTORY, true>},
    {KW(NODIRECTORY), on(), put<&Settings::DIRECTORY, false>},
    {KW(PERCENTAGE), on(), put<&Settings::PCTRADIUS, true>},
    {KW(NOPERCENTAGE), on(), put<&Settings::PCTRADIUS, false>},
    {KW(AUTO), on(), put<&Settings::AUTO, true>},
    {KW(NOAUTO), on(), put<&Settings::AUTO, false>},
    {KW(BOTH), on(), put<&Settings::BOTH, true>},
    {KW(NOBOTH), on(), put<&Settings::BOTH, false>},
    {KW(DISTHIST), either(CORRHIST), handle_disthist_or_corrhist},
    {KW(RESTORE), on(), handle_restore},
    {KW(DUMP), on(), put<&Settings::DUMP, true>},
    {KW(NODUMP), on(), put<&Settings::DUMP, false>},
    {KW(DEBUG), on(), handle_debug},
    {KW(NODEBUG), on(), handle_nodebug},
    {KW(SELF), on(), put<&Settings::SELF, true>},
    {KW(NOSELF), on(), put<&Settings::SELF, false>},
    {KW(RETAIN), on(), put<&Settings::RETAIN, true>},
    {KW(NORETAIN), on(), put<&Settings::RETAIN, false>},
    {KW(SUMMARY), on(), put<&Settings::SUMMARY, true>},
    {KW(NOSUMMARY), on(), put<&Settings::SUMMARY, false>},
    {KW(SLOW), on(), put<&Settings::SLOW, true>},
    {KW(FAST), on(), put<&Settings::SLOW, false>},
    {KW(FIXMULT), on(), put<&Settings::PRODUCT, false>},
    {KW(NOFIXMULT), on(), put<&Settings::PRODUCT, true>},
    {KW(HISTOGRAM), on(), handle_histogram},
    {KW(MEMORY), on(), handle_memory},
    {KW(Z), unless(CORR), put<&Settings::Z, true>},
    {KW(NOZ), unless(CORR), put<&Settings::Z, false>},
    {KW(RUSH), on(), put<&Settings::RUSH, true>},
    {KW(NORUSH), on(), put<&Settings::RUSH, false>},
    {KW(ATONCE), on(), put<&Settings::ATONCE, true>},
    {KW(NOATONCE), on(), put<&Settings::ATONCE, false>},
    {KW(EMPTY), on(), put<&Settings::EMPTY, true>},
    {KW(NOEMPTY), on(), put<&Settings::EMPTY, false>},
    {KW(FREE), on(), handle_free},
    {KW(MINIME), on(), put<&Settings::MINIME, true>},
    {KW(NOMINI), on(), put<&Settings::MINIME, false>},
    {KW(CLIP), on(), put<&Settings::CLIP, true>},
    {KW(NOCLIP), on(), put<&Settings::CLIP, false>},
    {KW(PCT), on(), put<&Settings::PCT, true>},
    {KW(NOPCT), on(), put<&Settings::PCT, false>},
    {KW(SHOW), on(), put<&Settings::NOSHOW, false>},
    {KW(NOSHOW), on(), handle_noshow},
    // NOW is read by COLLAPSE; alone it says so. CORRHIST is read at the place
    // of DISTHIST.
    {KW(NOW), unless(COLLAPSE), handle_now},
    {KW(CORRHIST), never(), nullptr},
};

#undef KW

// ---- checks of the table -----------------------------------------------------------

constexpr int named_entries() {
    int n = 0;
    for (const KeywordEntry& e : TABLE) n += e.text != nullptr;
    return n;
}

// Every keyword 1..NKEYWORDS has exactly one entry with its text, and every
// entry's keywords are keywords.
constexpr bool every_keyword_once() {
    // Counting per keyword catches a missing row as well as a doubled one, which could cancel out
    // in a plain total.
    for (int k = 1; k <= NKEYWORDS; ++k) {
        int named = 0;
        for (const KeywordEntry& e : TABLE) named += e.key == k && e.text != nullptr;
        if (named != 1) return false;
    }
    for (const KeywordEntry& e : TABLE) {
        // Zero is allowed for both numbers: as a key it marks a clear of the error flag, as the
        // other keyword it means that there is none.
        if (e.key < 0 || e.key > NKEYWORDS || e.when.other < 0 || e.when.other > NKEYWORDS) return false;
        // Any condition but always or never would look up key 0 as a keyword; only always is
        // accepted here.
        if (e.key == 0 && e.when.when != When::always) return false;
    }
    return true;
}

// The first five letters of a text, blank-padded: all that the matcher compares.
constexpr bool same_five(const char* a, const char* b) {
    // A pointer stops at the end of its text and gives blanks from there on, so short texts are
    // not read past their end. NOSUPPRESS and NOSUMMARY agree in NOSU and differ only at the last
    // step, P against M.
    for (int i = 0; i < 5; ++i) {
        const char x = *a ? *a++ : ' ';
        const char y = *b ? *b++ : ' ';
        if (x != y) return false;
    }
    return true;
}

// Two texts alike in five letters could not be told apart when typed. DIST and DISTHIST pass
// because the fifth place holds a blank in one and H in the other. Starting b after a keeps a row
// from being compared with itself.
constexpr bool texts_differ_in_five_letters() {
    for (std::size_t a = 0; a < std::size(TABLE); ++a)
        for (std::size_t b = a + 1; b < std::size(TABLE); ++b)
            if (TABLE[a].text && TABLE[b].text && same_five(TABLE[a].text, TABLE[b].text)) return false;
    return true;
}

static_assert(NKEYWORDS <= MAXKEYS);
// The enum numbers run on without gaps from DO = 1, so the number before AFTER_LAST is their
// count: 119 - 1 = 118.
static_assert(kw::AFTER_LAST - 1 == NKEYWORDS, "NKEYWORDS counts the keywords of kw::Keyword");
// This also rules out a text on a row with key 0, which the check per keyword would let through
// and which would give make_keytable a position before the first slot.
static_assert(named_entries() == NKEYWORDS, "one entry with its text for every keyword");
static_assert(every_keyword_once(), "every keyword has exactly one entry with its text");
static_assert(texts_differ_in_five_letters(), "no two keywords share their first five letters");

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const KeywordEntry> keyword_table() { return TABLE; }

std::vector<std::string> make_keytable(int slots) {
    // Slots without a keyword stay as eight blanks. The count must not be negative, since the
    // conversion to an unsigned size would make it huge.
    std::vector<std::string> table(static_cast<std::size_t>(slots), std::string(8, ' '));
    // Rows come in pass order but are stored by key: RELATE, the first row, has key 13 and goes to
    // index 12. Keys beyond the slots are left out, so a small table is not overrun.
    for (const KeywordEntry& e : TABLE)
        if (e.text && e.key <= slots) table[static_cast<std::size_t>(e.key - 1)] = fixed_text(e.text, 8);
    return table;
}

}  // namespace quor
