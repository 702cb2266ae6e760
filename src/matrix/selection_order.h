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
// name every step of the class once they are put in order (a radix sort on
// the position's bytes, or insertion for a short class).
//
// The grouping reads every key once. When the keys repeat (at most one
// distinct key per eight records, and at most 65536 of them), a table numbers
// the distinct keys, only those are sorted, and the positions are dealt out
// to their classes in a second pass, ascending within each class; otherwise
// the (key, position) pairs are radix-sorted. Grouping takes O(N), ordering
// the bags O(N) too, with O(D log D) for the D distinct keys.
//
// As a class's positions are known once its bag is in order, the sweep
// prefetches the records, slots and bag entries a few steps ahead (a later
// class's entries may still change: a wrong guess costs only time).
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
#include <vector>

#include "core/parallel.h"
#include "core/zeroed_storage.h"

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

// Work storage; a large block has its pages brought in at once (see
// core/zeroed_storage.h), as the sorts write their work arrays whole.
template <class T>
std::unique_ptr<T[]> work_array(std::size_t n) {
    std::unique_ptr<T[]> a(new (std::nothrow) T[n]);
    if (a) prefault_pages(a.get(), n * sizeof(T));
    return a;
}

// The records grouped by class: bag[0..count) holds the positions of the
// ordered records, class by class in ascending key order, each class's
// positions ascending; the classes end at ends[0..classes); slot[p] is the
// entry of the record at p, -1 for an unordered one.
struct Classes {
    std::unique_ptr<std::int32_t[]> bag, slot, ends;
    std::size_t count = 0, classes = 0;
};

// Grouping through a table of the distinct keys, when there are at most
// `most` of them (false otherwise, or when storage is short): one pass numbers
// the keys as they come and counts each, the distinct keys are put in order,
// and a second pass deals the positions out to their classes.
class KeyTable {
public:
    // False when storage is short.
    bool reset(std::size_t size) {
        size_ = size;
        shift_ = 64 - std::countr_zero(size);
        keys_ = work_array<std::uint64_t>(size);
        ids_ = work_array<std::int32_t>(size);
        if (!keys_ || !ids_) return false;
        std::fill(keys_.get(), keys_.get() + size, kUnordered);
        return true;
    }
    // The entry of key k: the one holding k, or the empty one where k belongs.
    std::size_t find(std::uint64_t k) const {
        std::size_t h = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_);
        while (keys_[h] != k && keys_[h] != kUnordered) h = (h + 1) & (size_ - 1);
        return h;
    }
    bool empty(std::size_t h) const { return keys_[h] == kUnordered; }
    std::int32_t id(std::size_t h) const { return ids_[h]; }
    void put(std::size_t h, std::uint64_t k, std::int32_t id) {
        keys_[h] = k;
        ids_[h] = id;
    }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<std::uint64_t[]> keys_;
    std::unique_ptr<std::int32_t[]> ids_;
    std::size_t size_ = 0;
    int shift_ = 0;
};

template <class KeyOf>
bool group_by_table(int N, KeyOf& key_of, std::size_t most, Classes& c) {
    // The table is kept at most half full; the distinct keys and their
    // tallies by number, as many as it may hold.
    KeyTable table;
    std::unique_ptr<std::uint64_t[]> distinct;
    std::unique_ptr<std::size_t[]> tally;
    std::size_t found = 0, count = 0;
    auto grow = [&](std::size_t size) {
        KeyTable bigger;
        auto more_keys = work_array<std::uint64_t>(size / 2);
        auto more_tally = work_array<std::size_t>(size / 2);
        if (!bigger.reset(size) || !more_keys || !more_tally) return false;
        for (std::size_t d = 0; d < found; ++d) {
            bigger.put(bigger.find(distinct[d]), distinct[d], static_cast<std::int32_t>(d));
            more_keys[d] = distinct[d];
            more_tally[d] = tally[d];
        }
        table = std::move(bigger);
        distinct = std::move(more_keys);
        tally = std::move(more_tally);
        return true;
    };
    if (!grow(1024)) return false;
    // Each position's class number, in storage taken as it is written (the
    // table may give up long before the end).
    c.slot.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(N) + 1]);
    if (!c.slot) return false;
    std::int32_t* slot = c.slot.get();
    for (int p = 1; p <= N; ++p) {
        const std::uint64_t k = key_of(p);
        if (k == kUnordered) {
            slot[p] = -1;
            continue;
        }
        std::size_t h = table.find(k);
        if (table.empty(h)) {
            if (found == most) return false;
            if (found == table.size() / 2) {
                if (!grow(2 * table.size())) return false;
                h = table.find(k);
            }
            table.put(h, k, static_cast<std::int32_t>(found));
            distinct[found] = k;
            tally[found] = 0;
            ++found;
        }
        const std::int32_t id = table.id(h);
        slot[p] = id;
        ++tally[static_cast<std::size_t>(id)];
        ++count;
    }
    // The classes in key order; the first entry of each class by its number.
    auto order = work_array<std::int32_t>(found + 1);
    c.ends = work_array<std::int32_t>(found + 1);
    c.bag = work_array<std::int32_t>(static_cast<std::size_t>(N));
    if (!order || !c.ends || !c.bag) return false;
    for (std::size_t d = 0; d < found; ++d) order[d] = static_cast<std::int32_t>(d);
    std::sort(order.get(), order.get() + found, [&](std::int32_t a, std::int32_t b) { return distinct[a] < distinct[b]; });
    std::size_t at = 0;
    for (std::size_t d = 0; d < found; ++d) {
        std::size_t& t = tally[static_cast<std::size_t>(order[d])];
        const std::size_t n = t;
        t = at;
        at += n;
        c.ends[d] = static_cast<std::int32_t>(at);
    }
    for (int p = 1; p <= N; ++p) {
        const std::int32_t id = slot[p];
        if (id < 0) continue;
        const std::size_t e = tally[static_cast<std::size_t>(id)]++;
        c.bag[e] = p;
        slot[p] = static_cast<std::int32_t>(e);
    }
    c.count = count;
    c.classes = found;
    return true;
}

// Sorts a[0..n) by key, keeping the order of equal keys, when the keys agree
// in every bit from bit `bits` up: a most-significant-digit radix sort, up to
// 11 bits a digit (fewer for a short bucket, so that its buckets stay
// few), each bucket sorted on its own once it is apart (where it fits the
// caches), short buckets by insertion. tmp holds n entries.
template <class Keyed>
void msd_sort(Keyed* a, Keyed* tmp, std::size_t n, int bits) {
    constexpr int DIGIT = 11;
    constexpr std::size_t SHORT = 48;
    while (n >= 2 && bits > 0) {
        if (n < SHORT) {
            for (std::size_t q = 1; q < n; ++q) {
                const Keyed v = a[q];
                std::size_t r = q;
                for (; r > 0 && a[r - 1].key() > v.key(); --r) a[r] = a[r - 1];
                a[r] = v;
            }
            return;
        }
        const int d = std::min({bits, DIGIT, static_cast<int>(std::bit_width(n)) - 3});
        const int shift = bits - d;
        const std::uint64_t mask = (std::uint64_t{1} << d) - 1;
        std::size_t start[(1 << DIGIT) + 1] = {};
        for (std::size_t e = 0; e < n; ++e) ++start[((a[e].key() >> shift) & mask) + 1];
        const std::size_t buckets = std::size_t{1} << d;
        bool one_bucket = false;
        for (std::size_t b = 1; b <= buckets && !one_bucket; ++b) one_bucket = start[b] == n;
        if (one_bucket) {
            // Every key holds the same digit: on to the next one.
            bits = shift;
            continue;
        }
        for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
        std::size_t next[(1 << DIGIT) + 1];
        std::copy(start, start + buckets + 1, next);
        for (std::size_t e = 0; e < n; ++e) tmp[next[(a[e].key() >> shift) & mask]++] = a[e];
        std::copy(tmp, tmp + n, a);
        for (std::size_t b = 0; b < buckets; ++b)
            msd_sort(a + start[b], tmp + start[b], start[b + 1] - start[b], shift);
        return;
    }
}

// The first digit of a long list split over a few threads, which changes
// nothing of the order: each part counts its entries per bucket, the parts'
// places in every bucket follow one another in their order, so the scatter
// keeps the order of equal keys; then the buckets, shared out in runs of
// about equal length, are sorted on their own (msd_sort). The sorted entries
// end in `to`.
template <class Keyed>
void parallel_msd_sort(Keyed* from, Keyed* to, std::size_t n, int bits) {
    constexpr int TOP = 16;
    constexpr std::size_t RUN = std::size_t{1} << 16;
    const int d = std::min(bits, TOP);
    const int shift = bits - d;
    const std::size_t buckets = std::size_t{1} << d;
    const std::uint64_t mask = buckets - 1;
    const int parts = work_parts(n, RUN);
    std::vector<std::vector<std::size_t>> place(static_cast<std::size_t>(parts), std::vector<std::size_t>(buckets));
    split_work(n, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t* count = place[static_cast<std::size_t>(k)].data();
        for (std::size_t e = first; e < last; ++e) ++count[(from[e].key() >> shift) & mask];
    });
    std::vector<std::size_t> start(buckets + 1);
    std::size_t at = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        start[b] = at;
        for (int k = 0; k < parts; ++k) {
            std::size_t& c = place[static_cast<std::size_t>(k)][b];
            const std::size_t here = c;
            c = at;
            at += here;
        }
    }
    start[buckets] = n;
    split_work(n, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t* next = place[static_cast<std::size_t>(k)].data();
        for (std::size_t e = first; e < last; ++e) to[next[(from[e].key() >> shift) & mask]++] = from[e];
    });
    // Runs of buckets of about n / parts entries each.
    split_work(static_cast<std::size_t>(parts), 1, [&](int, std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k) {
            const std::size_t lo = n / static_cast<std::size_t>(parts) * k;
            const std::size_t hi = k + 1 == static_cast<std::size_t>(parts) ? n + 1 : n / static_cast<std::size_t>(parts) * (k + 1);
            for (std::size_t b = 0; b < buckets; ++b) {
                if (start[b] < lo || start[b] >= hi) continue;
                msd_sort(to + start[b], from + start[b], start[b + 1] - start[b], shift);
            }
        }
    });
}

// Sorts the first count entries by key, keeping the order of equal keys
// (see msd_sort; the bits in which every key agrees are passed over). False
// when the work storage is not available.
template <class Keyed>
bool sort_by_key(std::unique_ptr<Keyed[]>& items, std::size_t count) {
    if (count < 2) return true;
    std::uint64_t differ = 0;
    for (std::size_t e = 1; e < count; ++e) differ |= items[e].key() ^ items[0].key();
    if (differ == 0) return true;
    std::unique_ptr<Keyed[]> other = work_array<Keyed>(count);
    if (!other) return false;
    const int bits = 64 - std::countl_zero(differ);
    if (count < (std::size_t{1} << 18)) {
        msd_sort(items.get(), other.get(), count, bits);
    } else {
        parallel_msd_sort(items.get(), other.get(), count, bits);
        items.swap(other);
    }
    return true;
}

// Grouping by sorting the (key, position) pairs of the ordered records; the
// sort keeps the order of positions within a key. False when storage is short.
template <class KeyOf>
bool group_by_sorting(int N, KeyOf& key_of, Classes& c) {
    // 12 bytes an entry: the key in two halves, so that no padding follows.
    struct Keyed {
        std::uint32_t low, high;
        std::int32_t pos;
        std::uint64_t key() const { return std::uint64_t{high} << 32 | low; }
    };
    const std::size_t n = static_cast<std::size_t>(N);
    auto keyed = work_array<Keyed>(n);
    if (!keyed) return false;
    // The keys are read, and the classes laid out, a part of the positions per
    // thread; each part writes only its own entries, at places counted first.
    constexpr std::size_t RUN = std::size_t{1} << 16;
    const int parts = work_parts(n, RUN);
    std::vector<std::size_t> ordered(static_cast<std::size_t>(parts) + 1, 0);
    split_work(n, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t here = 0;
        for (std::size_t p = first + 1; p <= last; ++p) here += key_of(static_cast<int>(p)) != kUnordered;
        ordered[static_cast<std::size_t>(k) + 1] = here;
    });
    for (int k = 0; k < parts; ++k) ordered[static_cast<std::size_t>(k) + 1] += ordered[static_cast<std::size_t>(k)];
    split_work(n, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t at = ordered[static_cast<std::size_t>(k)];
        for (std::size_t p = first + 1; p <= last; ++p) {
            const std::uint64_t key = key_of(static_cast<int>(p));
            if (key != kUnordered)
                keyed[at++] = Keyed{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32),
                                    static_cast<std::int32_t>(p)};
        }
    });
    const std::size_t count = ordered[static_cast<std::size_t>(parts)];
    if (count > 0 && !sort_by_key(keyed, count)) return false;
    // The book-keeping of the sweep only now, when the sort's own storage is
    // given back; an unordered record has no entry.
    c.slot = work_array<std::int32_t>(n + 1);
    c.bag = work_array<std::int32_t>(n);
    if (!c.slot || !c.bag) return false;
    if (count < n) std::fill(c.slot.get(), c.slot.get() + n + 1, -1);
    // Entry e starts a class when its key differs from the one before.
    std::vector<std::size_t> starts(static_cast<std::size_t>(parts) + 1, 0);
    split_work(count, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t here = 0;
        for (std::size_t e = first; e < last; ++e) {
            if (e == 0 || keyed[e].key() != keyed[e - 1].key()) ++here;
            c.bag[e] = keyed[e].pos;
            c.slot[static_cast<std::size_t>(keyed[e].pos)] = static_cast<std::int32_t>(e);
        }
        starts[static_cast<std::size_t>(k) + 1] = here;
    });
    const int count_parts = work_parts(count, RUN);
    for (int k = 0; k < count_parts; ++k) starts[static_cast<std::size_t>(k) + 1] += starts[static_cast<std::size_t>(k)];
    const std::size_t classes = starts[static_cast<std::size_t>(count_parts)];
    c.ends = work_array<std::int32_t>(classes);
    if (classes > 0 && !c.ends) return false;
    // The class that starts at entry e ends where the next one starts.
    split_work(count, RUN, [&](int k, std::size_t first, std::size_t last) {
        std::size_t at = starts[static_cast<std::size_t>(k)];  // classes started before entry `first`
        for (std::size_t e = first; e < last; ++e) {
            if (e > 0 && keyed[e].key() == keyed[e - 1].key()) continue;
            ++at;
            if (e > 0) c.ends[at - 2] = static_cast<std::int32_t>(e);
        }
    });
    if (classes > 0) c.ends[classes - 1] = static_cast<std::int32_t>(count);
    c.count = count;
    c.classes = classes;
    return true;
}

// Puts n positions in ascending order: a radix sort on their bytes for a long
// class, insertion for a short one. tmp holds n entries.
inline void sort_positions(std::int32_t* a, std::size_t n, std::int32_t* tmp) {
    if (n < 48) {
        for (std::size_t q = 1; q < n; ++q) {
            const std::int32_t v = a[q];
            std::size_t r = q;
            for (; r > 0 && a[r - 1] > v; --r) a[r] = a[r - 1];
            a[r] = v;
        }
        return;
    }
    std::size_t hist[4][256] = {};
    for (std::size_t q = 0; q < n; ++q) {
        const auto v = static_cast<std::uint32_t>(a[q]);
        ++hist[0][v & 0xFF];
        ++hist[1][(v >> 8) & 0xFF];
        ++hist[2][(v >> 16) & 0xFF];
        ++hist[3][v >> 24];
    }
    for (int d = 0; d < 4; ++d) {
        std::size_t* h = hist[d];
        if (h[(static_cast<std::uint32_t>(a[0]) >> (8 * d)) & 0xFF] == n) continue;
        std::size_t at = 0;
        for (int b = 0; b < 256; ++b) {
            const std::size_t k = h[b];
            h[b] = at;
            at += k;
        }
        for (std::size_t q = 0; q < n; ++q) tmp[h[(static_cast<std::uint32_t>(a[q]) >> (8 * d)) & 0xFF]++] = a[q];
        std::copy(tmp, tmp + n, a);
    }
}

// The steps of the selection sort class by class (see the top of the file).
template <class KeyOf, class Step, class Prefetch>
bool class_sweep(int N, KeyOf& key_of, Step& step, Prefetch& prefetch) {
    const std::size_t n = static_cast<std::size_t>(N);
    Classes c;
    const std::size_t most_distinct = std::min<std::size_t>(n / 8, std::size_t{1} << 16);
    if (!group_by_table(N, key_of, most_distinct, c)) {
        c = Classes{};
        if (!group_by_sorting(N, key_of, c)) return false;
    }
    std::int32_t* bag = c.bag.get();
    std::int32_t* slot = c.slot.get();
    // Work storage for ordering the longest bag.
    std::size_t longest = 0;
    for (std::size_t k = 0, b = 0; k < c.classes; b = static_cast<std::size_t>(c.ends[k++]))
        longest = std::max(longest, static_cast<std::size_t>(c.ends[k]) - b);
    auto tmp = work_array<std::int32_t>(longest > 0 ? longest : 1);
    if (!tmp) return false;

    // Steps ahead at which the scattered accesses are prefetched.
    constexpr std::size_t kAhead = 16;
    int i = 1;
    auto skip_unordered = [&] {
        while (i <= N && slot[i] < 0) {
            step(i, i);
            ++i;
        }
    };
    std::size_t b = 0;
    for (std::size_t k = 0; k < c.classes; ++k) {
        const std::size_t e = static_cast<std::size_t>(c.ends[k]);
        // The first class's bag is in order: no record has moved yet.
        if (b > 0) sort_positions(bag + b, e - b, tmp.get());
        for (std::size_t q = b; q < e; ++q) {
            if (q + kAhead < c.count) {
                const std::int32_t ahead = bag[q + kAhead];
                prefetch(ahead);
                __builtin_prefetch(&slot[ahead], 1, 3);
                if (i + static_cast<int>(kAhead) <= N) {
                    const std::int32_t s = slot[i + static_cast<int>(kAhead)];
                    if (s >= 0) __builtin_prefetch(&bag[s], 1, 3);
                }
            }
            skip_unordered();
            const int m = bag[q];
            if (m != i) {
                // The record at i moves to m: its entry follows it.
                const std::int32_t si = slot[i];
                bag[si] = m;
                slot[m] = si;
            }
            step(i, m);
            ++i;
        }
        b = e;
    }
    skip_unordered();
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
