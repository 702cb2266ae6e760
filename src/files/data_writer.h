// Saving case or group data in the written layout of a data file.
//
// The layout, lines ended by CR LF:
//   "$NVAR:" and the number of values after the id, in columns 7 to 9;
//   with names, a header line of 9-column slots ("Group", "Size" with the size
//   column, then each name cut to 8 characters and a blank) and one more blank;
//   one line per row: the id in 5 columns with a point and no decimals, a
//   blank, the second value in 9 columns with 3 decimals, two blanks, and every
//   further value in 15 columns with 7 decimals. A second value that 3
//   decimals would round is written with the digits it needs to read back
//   exactly.
// A value that does not fit its field, or that would fill a 15-column field and
// so touch the value before it, is written in a wider field after a blank: the
// reader is free-format, so every line reads back as written (no asterisks).
// A value the reader would read as missing (not a finite number, or 1e150 or
// more in size: files/read_values.h) is written as the missing value -99.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mat.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// The most slots of a header line (and values of a row, the id included).
constexpr int SAVE_SLOT_CAPACITY = 28;

std::string written_count_line(int count);
std::string written_header_line(VecRef<const std::string> VARNAME, int V, bool WITHSIZE);
// One row: the id, the second value, then the further values.
std::string written_row(double id, double second, VecRef<const double> further);

// SAVEME(g) true when row g holds a value other than MISS in a column
// JFIRST..JLAST of VARS (an exact comparison; NaN counts as present), for
// g = 1..N. LD is the leading dimension of VARS (its view carries it too).
void WHOM_TO_SAVE(MatRef<const double> VARS, double MISS, int LD, int N, int JLAST, int JFIRST, VecRef<bool> SAVEME);

// The arguments of SAVEFILE, named.
//
// Writes rows 1..NG of VARS (V variables, variable index first) whose SAVEME
// entry is true to FILENAME of fs in the written layout, with the size column
// GPSIZE when WITHSIZE and the header line when HASNAMES. An existing file is
// first copied to its ".BAK" name (the name up to its last "." and ".BAK");
// the file itself is replaced only by complete new contents. Failures set
// IERR: more slots than 28 (message 137, nothing written), the backup copy
// cannot be made or the file's state cannot be read (message 181; the file
// is not touched), the file cannot be written (message 181; the file stays as it was). On success the log
// notes "Changed file saved; old given .bak extension." and IERR is cleared
// (by the file-name routine that forms the backup name).
struct SaveFileArgs {
    std::string FILENAME;
    // The rows: their ids, their values, which of them are saved.
    int NG = 0, V = 0;
    VecRef<const std::int32_t> GPID;
    MatRef<const double> VARS;
    VecRef<const bool> SAVEME;
    // The size column and the header line of names.
    bool WITHSIZE = false;
    VecRef<const double> GPSIZE;
    bool HASNAMES = false;
    VecRef<const std::string> VARNAME;
    // In and out.
    bool IERR = false;
};

void SAVEFILE(Io& io, FileSystem& fs, SaveFileArgs& args);

// The name SAVEFILE gives the backup copy of the file `name` (trailing blanks
// dropped): the name up to the last "." of its own last part, then ".BAK"
// ("d.v2/data" -> "d.v2/data.BAK"); for a name that is itself that name,
// the name and ".BAK" ("x.BAK" -> "x.BAK.BAK").
std::string backup_file_name(std::string_view name);

}  // namespace quor
