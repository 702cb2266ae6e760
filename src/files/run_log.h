// The run log and the date-stamped names of QUOR's output files.
//
// A run log is named from a 4-character root, the date and the time of day
// ("QUOR 20-Dec-11--- 2-05 PM.log"); the results file and the graph captures
// from an 8-character root and an extension ("QUOR-RES 20-Dec-11--- 2-05
// PM.dat"). Neither replaces a file that exists: when the name is taken, the
// second letter of "AM"/"PM" becomes the digit 1 ("P1"), and further clashes
// count on, 2, 3, ..., the number growing leftwards over at most five columns
// ("P9", then "10", "11", ..., up to "99999"), the root, the date and the
// extension staying as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/io.h"

namespace quor {

// "20-Dec-11": day, three-letter month, two-digit year.
std::string stamp_date(const ClockReading& at);
// The run log name for a root (29 characters).
std::string run_log_name(std::string_view root, const ClockReading& at);
// The stamped name of an output file (33 characters).
std::string stamped_name(std::string_view root, std::string_view ext, const ClockReading& at);
// The name with clash number k (1 .. 99999) written to end at `column`
// (1-based): the second letter of "AM"/"PM".
std::string clash_name(const std::string& name, int column, int k);
// The three header lines of a run log.
std::string log_header_title(std::string_view root);
std::string log_header_date(const ClockReading& at);
std::string log_header_time(const ClockReading& at);

// Opens the run log for ROOT under a name of its own (see above), hands it to
// io and writes the header to it; IERR cleared. When it cannot be created:
// message 185 and IERR set.
void OPENLOG(Io& io, FileSystem& fs, Clock& clock, std::string_view ROOT, bool& IERR);

// Builds the stamped name for ROOT and EXT in LOGNAME; with UNIQUE it is made
// a name no file has; with OPENIT the file is created (LF line ends) and given
// to UNIT. Returns 0, or -1 when no free name was found ("Too many current
// files with this name!"), the existence test failed (message 189) or the file
// could not be created (message 181); nothing is opened then, UNIT is left as
// it was and LOGNAME holds the last name tried.
int OPENNONLOG(Io& io, FileSystem& fs, Clock& clock, std::string_view ROOT, std::string_view EXT,
               std::unique_ptr<TextSink>& UNIT, std::string& LOGNAME, bool OPENIT, bool UNIQUE);

}  // namespace quor
