// Work split over a few threads, where the split changes no result: each
// part writes only what no other part reads or writes, and whatever is added
// up is added up afterwards on one thread in the order of the parts (or in
// the order the routine prescribes). Random draws never happen here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace quor {

// The threads a split may use: the processors there are, at most 8.
inline int work_threads() {
    static const int n = [] {
        const unsigned h = std::thread::hardware_concurrency();
        return static_cast<int>(std::clamp(h, 1u, 8u));
    }();
    return n;
}

// The number of parts split_work makes of n items, runs of at least min_run.
inline int work_parts(std::size_t n, std::size_t min_run) {
    const std::size_t most = std::max<std::size_t>(1, n / std::max<std::size_t>(1, min_run));
    return static_cast<int>(std::min<std::size_t>(most, static_cast<std::size_t>(work_threads())));
}

// Calls part(k, begin, end) for the parts k = 0 .. parts - 1 of the range
// [0, n), split into equal runs of at least min_run items, each part on a
// thread of its own (part 0 on the calling thread). Returns the number of
// parts, so that results kept per part can be put together in their order.
template <class Part>
int split_work(std::size_t n, std::size_t min_run, Part&& part) {
    const int parts = work_parts(n, min_run);
    if (parts <= 1) {
        part(0, std::size_t{0}, n);
        return 1;
    }
    const std::size_t run = n / static_cast<std::size_t>(parts), extra = n % static_cast<std::size_t>(parts);
    auto bound = [&](int k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        return run * kk + std::min(kk, extra);
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(parts - 1));
    std::vector<int> inline_parts;
    for (int k = 1; k < parts; ++k) {
        try {
            threads.emplace_back([&, k] { part(k, bound(k), bound(k + 1)); });
        } catch (...) {
            // No thread to be had: the part runs here.
            inline_parts.push_back(k);
        }
    }
    part(0, bound(0), bound(1));
    for (int k : inline_parts) part(k, bound(k), bound(k + 1));
    for (std::thread& t : threads) t.join();
    return parts;
}

}  // namespace quor
