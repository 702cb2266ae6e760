#include "platform/deviates.h"

#include <algorithm>

namespace quor {

void DeviateGenerator::seed(std::uint64_t s) {
    engine_.seed(s);
    // The normal distribution keeps the second value of each pair it forms.
    normal_.reset();
    exponential_.reset();
}

void DeviateGenerator::DRNNOA(int NR, VecRef<double> R) {
    const int n = std::min(NR, R.size());
    for (int i = 1; i <= n; ++i) R(i) = normal_(engine_);
}

void DeviateGenerator::DRNEXP(int NR, VecRef<double> R) {
    const int n = std::min(NR, R.size());
    for (int i = 1; i <= n; ++i) R(i) = exponential_(engine_);
}

}  // namespace quor
