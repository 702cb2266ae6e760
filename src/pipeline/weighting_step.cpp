// The weighting step: the pair weights WGHT of the units the field effect
// reads, from each unit's size. The raw weight of a pair is si sj / (si + sj)
// (strict lower triangle); the scaled weight (strict upper triangle) is the
// raw one times P / T, P the number of pairs and T the sum of the raw
// weights, so the scaled weights average 1.
//
// Only CREATE replaces the weights. USE keeps them as they are; a line with
// neither is refused. Weights that could not be completed are released, so
// that no line ever weights by values that were never written.
#include <cmath>

#include "console/choosers.h"
#include "console/messages.h"
#include "console/word_matching.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "pipeline/analysis_steps.h"

namespace quor {

namespace {

// Drops weights that were not completed.
void drop_weights(StepContext& s) {
    if (!s.run.WGHT.allocated()) return;
    bool ignored = false;
    int status = s.release_storage(s.run.WGHT);
    if (status != ALLOC_OK) ALLERR(s.io, status, ignored, s.run.STEPNAME);
}

// The size of every unit into GPSIZE, once per loaded file: the variable
// named "Size" or, failing that, the one the user chooses. Nested cases take
// it from the unit data, other cases (each its own unit) from the case data.
bool take_sizes(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    std::vector<std::string>& names = r.NESTED ? r.VAR2NAME : r.VARNAME;
    const Mat<double>& values = r.NESTED ? r.VARS2 : r.VARS;
    std::string wanted = fixed_text("Size", NAME_LEN);
    bool missing = true;  // quiet look-up; true again when nothing matches
    bool listed = false;
    int k = 0;
    GETNAME(io, wanted, vec_ref(names), missing, k, r.NSIZENAMES, r.ABBREV, r.NABBR, r.NAMELEN, false, listed);
    if (!missing) {
        io.log_window(ff("Found size variable..."));
    } else {
        bool gave_up = false;
        bool logged = false;
        CHOOSE1V(io, s.choosers, vec_ref(names), k, gave_up, r.NSIZENAMES, "size", 21, logged, false);
        if (gave_up) {
            ERRMESS(io, 170, r.IERR);
            return false;
        }
    }
    for (int i = 1; i <= r.NUNITS; ++i) r.GPSIZE(i) = values(k, i);
    r.SIZETAKEN = true;
    return true;
}

}  // namespace

StepResult weighting_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    r.STEPNAME = "Weighting";
    const int n = r.NUNITS;
    if (!r.CREATEREQ) {
        // USE keeps weights made for the units as they now stand.
        if (r.USEREQ && r.WGHT.allocated() && r.WGHT.ld() == n) return StepResult::ok;
        io.log_window(ff("No weight variable declared yet."));
        return StepResult::abandon;
    }

    if (r.WGHT.allocated()) {
        int status = s.release_storage(r.WGHT);
        if (status != ALLOC_OK) ALLERR(io, status, r.IERR, r.STEPNAME);
    }
    int status = r.WGHT.allocate(n, n);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return StepResult::end_now;
    }
    if (!r.SIZETAKEN && !take_sizes(s)) {
        drop_weights(s);
        return StepResult::abandon;
    }

    MatRef<double> W = r.WGHT;
    double total = 0.0;
    bool undefined = false;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double sum = r.GPSIZE(i) + r.GPSIZE(j);
            if (sum == 0.0) undefined = true;
            const double w = r.GPSIZE(i) * r.GPSIZE(j) / sum;
            W(j, i) = w;
            total += w;
        }
    }
    // With pairs to weigh, a total of 0 (or a pair of sizes summing to 0)
    // leaves the scaled weights undefined.
    if (n > 1 && (undefined || total == 0.0 || std::isnan(total))) {
        ERRMESS(io, 224, r.IERR);
        drop_weights(s);
        return StepResult::abandon;
    }
    const double pairs = static_cast<double>(n * (n - 1) / 2);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) W(i, j) = pairs * W(j, i) / total;
    return StepResult::ok;
}

}  // namespace quor
