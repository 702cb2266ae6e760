// Standard normal and standard exponential deviates, from a generator of
// their own (a 64-bit Mersenne Twister with an explicit seed, beside the
// permutation and start-value generators of random.h).
#pragma once

#include <cstdint>
#include <random>

#include "core/mat.h"

namespace quor {

class DeviateGenerator {
public:
    explicit DeviateGenerator(std::uint64_t seed = 5489) : engine_(seed) {}
    // A new seed; the deviates that follow depend on it alone.
    void seed(std::uint64_t s);

    // R(1..NR) := NR standard normal deviates.
    void DRNNOA(int NR, VecRef<double> R);
    // R(1..NR) := NR standard exponential deviates (mean 1).
    void DRNEXP(int NR, VecRef<double> R);

private:
    std::mt19937_64 engine_;
    std::normal_distribution<double> normal_;
    std::exponential_distribution<double> exponential_;
};

}  // namespace quor
