#include "pipeline/results_file.h"

#include <cmath>

#include "files/run_log.h"
#include "platform/number_text.h"

namespace quor {

std::string field_effect_record(int number, bool with_time, double time, double effect, double range,
                                double standardized, double strength) {
    // A figure that could not be formed (a quotient by a sum of 0) is written
    // as the missing value, as a data file holds it.
    auto figure = [](double v) { return std::isfinite(v) ? v : MISSING_VALUE; };
    FreeLine line;
    line << number;
    if (with_time) line << time;
    line << 1 << figure(effect) << figure(range) << figure(standardized) << figure(strength);
    return line.str();
}

void write_result_record(Io& io, Run& r, const std::string& record) {
    if (!r.results.RESULTSON || !r.results.RESFILE) return;
    r.results.RESFILE->write_line(record);
    r.results.RESFILE->flush();
    if (r.results.RESFILE->failed())
        io.window_log(" Record " + std::to_string(r.results.NRESREC) +
                      " could not be written to the results file; the file keeps the records before it.");
}

}  // namespace quor
