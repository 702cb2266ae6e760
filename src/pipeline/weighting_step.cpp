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
#include "console/text.h"
#include "console/word_matching.h"
#include "matrix/allerr.h"
#include "pipeline/analysis_steps.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// Drops weights that were not completed.
void drop_weights(StepContext& s) {
    if (!s.run.on_demand.WGHT.allocated()) return;
    bool ignored = false;
    int status = s.release_storage(s.run.on_demand.WGHT);
    if (status != ALLOC_OK) ALLERR(s.io, status, ignored, s.run.record.STEPNAME);
}

// The size of every unit into GPSIZE, once per loaded file: the variable
// named "Size" or, failing that, the one the user chooses. Nested cases take
// it from the unit data, other cases (each its own unit) from the case data.
bool take_sizes(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    std::vector<std::string>& names = r.data.NESTED ? r.data.VAR2NAME : r.data.VARNAME;
    const Mat<double>& values = r.data.NESTED ? r.data.VARS2 : r.data.VARS;
    std::string wanted = fixed_text("Size", NAME_LEN);
    bool missing = true;  // quiet look-up; true again when nothing matches
    bool listed = false;
    int k = 0;
    GETNAME(io, wanted, vec_ref(names), missing, k, r.data.NSIZENAMES, r.fixed.ABBREV, r.fixed.NABBR, r.fixed.NAMELEN,
            false, listed);
    if (!missing) {
        io.log_window(ff("Found size variable..."));
    } else {
        bool gave_up = false;
        bool logged = false;
        CHOOSE1V(io, s.choosers, vec_ref(names), k, gave_up, r.data.NSIZENAMES, "size", logged, false);
        if (gave_up) {
            ERRMESS(io, 170, r.IERR);
            return false;
        }
    }
    for (int i = 1; i <= r.data.NUNITS; ++i) r.data.GPSIZE(i) = values(k, i);
    r.file.SIZETAKEN = true;
    return true;
}

}  // namespace

StepResult weighting_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    r.record.STEPNAME = "Weighting";
    const int n = r.data.NUNITS;
    if (!r.line.CREATEREQ) {
        // USE keeps weights made for the units as they now stand.
        if (r.line.USEREQ && r.on_demand.WGHT.allocated() && r.on_demand.WGHT.ld() == n) return StepResult::ok;
        io.log_window(ff("No weight variable declared yet."));
        return StepResult::abandon;
    }

    if (r.on_demand.WGHT.allocated()) {
        int status = s.release_storage(r.on_demand.WGHT);
        if (status != ALLOC_OK) ALLERR(io, status, r.IERR, r.record.STEPNAME);
    }
    int status = r.on_demand.WGHT.allocate(n, n);
    if (status != ALLOC_OK) {
        // The run goes on unweighted: the next line does not ask for the
        // storage again unless WEIGHT is typed.
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        r.file.WEIGHT = false;
        return StepResult::abandon;
    }
    if (!r.file.SIZETAKEN && !take_sizes(s)) {
        drop_weights(s);
        return StepResult::abandon;
    }

    MatRef<double> W = r.on_demand.WGHT;
    double total = 0.0;
    bool undefined = false;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double sum = r.data.GPSIZE(i) + r.data.GPSIZE(j);
            if (sum == 0.0) undefined = true;
            const double w = r.data.GPSIZE(i) * r.data.GPSIZE(j) / sum;
            W(j, i) = w;
            total += w;
        }
    }
    // With pairs to weigh, a total of 0 (or a pair of sizes summing to 0)
    // leaves the scaled weights undefined.
    if (n > 1 && (undefined || total == 0.0 || !std::isfinite(total))) {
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
