#include "pipeline/unit_merging.h"

namespace quor {

// The merging passes come with their own change; until then the model step
// goes on with the units as the fit left them.
StepResult merge_units(StepContext&, ModelDesign*) { return StepResult::ok; }

}  // namespace quor
