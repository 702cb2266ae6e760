/*
 * Chains the requested stages over one shared run state, so each works on what the earlier ones
 * left there. Installation fills the slots first; a run then tests each request together with its
 * slot and passes the call through one wrapper, whose verdict sets the flags for available
 * distances and correlations. An outcome that drops the line stops the chain at once.
 */
#include "pipeline/steps.h"

#include "pipeline/analysis_steps.h"
#include "pipeline/field_effect.h"
#include "pipeline/model_step.h"

namespace quor {

StepContext::StepContext(Platform& p, Graphics& g)
    : platform(p),
      graphics(g),
      io(p.io),
      fits(p.start_rng),
      release_storage([](Mat<double>& m) { return m.release(); }) {}

void install_analysis_steps(Steps& steps) {
    steps.distance = distance_step;
    steps.correlation = correlation_step;
    steps.weighting = weighting_step;
    steps.model = model_step;
    steps.field_effect = field_effect_step;
}

StepResult run_steps(const Steps& steps, StepContext& c) {
    Run& r = c.run;
    // Each step records its own success: the error flag is cleared before it,
    // so a flag an earlier handler left set cannot make it count as failed.
    bool done = false;
    auto take = [&](const Step& step) -> StepResult {
        r.IERR = false;
        StepResult result = step(c);
        done = result == StepResult::ok && !r.IERR;
        // A plain failed becomes ok here, so the next step still runs; only done remembers the
        // failure.
        if (result == StepResult::end_now || result == StepResult::abandon) return result;
        return StepResult::ok;
    };
    if (r.requests.DISTREQ && steps.distance) {
        StepResult f = take(steps.distance);
        // Cleared before f is tested, so even an abandoned step leaves no request standing.
        r.requests.DISTREQ = false;
        if (done) r.file.HAVEDIST = true;
        if (f != StepResult::ok) return f;
    }
    if (r.requests.CORRREQ && steps.correlation) {
        // Lowered first, so a failed recomputation cannot leave earlier correlations marked as
        // present.
        r.file.HAVECORR = false;
        StepResult f = take(steps.correlation);
        r.requests.CORRREQ = false;
        if (done) r.file.HAVECORR = true;
        if (f != StepResult::ok) return f;
    }
    if (r.file.WEIGHT && steps.weighting) {
        StepResult f = take(steps.weighting);
        if (f != StepResult::ok) return f;
    }
    if (r.line.REGRESSREQ || r.line.PERMUTEREQ || r.line.NOWREQ) {
        // Tested inside the branch: an empty model slot must not let DO start the field effect.
        if (steps.model) {
            StepResult f = take(steps.model);
            if (f != StepResult::ok) return f;
        }
    } else if (r.line.DOREQ && steps.field_effect) {
        StepResult f = take(steps.field_effect);
        if (f != StepResult::ok) return f;
    }
    return StepResult::ok;
}

}  // namespace quor
