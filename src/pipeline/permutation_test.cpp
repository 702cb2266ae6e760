#include "pipeline/permutation_test.h"

namespace quor {

// The test comes with its own change; until then a PERMUTE line ends after
// the observed fit and its slope statistics.
StepResult permutation_test(StepContext&) { return StepResult::ok; }

}  // namespace quor
