// The data-file dialogue: asked at start, after FILE and after every failed
// load, until a file loads or the user answers "$NONE".
#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

bool Session::data_file_dialogue() {
    Run& r = run;
    const std::string blank = ff(" ");
    for (;;) {
        io.both(ff("Data file? (Include extension if other than DAT)"));
        r.per_file_reset();

        r.FILENAME.clear();
        bool append = false;
        bool none = false;
        EXTEND(io, "DAT", r.FILENAME, r.ROOTNAME, r.IERR, append, 0, false, true, none, false, false, false);
        if (none) {
            io.log(ff("Violence grows."));
            return false;
        }
        if (r.IERR) continue;

        // A data file fills none of the reader's relation outputs.
        VecRef<std::int32_t> no_ego, no_alter;
        MatRef<double> no_diags;
        int nnames = 0;
        int groups = 0;
        int readstatus = 0;
        bool diagflag = false;
        bool idprob = false;
        ReadErrorPlace place;
        GETDATA(io, MAXCASES_RUN, MAXVARS_RUN, MAXUNITS, r.NCASES, r.FILENAME, r.NVARS, r.LAYOUT, r.GPID, no_ego,
                no_alter, r.VARS, r.HASNAMES, nnames, vec_ref(r.VARNAME), r.IERR, vec_ref(r.CAPSNAME), groups,
                diagflag, no_diags, readstatus, idprob, false, &place);
        io.log(blank);
        io.window(blank);
        if (r.NCASES == 0 || r.IERR) {
            const int code = readstatus == READ_ERROR ? 183 : readstatus == READ_NO_VARIABLE_COUNT ? 184 : 179;
            ERRMESS(io, code, r.IERR);
            if (code == 183) report_read_error_place(io, place);
            continue;
        }
        if (finish_load()) return true;
    }
}

}  // namespace quor
