// The command keywords: one table of every keyword in the order of the keyword
// pass, each entry carrying the keyword, its text, the condition on which it
// runs and its handler.
//
// The pass runs the entries in table order, whatever the order in which the
// words were typed. An entry runs when its condition holds for the line:
//   on()          the keyword stands on the line
//   unless(U)     it stands on the line and U does not
//   either(U)     it or U stands on the line
//   or_error()    it stands on the line, or the error flag is set here
//   always        every line (the clears of the error flag)
//   never         a keyword that only other entries read (NOW, CORRHIST)
// and, with on_while<Flag>(), only while a flag of the run is on.
//
// The text is stored in KEYTABLE at the keyword's position in 8 characters
// (longer keywords are cut; a typed word is compared on its first five
// letters, so the cut never decides a match).
//
// A new keyword: its name at the end of kw::Keyword, before AFTER_LAST
// (NKEYWORDS in state/run.h grows by one), its entry at its place in the
// table of keyword_table.cpp, and its handler declared in handlers.h and
// defined in the file of its group. The static_asserts of keyword_table.cpp
// check the count and that every keyword has exactly one entry with its text.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "session/session.h"
#include "state/run.h"

namespace quor {

namespace kw {
// Position k of each keyword in KEYTABLE and COMPICK (the order of the
// keyword table, in which the matcher compares a typed word).
enum Keyword : int {
    DO = 1, GEO, SINGLE, MULTIPLE, WEIGHT, NOWEIGHT, EXIT, FILE, CREATE, USE,
    DIFFER, PERMUTE, RELATE, FORGET, OUTSIDE, VECTOR, BOUNDED, LOG, NOLOG, CORR,
    DIST, CAPTURE, CROP, NOCROP, LOCK, NOLOCK, SOCIAL, CARTESIAN, HAMMING, BURLAP,
    LINEN, SILK, FLAT, KEEP, DROP, HIDE, NOHIDE, SPIT, NOSPIT, TRIM,
    NOTRIM, COMPACT, NOCOMPACT, DEFAULTS, OUTLIER, NOOUTLIE, BOX, VARIANCE, REPLOT, UNID,
    STAYERS, BARE, RESULTS, NORESULTS, REGRESS, WIPE, NORMALIZE, ABNORMALIZE, SAVE, DELETE,
    TIME, NOTIME, MOVE, NOMOVE, AGGREGATE, INDIVIDUAL, PORT, SUPPRESS, NOSUPPRESS, STATS,
    NOSTATS, COLLAPSE, NOCOLLAPSE, DIRECTORY, NODIRECTORY, PERCENTAGE, NOPERCENTAGE, AUTO, NOAUTO, BOTH,
    NOBOTH, DISTHIST, CORRHIST, RESTORE, DUMP, NODUMP, NOW, DEBUG, NODEBUG, SELF,
    NOSELF, RETAIN, NORETAIN, SUMMARY, NOSUMMARY, SLOW, FAST, FIXMULT, NOFIXMULT, HISTOGRAM,
    MEMORY, Z, NOZ, RUSH, NORUSH, ATONCE, NOATONCE, EMPTY, NOEMPTY, FREE,
    MINIME, NOMINI, CLIP, NOCLIP, PCT, NOPCT, SHOW, NOSHOW,
    AFTER_LAST  // one past the last keyword; a new keyword goes before it
};
}  // namespace kw

enum class When { on, unless, either, or_error, always, never };

struct Condition {
    When when = When::on;
    int other = 0;                             // the second keyword of the condition
    bool (*only_while)(const Run&) = nullptr;  // a flag that must also be on
};

struct KeywordEntry {
    int key;           // position in KEYTABLE and COMPICK (0 for the clears of the error flag)
    const char* text;  // the keyword as typed in full; null on a second entry of a keyword
    Condition when;
    Flow (*handler)(Session&);  // null for a keyword that only other entries read
};

// The entries in pass order.
std::span<const KeywordEntry> keyword_table();

// Whether an entry runs for the current line and error flag.
bool entry_runs(const KeywordEntry& entry, const Run& run);

// KEYTABLE: `slots` entries of 8 characters, the keywords' stored forms at
// their positions, the rest blank.
std::vector<std::string> make_keytable(int slots);

}  // namespace quor
