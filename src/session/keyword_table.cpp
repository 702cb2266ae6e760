#include "session/keyword_table.h"

#include "console/text.h"

namespace quor {

const std::vector<std::string>& keyword_names() {
    static const std::vector<std::string> names = {
        "DO", "GEO", "SINGLE", "MULTIPLE", "WEIGHT", "NOWEIGHT", "EXIT", "FILE", "CREATE", "USE",
        "DIFFER", "PERMUTE", "RELATE", "FORGET", "OUTSIDE", "VECTOR", "BOUNDED", "LOG", "NOLOG", "CORR",
        "DIST", "CAPTURE", "CROP", "NOCROP", "LOCK", "NOLOCK", "SOCIAL", "CARTESIAN", "HAMMING", "BURLAP",
        "LINEN", "SILK", "FLAT", "KEEP", "DROP", "HIDE", "NOHIDE", "SPIT", "NOSPIT", "TRIM",
        "NOTRIM", "COMPACT", "NOCOMPACT", "DEFAULTS", "OUTLIER", "NOOUTLIE", "BOX", "VARIANCE", "REPLOT", "UNID",
        "STAYERS", "BARE", "RESULTS", "NORESULTS", "REGRESS", "WIPE", "NORMALIZE", "ABNORMALIZE", "SAVE", "DELETE",
        "TIME", "NOTIME", "MOVE", "NOMOVE", "AGGREGATE", "INDIVIDUAL", "PORT", "SUPPRESS", "NOSUPPRESS", "STATS",
        "NOSTATS", "COLLAPSE", "NOCOLLAPSE", "DIRECTORY", "NODIRECTORY", "PERCENTAGE", "NOPERCENTAGE", "AUTO", "NOAUTO", "BOTH",
        "NOBOTH", "DISTHIST", "CORRHIST", "RESTORE", "DUMP", "NODUMP", "NOW", "DEBUG", "NODEBUG", "SELF",
        "NOSELF", "RETAIN", "NORETAIN", "SUMMARY", "NOSUMMARY", "SLOW", "FAST", "FIXMULT", "NOFIXMULT", "HISTOGRAM",
        "MEMORY", "Z", "NOZ", "RUSH", "NORUSH", "ATONCE", "NOATONCE", "EMPTY", "NOEMPTY", "FREE",
        "MINIME", "NOMINI", "CLIP", "NOCLIP", "PCT", "NOPCT", "SHOW", "NOSHOW",
    };
    return names;
}

std::vector<std::string> make_keytable(int slots) {
    std::vector<std::string> table(static_cast<std::size_t>(slots), std::string(8, ' '));
    const auto& names = keyword_names();
    for (std::size_t k = 0; k < names.size() && k < table.size(); ++k) table[k] = fixed_text(names[k], 8);
    return table;
}

}  // namespace quor
