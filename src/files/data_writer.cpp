#include "files/data_writer.h"

#include <cmath>
#include <vector>

#include "console/messages.h"
#include "files/file_copy.h"
#include "files/file_names.h"
#include "files/read_values.h"
#include "files/text_file.h"
#include "platform/files.h"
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

// The second value of a row: in 9 columns with 3 decimals when those give the
// value back exactly, otherwise with the digits it needs to read back exactly
// (right-justified in the 9 columns when it fits them), so that a case's first
// variable is never rounded by the layout.
std::string second_field(double v) {
    const std::string text = field(v, 9, 3, true);
    double back = 0.0;
    if (!std::isfinite(v) || (parse_number_token(text.substr(text.find_first_not_of(' ')), back) && back == v))
        return text;
    const std::string exact = free_num(v);
    return exact.size() <= 9 ? pad_left(exact, 9) : exact;
}

// A value as it is written: one that the reader would read as missing (not a
// finite number, or 1e150 or more in size) is written as the missing value.
double as_written(double v) { return value_in_bound(v) ? v : MISSING_VALUE; }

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
    line += " " + second_field(as_written(second));
    if (further.size() > 0) line += "  ";
    for (int k = 1; k <= further.size(); ++k) line += field(as_written(further(k)), 15, 7, k == 1);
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

void SAVEFILE(Io& io, FileSystem& fs, SaveFileArgs& a) {
    // Every slot of the header and every value of a row must have its place.
    if (a.V < 0 || a.V + (a.WITHSIZE ? 2 : 1) > SAVE_SLOT_CAPACITY) {
        ERRMESS(io, 137, a.IERR);
        return;
    }
    std::string name = trim_name(a.FILENAME);
    if (name.empty()) {
        ERRMESS(io, 181, a.IERR);
        return;
    }

    // The backup name: the name up to its last "." and ".BAK".
    FileNameArgs bak;
    bak.EXT = "BAK";
    bak.FILENAME = name;
    bak.GIVEN = true;
    bak.BLANKOK = true;
    bak.MUSTEXIST = false;
    bak.OVERWRITE = true;
    bak.FORCEEXT = true;
    bak.IERR = a.IERR;
    EXTEND(io, fs, bak);
    a.IERR = bak.IERR;
    std::string backup = bak.FILENAME;
    // A file that is itself named ".BAK" keeps its old contents beside it.
    if (backup == name) backup += ".BAK";
    // Only a file that exists is copied, so an older backup is never replaced
    // by an empty one; and a file whose backup cannot be made, or of which it
    // cannot be told whether it is there, is not touched.
    const PathState old = fs.state(name);
    if (old == PathState::unknown) {
        unable_to_save(io, fs.last_error(), a.IERR);
        return;
    }
    if (old == PathState::file && !COPYFILE(io, fs, name, backup)) {
        set_error(a.IERR);
        return;
    }

    ReplacementFile out(fs, name);
    if (!out.ok()) {
        unable_to_save(io, out.error(), a.IERR);
        return;
    }
    out.write_line(written_count_line(a.WITHSIZE ? a.V + 1 : a.V));
    if (a.HASNAMES) out.write_line(written_header_line(a.VARNAME, a.V, a.WITHSIZE));
    std::vector<double> further(static_cast<std::size_t>(a.V));
    for (int g = 1; g <= a.NG; ++g) {
        if (!a.SAVEME(g)) continue;
        double second;
        further.clear();
        if (a.WITHSIZE) {
            second = a.GPSIZE(g);
            for (int k = 1; k <= a.V; ++k) further.push_back(a.VARS(k, g));
        } else {
            second = a.V >= 1 ? a.VARS(1, g) : 0.0;
            for (int k = 2; k <= a.V; ++k) further.push_back(a.VARS(k, g));
        }
        if (!a.WITHSIZE && a.V == 0)
            out.write_line(field(a.GPID(g), 5, 0, true));  // nothing after the id
        else
            out.write_line(written_row(a.GPID(g), second, vec_ref(further)));
    }
    if (!out.commit()) {
        unable_to_save(io, out.error(), a.IERR);
        return;
    }
    io.log(" Changed file saved; old given .bak extension.");
}

std::string backup_file_name(std::string_view name) {
    const std::string n = trim_name(name);
    const std::size_t slash = n.rfind('/');
    const std::size_t dot = n.rfind('.');
    const bool own = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string backup = (own ? n.substr(0, dot) : n) + ".BAK";
    return backup == n ? backup + ".BAK" : backup;
}

}  // namespace quor
