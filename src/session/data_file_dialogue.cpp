// The data-file dialogue: asked at start, after FILE and after every failed
// load, until a file loads or the user answers "$NONE".
#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "files/read_values.h"
#include "pipeline/aggregate_file.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

bool Session::data_file_dialogue() {
    Run& r = run;
    const std::string blank = ff(" ");
    for (;;) {
        io.window_log(ff("Data file? (Include extension if other than DAT)"));
        r.per_file_reset();

        // A name typed, of a file that exists.
        r.data.FILENAME.clear();
        FileNameArgs name = existing_data_file(r.data.FILENAME, r.data.ROOTNAME, false);
        name.IERR = r.IERR;
        EXTEND(io, platform.files, name);
        r.data.FILENAME = name.FILENAME;
        r.data.ROOTNAME = name.SHORTNAME;
        r.IERR = name.IERR;
        if (name.NONE) {
            io.log(ff("Violence grows."));
            return false;
        }
        if (r.IERR) continue;

        // A data file of cases: it fills none of the reader's relation
        // outputs.
        GetDataArgs a;
        a.DATANAME = r.data.FILENAME;
        a.LAYOUT = r.record.LAYOUT;
        a.SKIPCASES = false;
        a.MAXCASES = MAXCASES_RUN;
        a.MAXVARS = MAXVARS_RUN;
        a.MAXGROUPS = MAXUNITS;
        a.NVARS = r.data.NVARS;
        a.IERR = r.IERR;
        a.GPID = r.data.GPID;
        a.VARS = r.data.VARS;
        a.HASNAMES = r.data.HASNAMES;
        a.VARNAME = vec_ref(r.data.VARNAME);
        a.CAPSNAME = vec_ref(r.data.CAPSNAME);
        GETDATA(io, platform.files, a);
        r.data.NCASES = a.NCASES;
        r.data.NVARS = a.NVARS;
        r.data.HASNAMES = a.HASNAMES;
        r.IERR = a.IERR;
        io.log(blank);
        io.window(blank);
        if (r.data.NCASES == 0 || r.IERR) {
            const int code = a.READSTATUS == READ_ERROR ? 183 : a.READSTATUS == READ_NO_VARIABLE_COUNT ? 184 : 179;
            ERRMESS(io, code, r.IERR);
            if (code == 183) report_read_error_place(io, a.PLACE);
            continue;
        }
        // Values that are no finite numbers, or too large, were read as
        // missing: the load says how many there were.
        report_values_read_as_missing(io, a.NREADMISSING);
        if (finish_load()) {
            note_loaded_file(r, platform.files, r.data.FILENAME);
            return true;
        }
    }
}

}  // namespace quor
