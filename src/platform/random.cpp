#include "platform/random.h"

#include <chrono>

namespace quor {

namespace {
constexpr std::uint64_t kSpan = (std::uint64_t{1} << 24) - 1;  // values k = 0 .. 2^24 - 2
constexpr double kScale = 1.0 / 16777216.0;                      // 2^-24
}  // namespace

float PermutationGenerator::next() {
    std::uniform_int_distribution<std::uint64_t> pick(0, kSpan - 1);
    return static_cast<float>(static_cast<double>(pick(engine_) + 1) * kScale);
}

float StartValueGenerator::next() {
    // The top 24 bits of a draw: k / 2^24 with k in 1 .. 2^24 - 1, a draw
    // with k = 0 being passed over so that the value is never 0.
    std::uint64_t k;
    do {
        k = engine_() >> 40;
    } while (k == 0);
    return static_cast<float>(static_cast<double>(k) * kScale);
}

std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace quor
