// The data-file dialogue: asked at start, after FILE and after every failed
// load, until a file loads or the user answers "$NONE".
#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "pipeline/aggregate_file.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

bool Session::data_file_dialogue() {
    Run& r = run;
    const std::string blank = ff(" ");
    for (;;) {
        io.both(ff("Data file? (Include extension if other than DAT)"));
        r.per_file_reset();

        r.data.FILENAME.clear();
        bool append = false;
        bool none = false;
        EXTEND(io, platform.files, "DAT", r.data.FILENAME, r.data.ROOTNAME, r.IERR, append, 0, false, true, none, false,
               false, false);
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
        GETDATA(io, platform.files, MAXCASES_RUN, MAXVARS_RUN, MAXUNITS, r.data.NCASES, r.data.FILENAME, r.data.NVARS,
                r.settings.LAYOUT, r.data.GPID, no_ego, no_alter, r.data.VARS, r.data.HASNAMES, nnames,
                vec_ref(r.data.VARNAME), r.IERR, vec_ref(r.data.CAPSNAME), groups, diagflag, no_diags, readstatus,
                idprob, false, &place);
        io.log(blank);
        io.window(blank);
        if (r.data.NCASES == 0 || r.IERR) {
            const int code = readstatus == READ_ERROR ? 183 : readstatus == READ_NO_VARIABLE_COUNT ? 184 : 179;
            ERRMESS(io, code, r.IERR);
            if (code == 183) report_read_error_place(io, place);
            continue;
        }
        // Values that are no numbers load as they were read, and a group
        // with one may then not be fitted: the load says how many there are.
        report_non_finite(io, count_non_finite(r.data.VARS, r.data.NVARS, r.data.NCASES));
        if (finish_load()) {
            note_loaded_file(r, r.data.FILENAME);
            return true;
        }
    }
}

}  // namespace quor
