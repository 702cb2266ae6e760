#include "state/run.h"

#include "core/alloc_status.h"

namespace quor {

// Both metric flags start false; the first data-file question turns CARTSEL on.
Run::Run() { file.CARTSEL = false; }

void Run::startup() { *this = Run(); }

void Run::per_file_reset() {
    file = FileState{};
    // The pair matrices keep their storage for the next load; only the marks
    // of the distances done belong to the file.
    pairs.DIST_DONE.fill(false);
}

void Run::per_line_reset() { line = LineRequests{}; }

int PairMatrices::resize(int n) {
    if (n < 1) n = 1;
    Mat<double>* reals[] = {&DIST, &SAVEDIST, &SAVEDIST3, &GAM, &SAVEGAM, &MASK};
    for (Mat<double>* m : reals) {
        if (m->allocated() && m->ld() == n && m->ncd() == n) continue;
        m->release();
        int status = m->allocate(n, n);
        if (status != ALLOC_OK) return status;
    }
    if (!(DIST_DONE.allocated() && DIST_DONE.ld() == n && DIST_DONE.ncd() == n)) {
        DIST_DONE.release();
        int status = DIST_DONE.allocate(n, n);
        if (status != ALLOC_OK) return status;
    }
    DIST_DONE.fill(false);
    return ALLOC_OK;
}

}  // namespace quor
