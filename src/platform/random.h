// The two uniform generators of a run.
//
// The permutation generator draws the moves of the permutation test. Each value
// is u = (k + 1) / 2^24 with k uniform in 0 .. 2^24 - 2: an exact single
// precision value strictly inside (0, 1), so no rounding can make it 0 or 1.
// The start-value generator serves the fitters' random start values and the
// random values of the statistics library: exact single precision values
// strictly inside (0, 1).
// Both are 64-bit Mersenne Twister engines with an explicit seed.
#pragma once

#include <cstdint>
#include <random>

namespace quor {

class PermutationGenerator {
public:
    explicit PermutationGenerator(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // A value strictly inside (0, 1), exact in single precision.
    float next();

private:
    std::mt19937_64 engine_;
};

class StartValueGenerator {
public:
    explicit StartValueGenerator(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // A value strictly inside (0, 1), exact in single precision.
    float next();

private:
    std::mt19937_64 engine_;
};

// A seed taken from the system clock, for the permutation generator at start-up.
std::uint64_t clock_seed();

}  // namespace quor
