#include "files/data_writer.h"

#include "platform/number_text.h"

namespace quor {

namespace {

// A value in a field of w columns with d decimals. `separated`: a blank stands
// between this field and the one before it, so the value may fill the field.
// A value too wide (or, without the blank, filling the field) takes the width
// it needs behind a blank of its own.
std::string field(double v, int w, int d, bool separated) {
    std::string exact = fmt_fixed(v, w, d);
    bool fits = exact.find('*') == std::string::npos;
    if (fits && (separated || exact.front() == ' ')) return exact;
    std::string wide = fmt_fixed(v, 0, d);
    return separated ? wide : " " + wide;
}

}  // namespace

std::string written_count_line(int count) { return "$NVAR:" + fmt_int(count, 3); }

std::string written_header_line(VecRef<const std::string> VARNAME, int V, bool WITHSIZE) {
    std::string line = pad_right("Group ", 9);
    if (WITHSIZE) line += pad_right("Size", 9);
    for (int k = 1; k <= V; ++k) line += pad_right(VARNAME(k), 8) + " ";
    line += " ";
    return line;
}

std::string written_row(double id, double second, VecRef<const double> further) {
    std::string line = field(id, 5, 0, true);
    line += " " + field(second, 9, 3, true);
    if (further.size() > 0) line += "  ";
    for (int k = 1; k <= further.size(); ++k) line += field(further(k), 15, 7, k == 1);
    return line;
}

void WHOM_TO_SAVE(MatRef<const double> VARS, double MISS, int /*LD*/, int N, int JLAST, int JFIRST,
                  VecRef<bool> SAVEME) {
    for (int g = 1; g <= N; ++g) {
        SAVEME(g) = false;
        for (int j = JFIRST; j <= JLAST; ++j)
            if (!(VARS(j, g) == MISS)) SAVEME(g) = true;
    }
}

}  // namespace quor
