// The results file: opened by the first RESULTS of a run under a stamped name
// that no file has ("QUOR-RES ..." with the extension "dat"), it stays open to
// the end of the run. While recording is on (RESULTS, off again with
// NORESULTS) each analysis adds one free-format record.
#pragma once

#include <string>

#include "platform/io.h"
#include "state/run.h"

namespace quor {

// The record of one field-effect analysis: its number, the slice time (only
// with MOVE), the number 1, the unstandardized effect, the range of the
// effect, the standardized effect and the field strength; a figure that is
// not a finite number (it could not be formed) as -99.
std::string field_effect_record(int number, bool with_time, double time, double effect, double range,
                                double standardized, double strength);

// Appends a record to the results file when recording is on and the file is
// open; every record is flushed at once, so that it survives whatever ends
// the run. A record that cannot be written is reported, window then log.
void write_result_record(Io& io, Run& r, const std::string& record);

}  // namespace quor
