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
// does the step's book-keeping (m == i when nothing moves); the steps come in
// the order of i. prefetch(p) may bring the record at p near, as its exchange
// follows soon.
//
// The steps are found class by class, a class being the records of one key.
// The steps of the smallest class fill the next positions that are not
// unordered, and each takes the leftmost record of the class still waiting:
// the k-th step of a class takes the record at the k-th smallest position the
// class holds when its turn comes (a record of the class is never the one
// pushed aside while its class is being taken, because the leftmost waiting
// record is never to the left of i). The record pushed aside by a step moves
// to the position the taken record left. So each class's positions, kept in
// a bag of entries grouped by class and followed as records are pushed aside,
// name every step of the class once they are put in order. Reading the keys
// and grouping them takes O(N), ordering the bags O(N log N).
// Should the work storage not be available, the plain quadratic steps run
// instead, with the same result.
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

// Sorts the first count entries by key, keeping the order of equal keys
// (a least-significant-digit radix sort, one byte a pass; passes in which
// every key holds the same byte are skipped). False when the work storage is
// not available.
template <class Keyed>
bool sort_by_key(std::unique_ptr<Keyed[]>& items, std::size_t count) {
    std::size_t hist[8][256] = {};
    for (std::size_t e = 0; e < count; ++e) {
        std::uint64_t k = items[e].key;
        for (int d = 0; d < 8; ++d) ++hist[d][(k >> (8 * d)) & 0xFF];
    }
    std::unique_ptr<Keyed[]> other;
    for (int d = 0; d < 8; ++d) {
        std::size_t* h = hist[d];
        if (h[(items[0].key >> (8 * d)) & 0xFF] == count) continue;
        if (!other) {
            other.reset(new (std::nothrow) Keyed[count]);
            if (!other) return false;
        }
        std::size_t at = 0;
        for (int b = 0; b < 256; ++b) {
            std::size_t c = h[b];
            h[b] = at;
            at += c;
        }
        for (std::size_t e = 0; e < count; ++e) other[h[(items[e].key >> (8 * d)) & 0xFF]++] = items[e];
        items.swap(other);
    }
    return true;
}

// The steps of the selection sort class by class (see the top of the file).
// bag holds one entry per ordered record, the position where it stands,
// grouped by class; slot[p] is the entry of the record at position p, -1
// for an unordered one.
template <class KeyOf, class Step, class Prefetch>
bool class_sweep(int N, KeyOf& key_of, Step& step, Prefetch& prefetch) {
    struct Keyed {
        std::uint64_t key;
        std::int32_t pos;
    };
    const std::size_t n = static_cast<std::size_t>(N);
    std::unique_ptr<Keyed[]> keyed(new (std::nothrow) Keyed[n]);
    std::unique_ptr<std::int32_t[]> slot(new (std::nothrow) std::int32_t[n + 1]);
    std::unique_ptr<std::int32_t[]> bag(new (std::nothrow) std::int32_t[n]);
    if (!keyed || !slot || !bag) return false;

    std::size_t count = 0;
    for (int p = 1; p <= N; ++p) {
        std::uint64_t k = key_of(p);
        slot[static_cast<std::size_t>(p)] = -1;
        if (k != kUnordered) keyed[count++] = Keyed{k, p};
    }
    if (count > 0 && !sort_by_key(keyed, count)) return false;
    for (std::size_t e = 0; e < count; ++e) {
        bag[e] = keyed[e].pos;
        slot[static_cast<std::size_t>(keyed[e].pos)] = static_cast<std::int32_t>(e);
    }

    // The steps trail their finding by a few, so that the records of a step
    // are on their way from memory while the next steps are found.
    constexpr int kLag = 32;
    int pending_i[kLag], pending_m[kLag];
    int head = 0, queued = 0;
    auto queue_step = [&](int i, int m) {
        if (queued == kLag) {
            step(pending_i[head], pending_m[head]);
            --queued;
            head = (head + 1) % kLag;
        }
        int slot_no = (head + queued) % kLag;
        pending_i[slot_no] = i;
        pending_m[slot_no] = m;
        ++queued;
    };

    int i = 1;
    auto skip_unordered = [&] {
        while (i <= N && slot[static_cast<std::size_t>(i)] < 0) {
            queue_step(i, i);
            ++i;
        }
    };
    for (std::size_t b = 0; b < count;) {
        std::size_t e = b + 1;
        while (e < count && keyed[e].key == keyed[b].key) ++e;
        if (b > 0) std::sort(bag.get() + b, bag.get() + e);
        for (std::size_t q = b; q < e; ++q) {
            skip_unordered();
            const int m = bag[q];
            prefetch(m);
            if (m != i) {
                // The record at i moves to m: its entry follows it.
                const std::int32_t si = slot[static_cast<std::size_t>(i)];
                bag[static_cast<std::size_t>(si)] = m;
                slot[static_cast<std::size_t>(m)] = si;
            }
            queue_step(i, m);
            ++i;
        }
        b = e;
    }
    skip_unordered();
    for (; queued > 0; --queued, head = (head + 1) % kLag) step(pending_i[head], pending_m[head]);
    return true;
}

}  // namespace detail

template <class KeyOf, class Step, class Prefetch>
void selection_order(int N, KeyOf key_of, Step step, Prefetch prefetch) {
    if (N <= 0) return;
    // Short lists gain nothing from the grouping.
    if (N > 32 && detail::class_sweep(N, key_of, step, prefetch)) return;
    detail::plain_selection(N, key_of, step);
}

template <class KeyOf, class Step>
void selection_order(int N, KeyOf key_of, Step step) {
    selection_order(N, key_of, step, [](int) {});
}

}  // namespace quor
