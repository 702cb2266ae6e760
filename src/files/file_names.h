// The file-name dialogue: a name asked at " > " (or given), its extension,
// and whether the file exists.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// The arguments of EXTEND, named.
//
// - GIVEN takes the name in FILENAME without asking; otherwise " > " is
//   prompted and a line read (and logged behind " > "). An answer beginning
//   "EXIT" sets IERR, one beginning "$NONE" sets NONE; both return at once. An
//   empty answer takes FILENAME with BLANKOK, a default log name for the
//   extension "LOG" (by LOGKIND), and is asked again otherwise.
// - The name keeps its whole length. Its extension is everything after its
//   last "."; without one (or with FORCEEXT) "." and EXT are appended (EXT
//   replacing the old one). SHORTNAME is the name before that ".".
// - MUSTEXIST asks again while no such file exists in fs. Otherwise an existing file
//   is handled for output: the log extension asks whether to append; APPEND or
//   OVERWRITE (other than for "BAK") copy it to the ".BAK" name first;
//   OVERWRITE alone accepts it; else a new name is asked for.
// On a normal return FILENAME holds the name and IERR is cleared; the
// members a return does not reach keep what they held.
struct FileNameArgs {
    // The extension and how the name is had and checked.
    std::string EXT;
    int LOGKIND = 0;
    bool BLANKOK = false, MUSTEXIST = false, GIVEN = false, OVERWRITE = false, FORCEEXT = false;
    // In and out: the name (given, or the default of an empty answer) and the
    // name before its extension; whether a log is appended to; the failure.
    std::string FILENAME, SHORTNAME;
    bool APPEND = false;
    bool IERR = false;
    // Out: "$NONE" was answered.
    bool NONE = false;
};

void EXTEND(Io& io, FileSystem& fs, FileNameArgs& args);

// The question for a data file that must exist, of the default extension
// "DAT", a blank answer refused: the data-file question, RELATE and RESTORE
// ask it, RESTORE with the name given as the default of an empty answer.
inline FileNameArgs existing_data_file(const std::string& name, const std::string& root, bool given) {
    FileNameArgs a;
    a.EXT = "DAT";
    a.GIVEN = given;
    a.BLANKOK = false;
    a.MUSTEXIST = true;
    a.FILENAME = name;
    a.SHORTNAME = root;
    return a;
}

// A name beside a data file: `prefix` in front of the data file's own name,
// in the data file's folder ("data/towns.dat" with "A" gives
// "data/Atowns.dat"), so that the folder part of a typed path stays a folder.
std::string name_beside(std::string_view data_file, std::string_view prefix);
// The aggregate data file of a data file: "A" in front of its name.
std::string aggregate_file_name(std::string_view data_file);
// The copy of the case data that merging writes instead of the data file
// itself: "M" in front of its name.
std::string case_copy_file_name(std::string_view data_file);

}  // namespace quor
