// The program thread: start-up, the run log and banner, the data-file
// dialogue and the command loop, until one of the ends of the run.
#include "console/messages.h"
#include "files/run_log.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

bool Session::open_run_log() {
    OPENLOG(io, platform.files, platform.clock, run.fixed.LOGROOT, run.IERR);
    return !run.IERR;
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
        bool going = data_file_dialogue();
        while (going) {
            switch (command_line()) {
                case Flow::exit_run:
                    exit_end();
                    going = false;
                    break;
                case Flow::new_file:
                    going = data_file_dialogue();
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
    }
    io.close_log();
    return code;
}

}  // namespace quor
