#include "console/packed_codes.h"

#include <algorithm>

namespace quor {

namespace {

// Entries in use: N, but never more than the room of the vector.
int in_room(int N, int room) { return std::clamp(N, 0, room); }

// Horner's rule over IN(first), ..., IN(last) (either direction) in 32-bit
// arithmetic that wraps around: the sum of each entry times its place value.
std::int32_t horner(VecRef<const std::int32_t> IN, int first, int last, std::uint32_t base) {
    std::uint32_t v = 0;
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) v = v * base + static_cast<std::uint32_t>(IN(i));
    return static_cast<std::int32_t>(v);
}

std::int32_t pack_msb_first(VecRef<const std::int32_t> IN, int N, std::uint32_t base) {
    const int n = in_room(N, IN.size());
    return n == 0 ? 0 : horner(IN, 1, n, base);
}

std::int32_t pack_lsb_first(VecRef<const std::int32_t> IN, int N, std::uint32_t base) {
    const int n = in_room(N, IN.size());
    return n == 0 ? 0 : horner(IN, n, 1, base);
}

// The product HIGH(from..n), held within +-2^40: any larger magnitude gives
// the same quotients and remainders for a 32-bit cell number.
long long level_product(VecRef<const std::int32_t> HIGH, int from, int n) {
    constexpr long long kCap = 1LL << 40;
    long long m = 1;
    for (int j = from; j <= n; ++j) m = std::clamp(m * HIGH(j), -kCap, kCap);
    return m;
}

}  // namespace

std::int32_t IPACK(VecRef<const std::int32_t> IN, int N) { return pack_msb_first(IN, N, 2); }

std::int32_t LPACK(VecRef<const std::int32_t> IN, int N) { return pack_lsb_first(IN, N, 2); }

void UNPACK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N) {
    const int n = in_room(N, IN.size());
    long long r = IVAL;
    for (int i = 1; i <= n; ++i) {
        const int e = n - i;
        // A 32-bit value never reaches a power of 2^32 or above.
        const bool reached = e < 32 && r >= (1LL << e);
        IN(i) = reached ? 1 : 0;
        if (reached) r -= 1LL << e;
    }
}

void LNPACK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N) {
    const int n = in_room(N, IN.size());
    UNPACK(IVAL, IN, n);
    for (int k = 1; k <= n / 2; ++k) std::swap(IN(k), IN(n + 1 - k));
}

std::int32_t TENPACK(VecRef<const std::int32_t> IN, int N) { return pack_msb_first(IN, N, 10); }

std::int32_t RTENPACK(VecRef<const std::int32_t> IN, int N) { return pack_lsb_first(IN, N, 10); }

void UNTENPAK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N) {
    const int n = in_room(N, IN.size());
    long long r = IVAL;
    for (int k = 1; k <= n; ++k) {
        const int e = n - k;
        // A 32-bit value has no digit at 10^10 or above.
        if (e >= 10) {
            IN(k) = 0;
            continue;
        }
        long long p = 1;
        for (int t = 0; t < e; ++t) p *= 10;
        const long long d = r / p;
        IN(k) = static_cast<std::int32_t>(d);
        r -= d * p;
    }
}

std::int32_t POLYPACK(VecRef<const std::int32_t> IN, int N, VecRef<const std::int32_t> HIGH) {
    const int n = in_room(in_room(N, IN.size()), HIGH.size());
    std::uint32_t v = 0;
    for (int i = 1; i <= n; ++i) {
        std::uint32_t m = 1;
        for (int j = i + 1; j <= n; ++j) m *= static_cast<std::uint32_t>(HIGH(j));
        v += (static_cast<std::uint32_t>(IN(i)) - 1u) * m;
    }
    return static_cast<std::int32_t>(v + 1u);
}

void UNPOLY(std::int32_t ICELL, VecRef<std::int32_t> IN, int N, VecRef<const std::int32_t> HIGH) {
    const int n = in_room(in_room(N, IN.size()), HIGH.size());
    long long a = ICELL;
    for (int i = 1; i <= n; ++i) {
        const long long m = level_product(HIGH, i + 1, n);
        if (m == 0) {
            IN(i) = 1;
            continue;
        }
        const long long level = (a - 1) / m + 1;
        IN(i) = static_cast<std::int32_t>(level);
        if (a >= m) a -= m * (level - 1);
    }
}

}  // namespace quor
