// The reader of data files: case data, relation records and restored data.
//
// A data file holds, in this order: an optional count line ("$NVAR:" in
// columns 1 to 6, the number of values per case in columns 7 to 9); an
// optional header line of names (recognised because the first case cannot be
// read from it as numbers); then the cases in free format (files/free_format.h):
// layout 6, a group id and NVARS values; layout 7, two unit numbers and NVARS
// values (a relation record). Lines end with LF, CR LF or a CR alone.
#pragma once

#include <cstdint>
#include <string>

#include "core/mat.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// READSTATUS values; a read that takes every requested case leaves it as it was.
constexpr int READ_NO_VARIABLE_COUNT = 1;
constexpr int READ_END_OF_FILE = 2;
constexpr int READ_ERROR = 3;
constexpr int READ_BAD_FIRST_ID = 9;

// Where a read failed (READSTATUS 3): the number of the line in the file that
// could not be read and its text; line 0 when the file could not be opened.
struct ReadErrorPlace {
    int line = 0;
    std::string text;
};

// The arguments of GETDATA, named.
//
// GETDATA reads the file DATANAME of the file system fs.
//   MAXCASES   rows the case arrays hold (VARS has MAXVARS x MAXCASES).
//   MAXVARS    slots per case; layout 6 leaves 3 to the caller, so at most
//              MAXVARS - 3 values are read (layout 7: MAXVARS).
//   MAXGROUPS  layout 6: the group capacity (2400); more groups counted when
//              every requested case was read give message 138. Layout 7: the
//              number of units (NGROUPS): a record naming a unit outside
//              1..MAXGROUPS is refused (message 40 or 41, IERR set unless
//              IDPROB came in true) and never stored.
//   NCASES     out: the rows stored. Unless SKIPCASES, the user is asked for
//              the number of cases first.
//   NVARS      in/out: values per case (from the count line or asked for).
//   GPID       layout 6: the group id of each row (ids 1..9999; a row with an
//              id of 0 or less is dropped with message 198, a file with an id
//              above 9999 is refused).
//   EGO, ALTER layout 7: the two unit numbers of each row.
//   VARS       the values, VARS(k, row).
//   HASNAMES   out: the file had a header line.
//   NNAMES     out: the number of names set (NVARS).
//   VARNAME    out: the names (60 characters each); CAPSNAME out: their keys
//              (characters 1 to 8 of the name in upper case; 9 to 60 untouched).
//   IERR       out: set on failure (cleared before the cases are read).
//   NGROUPS    out: runs of equal ids counted (layout 6).
//   DIAGFLAG   out: set when a record pairs a unit with itself (layout 7);
//              DIAGS(unit, k) receives its values.
//   READSTATUS out: see the constants above.
//   IDPROB     in: let out-of-range unit numbers pass without message (they
//              are still not stored); out: such a number was seen.
//   PLACE      out: where a read error (READSTATUS 3) was met.
//   NREADMISSING out: the values of the rows stored that were not finite
//              numbers or were 1e150 or more in size, and so were stored as
//              the missing value -99 (files/read_values.h); ids and unit
//              numbers are never among them.
// The outputs a read does not reach keep what they held. Lines go to the
// window and the log as the questions and notes require; the file is closed
// on every return.
struct GetDataArgs {
    // The file: its name, its layout (6 cases, 7 relation records), and
    // whether the question for the number of cases is left out.
    std::string DATANAME;
    int LAYOUT = 6;
    bool SKIPCASES = false;
    int MAXCASES = 0, MAXVARS = 0, MAXGROUPS = 0;

    // In and out.
    int NVARS = 0;
    bool IDPROB = false;
    bool IERR = false;

    // Out: the rows and their ids or unit numbers, the values, the names.
    int NCASES = 0;
    VecRef<std::int32_t> GPID, EGO, ALTER;
    MatRef<double> VARS;
    bool HASNAMES = false;
    int NNAMES = 0;
    VecRef<std::string> VARNAME, CAPSNAME;
    int NGROUPS = 0;
    bool DIAGFLAG = false;
    MatRef<double> DIAGS;
    int READSTATUS = 0;
    ReadErrorPlace PLACE;
    int NREADMISSING = 0;
};

void GETDATA(Io& io, FileSystem& fs, GetDataArgs& args);

// The line that follows message 183 ("File reading error at following
// location:"), window then log: " Line " and the number of the line, ": " and
// its text (its first 60 characters, then "..."; a character that cannot be
// shown appears as "?"); or, for a file that could not be opened, " The file
// could not be opened.".
void report_read_error_place(Io& io, const ReadErrorPlace& place);

}  // namespace quor
