// The program thread: start-up, the run log and banner, the data-file
// dialogue and the command loop, until one of the ends of the run.
#include <new>

#include "console/messages.h"
#include "core/alloc_status.h"
#include "files/run_log.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

bool Session::open_run_log() {
    OPENLOG(io, platform.files, platform.clock, run.fixed.LOGROOT, run.IERR);
    return !run.IERR;
}

// The data-file dialogue; when the reader's work storage cannot be had, the
// allocation message is shown and the question asked again.
bool Session::file_dialogue_reporting_memory() {
    for (;;) {
        try {
            return data_file_dialogue();
        } catch (const std::bad_alloc&) {
            ALLERR(io, ALLOC_OUT_OF_MEMORY, run.IERR, run.record.STEPNAME);
        }
    }
}

int Session::run_program() {
    int code = 0;
    try {
        startup();
        if (!open_run_log()) {
            ERRMESS(io, 185, run.IERR);
            // The log is not open: the two log lines of this end go nowhere.
            io.log(ff("Program terminated due to some kind of unhappy occurrence."));
            exit_end();
            return 1;
        }
        banner();
        bool going = file_dialogue_reporting_memory();
        while (going) {
            switch (command_line()) {
                case Flow::exit_run:
                    exit_end();
                    going = false;
                    break;
                case Flow::new_file:
                    going = file_dialogue_reporting_memory();
                    break;
                case Flow::end_now:
                    going = false;
                    break;
                case Flow::next:
                case Flow::abandon:
                    break;
            }
        }
    } catch (const WindowClosed&) {
        // The window was closed: the run ends at once, without end lines.
    } catch (const std::bad_alloc&) {
        // The run's own data could not be had at start-up: nothing can run.
        ALLERR(io, ALLOC_OUT_OF_MEMORY, run.IERR, run.record.STEPNAME);
        io.log(ff("Program terminated due to some kind of unhappy occurrence."));
        code = 1;
    }
    io.close_log();
    return code;
}

}  // namespace quor
