// The analysis pipeline: the steps that run after the keyword pass of a
// command line, what they work with, and the order in which they run. The
// list in Steps names every stage, the model step's own stages included.
//
// A handler of the keyword pass only sets settings and requests in the run
// state; the steps read them. A new step gets a slot in Steps (in its place
// in the order), a line in install_analysis_steps and its condition in
// run_steps (steps.cpp).
#pragma once

#include <functional>

#include "console/choosers.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "state/run.h"
#include "stats/analysis_menu.h"
#include "stats/design_matrix.h"
#include "stats/fitting_dispatch.h"

namespace quor {

// What a step works with: the run state, the machine and what the dialogues
// and the fitters keep between calls. The session is one.
struct StepContext {
    StepContext(Platform& platform, Graphics& graphics);
    StepContext(const StepContext&) = delete;
    StepContext& operator=(const StepContext&) = delete;

    Platform& platform;
    Graphics& graphics;
    Io& io;
    Run run;
    // The last answers of the variable dialogues, offered again.
    ChooserMemory choosers;
    // The analysis menu's keyword buffers, the design builder's remembered
    // group list and the fitters' workspace.
    AnalysisMenuMemory menu;
    GroupListMemory group_lists;
    FitWorkspace fits;
    // Releases one structure and returns its status; tests can make it fail.
    std::function<int(Mat<double>&)> release_storage;
    // The threads the permutation test may refit on (0: as many as the
    // machine has, at most 8); its results are those of one thread.
    int refit_threads = 0;
};

// The outcome of one step.
enum class StepResult {
    ok,       // the step succeeded
    failed,   // the step failed; the rest of the line still runs
    abandon,  // the step failed; the rest of the line is dropped
    end_now,  // the program thread ends at once
};

using Step = std::function<StepResult(StepContext&)>;

// The steps, in their order, each with the request that runs it. A step
// that is not present is not run: its request stays standing and nothing is
// written.
struct Steps {
    Step distance;     // DIST: the distances, social ones included (analysis_steps.h)
    Step correlation;  // CORR: the correlation function (analysis_steps.h)
    Step weighting;    // while WEIGHT is on: the weighting (analysis_steps.h)
    // REGRESS, PERMUTE or COLLAPSE NOW: the model step (model_step.h), which
    // runs its stages in this order:
    //   the model dialogue and the fit of every unit   fitting_pass (model_fits.h)
    //   merging, with COLLAPSE (collapse_may_merge)    merge_units (unit_merging.h)
    //   the coefficient columns, on REGRESS, and       add_coefficient_columns,
    //     their normal scores under NORMALIZE            normal_scores (normal_scores.h)
    //   the slope statistics, with STATS or PERMUTE    slope_statistics (slope_statistics.h)
    //   the permutation test, with PERMUTE             permutation_test (permutation_test.h)
    Step model;
    Step field_effect;  // DO, on a line without a model step (field_effect.h)
};

// Puts every step the pipeline has into its slot.
void install_analysis_steps(Steps& steps);

// Runs the steps that the requests of the line ask for, in their order, and
// records what each has done. Returns ok when the line is done, abandon when
// a step dropped the rest of it, end_now when the run must end at once.
StepResult run_steps(const Steps& steps, StepContext& c);

}  // namespace quor
