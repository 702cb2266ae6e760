// The order of the selection sort, found in O(N log N).
//
// The selection sort visits the positions i = 1..N in turn and exchanges the
// record at i with the record at the first position from i on that holds the
// smallest key (a later key replaces the candidate only when strictly
// smaller); a record whose key is unordered (a float key that is not a number)
// is never taken, and a step whose own record is unordered moves nothing.
//
// selection_order() takes the same steps: key_of(p) is the order key of the
// record now at position p (kUnordered for a key that is not a number; keys
// compare as unsigned integers), and step(i, m) exchanges records i and m and
// does the step's book-keeping (m == i when nothing moves). The keys are read
// once, ranked, and kept in a tournament tree over the positions whose every
// node holds the smallest (rank, position) of its subtree: the root names the
// first smallest key among the positions not yet final, and each step changes
// two leaves. Should the tree's storage not be available, the plain quadratic
// steps run instead, with the same result.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace quor {

inline constexpr std::uint64_t kUnordered = ~std::uint64_t{0};

// Order key of a 64-bit float: ascending as the numbers are, -0.0 and +0.0
// equal, a value that is not a number unordered.
inline std::uint64_t order_key(double d) {
    if (std::isnan(d)) return kUnordered;
    if (d == 0.0) d = 0.0;
    auto b = std::bit_cast<std::uint64_t>(d);
    return (b >> 63) ? ~b : (b | (std::uint64_t{1} << 63));
}

// Order key of a 32-bit integer.
inline std::uint64_t order_key(int v) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) + 2147483648LL);
}

namespace detail {

template <class KeyOf, class Step>
void plain_selection(int N, KeyOf& key_of, Step& step) {
    for (int i = 1; i <= N; ++i) {
        int m = i;
        std::uint64_t km = key_of(i);
        if (km != kUnordered) {
            for (int j = i + 1; j <= N; ++j) {
                std::uint64_t kj = key_of(j);
                if (kj < km) {
                    m = j;
                    km = kj;
                }
            }
        }
        step(i, m);
    }
}

// Raises the change of leaf q toward the root, stopping where a node keeps
// its value.
inline void lift(std::uint64_t* t, std::size_t q) {
    while (q > 1) {
        q >>= 1;
        std::uint64_t v = std::min(t[2 * q], t[2 * q + 1]);
        if (t[q] == v) break;
        t[q] = v;
    }
}

template <class KeyOf, class Step>
bool tournament_selection(int N, KeyOf& key_of, Step& step) {
    struct Keyed {
        std::uint64_t key;
        std::uint32_t pos;
    };
    const std::size_t n = static_cast<std::size_t>(N);
    std::unique_ptr<Keyed[]> keyed(new (std::nothrow) Keyed[n]);
    // Leaves n .. 2n - 1 stand for positions 1..N; node q > 0 below n has the
    // children 2q and 2q + 1. Each leaf holds (rank << 32) | position, or
    // kUnordered once its position is final or its key is unordered.
    std::unique_ptr<std::uint64_t[]> tree(new (std::nothrow) std::uint64_t[2 * n]);
    if (!keyed || !tree) return false;
    std::uint64_t* t = tree.get();

    std::size_t count = 0;
    for (int p = 1; p <= N; ++p) {
        std::uint64_t k = key_of(p);
        t[n + static_cast<std::size_t>(p) - 1] = kUnordered;
        if (k != kUnordered) keyed[count++] = Keyed{k, static_cast<std::uint32_t>(p)};
    }
    std::sort(keyed.get(), keyed.get() + count, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::uint64_t rank = 0;
    for (std::size_t e = 0; e < count; ++e) {
        if (e > 0 && keyed[e].key != keyed[e - 1].key) ++rank;
        t[n + keyed[e].pos - 1] = (rank << 32) | keyed[e].pos;
    }
    keyed.reset();
    for (std::size_t q = n - 1; q >= 1; --q) t[q] = std::min(t[2 * q], t[2 * q + 1]);

    constexpr std::uint64_t kRankBits = ~std::uint64_t{0} << 32;
    for (int i = 1; i <= N; ++i) {
        const std::size_t li = n + static_cast<std::size_t>(i) - 1;
        const std::uint64_t vi = t[li];
        if (vi == kUnordered) {
            step(i, i);
            continue;
        }
        // Positions before i are final (kUnordered), so the root is the first
        // smallest key from i on.
        const int m = static_cast<int>(static_cast<std::uint32_t>(t[1]));
        step(i, m);
        if (m != i) {
            const std::size_t lm = n + static_cast<std::size_t>(m) - 1;
            t[lm] = (vi & kRankBits) | static_cast<std::uint64_t>(m);
            lift(t, lm);
        }
        t[li] = kUnordered;
        lift(t, li);
    }
    return true;
}

}  // namespace detail

template <class KeyOf, class Step>
void selection_order(int N, KeyOf key_of, Step step) {
    if (N <= 0) return;
    // Short lists gain nothing from the tree.
    if (N > 32 && detail::tournament_selection(N, key_of, step)) return;
    detail::plain_selection(N, key_of, step);
}

}  // namespace quor
