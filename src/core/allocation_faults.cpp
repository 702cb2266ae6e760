/*
 * Decides which storage requests are refused, from one process-wide record guarded by a mutex.
 * Requests test an atomic flag before taking the lock. A matching ordinal or owner is erased, so
 * each entry refuses one request.
 */
#include "core/allocation_faults.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>

namespace quor {

namespace {

struct Watch {
    std::mutex lock;
    std::size_t min_bytes = 0;
    int counted = 0;
    std::set<int> failing;
    std::set<const void*> owners;
};

std::atomic<bool> watching{false};

Watch& watch() {
    static Watch w;
    return w;
}

}  // namespace

void watch_allocations(std::size_t min_bytes) {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    w.min_bytes = min_bytes;
    w.counted = 0;
    w.failing.clear();
    w.owners.clear();
    watching = true;
}

void stop_watching_allocations() {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    watching = false;
    w.failing.clear();
    w.owners.clear();
}

int watched_allocations() {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    return w.counted;
}

void fail_watched_allocation(int nth) {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    w.failing.insert(nth);
}

void fail_allocation_of(const void* owner) {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    if (!watching) {
        // Only the given structure fails: no block is counted.
        w.min_bytes = SIZE_MAX;
        w.counted = 0;
        w.failing.clear();
        watching = true;
    }
    w.owners.insert(owner);
}

namespace detail {

bool allocation_refused(const void* owner, std::size_t bytes) {
    if (!watching.load(std::memory_order_relaxed)) return false;
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    // The watch may have ended between the unlocked test and the lock.
    if (!watching) return false;
    // Owners match before the size test, whatever the block's size, and leave the count unchanged.
    if (w.owners.erase(owner) > 0) return true;
    if (bytes < w.min_bytes) return false;
    // Counting precedes the lookup, so ordinals start at 1: with 2 in the set, the first
    // qualifying block passes and the second is refused.
    return w.failing.erase(++w.counted) > 0;
}

}  // namespace detail

}  // namespace quor
