// RELATE: reads a file of relations between pairs of units.
#include <algorithm>

#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "matrix/allerr.h"
#include "pipeline/aggregate_file.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

namespace {
constexpr int kRelationVariables = 10;
}  // namespace

Flow handle_relate(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    // The structures of an earlier RELATE go first; once any is gone the old
    // relations are no longer there to be used.
    int status = ALLOC_OK;
    bool released = false;
    auto release = [&](auto& structure) {
        if (status != ALLOC_OK || !structure.allocated()) return;
        status = structure.release();
        if (status == ALLOC_OK) released = true;
    };
    release(r.relations.RELAT_VARS);
    release(r.relations.RELEGO);
    release(r.relations.RELALTER);
    release(r.relations.DIAGS);
    if (released) r.file.RELLOADED = false;
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.settings.STEPNAME);
        return Flow::abandon;
    }

    const long long pairs = static_cast<long long>(r.data.NGROUPS) * r.data.NGROUPS;
    const int n = pairs < 1 ? 0 : static_cast<int>(pairs);
    status = r.relations.RELAT_VARS.allocate(kRelationVariables, n);
    if (status == ALLOC_OK) status = r.relations.RELEGO.allocate(n);
    if (status == ALLOC_OK) status = r.relations.RELALTER.allocate(n);
    // Self-pairs are kept by unit, and the reader takes no unit beyond the
    // units of the loaded file: one row per unit holds them all.
    if (status == ALLOC_OK) status = r.relations.DIAGS.allocate(std::max(r.data.NGROUPS, 1), kRelationVariables);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.settings.STEPNAME);
        return Flow::abandon;
    }

    r.relations.RELFILENAME.clear();
    bool append = false;
    bool none = false;
    EXTEND(io, s.platform.files, "DAT", r.relations.RELFILENAME, r.data.ROOTNAME, r.IERR, append, 0, false, true, none,
           false, false, false);
    if (r.IERR || none) {
        io.log_window(ff("Relational Data Not Found."));
        return Flow::abandon;
    }

    r.settings.LAYOUT = 7;
    VecRef<std::int32_t> unused_ids;  // relation records carry no group ids
    bool hasnames = false;
    bool diagflag = false;
    bool idprob = false;
    int nnames = 0;
    int groups = 0;
    int readstatus = 0;
    ReadErrorPlace place;
    // Unit numbers are bounded by the units of the loaded file.
    GETDATA(io, s.platform.files, n, kRelationVariables, r.data.NGROUPS, r.relations.NREL, r.relations.RELFILENAME,
            r.relations.NRELVARS, r.settings.LAYOUT, unused_ids, r.relations.RELEGO, r.relations.RELALTER,
            r.relations.RELAT_VARS, hasnames, nnames, vec_ref(r.relations.RELVARNAME), r.IERR,
            vec_ref(r.relations.RELCAPSNAME), groups, diagflag, r.relations.DIAGS, readstatus, idprob, false, &place);
    r.settings.LAYOUT = 6;
    // A file that gave no relation record has nothing to use: it fails like
    // a data file that gave no case.
    if (r.IERR || r.relations.NREL <= 0) {
        ERRMESS(io, readstatus == READ_ERROR ? 183 : 179, r.IERR);
        if (readstatus == READ_ERROR) report_read_error_place(io, place);
        return Flow::abandon;
    }
    r.file.RELLOADED = true;
    note_loaded_file(r, r.relations.RELFILENAME);
    return Flow::next;
}

}  // namespace quor
