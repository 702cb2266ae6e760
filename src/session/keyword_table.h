// The command keywords: their positions in the keyword table and their stored
// forms (8 characters; longer keywords are cut, and a typed word is compared on
// its first five letters, so the cut never decides a match).
#pragma once

#include <string>
#include <vector>

#include "state/run.h"

namespace quor {

namespace kw {
// Position k of each keyword in KEYTABLE and COMPICK.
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
};
}  // namespace kw

// The keywords as typed in full, in table order (entry 0 is keyword 1).
const std::vector<std::string>& keyword_names();

// KEYTABLE: `slots` entries of 8 characters, the first NKEYWORDS holding the
// stored forms in table order, the rest blank.
std::vector<std::string> make_keytable(int slots);

}  // namespace quor
