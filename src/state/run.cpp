#include "state/run.h"

#include "core/alloc_status.h"

namespace quor {

void Run::startup() { *this = Run(); }

void Run::per_file_reset() {
    file = FileState{};
    // The pair matrices keep their storage for the next load; only the marks
    // of the distances done belong to the file.
    pairs.DIST_DONE.zero();
}

void Run::per_line_reset() { line = LineRequests{}; }

int PairMatrices::set_rows(int n) {
    if (n < 1) n = 1;
    rows_ = n;
    auto fit = [n](auto& m) {
        if (m.allocated() && !(m.ld() == n && m.ncd() == n)) m.release();
    };
    fit(DIST);
    fit(SAVEDIST);
    fit(SAVEDIST3);
    fit(GAM);
    fit(SAVEGAM);
    fit(MASK);
    fit(DIST_DONE);
    DIST_DONE.zero();
    return ALLOC_OK;
}

int PairMatrices::resize(int n) {
    int status = set_rows(n);
    for (int st : {need(DIST), need(SAVEDIST), need(SAVEDIST3), need(DIST_DONE), need(GAM), need(SAVEGAM), need(MASK)})
        if (status == ALLOC_OK) status = st;
    return status;
}

}  // namespace quor
