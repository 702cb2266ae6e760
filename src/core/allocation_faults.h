// Allocations that fail on purpose, so that a test can show what running out
// of memory does to a run.
//
// Either the next allocation of one given Mat or Vec fails, or, while
// allocations are watched, every block of at least `min_bytes` that a Mat or
// a Vec asks for is counted and the nth of them fails, as if the system had
// no memory left (ALLOC_OUT_OF_MEMORY). Nothing is watched unless a test
// asks; the allocations then pay one atomic load.
#pragma once

#include <cstddef>

namespace quor {

// Starts counting the allocations of at least min_bytes (from 0); failures
// asked for earlier are forgotten.
void watch_allocations(std::size_t min_bytes);
// Stops counting; no allocation fails any more.
void stop_watching_allocations();
// The watched allocations counted so far.
int watched_allocations();
// The nth watched allocation (counted from the start of the watch) fails.
void fail_watched_allocation(int nth);
// The next allocation of the Mat or Vec at `owner` fails, once.
void fail_allocation_of(const void* owner);

namespace detail {
// Counts an allocation of `bytes` bytes by the Mat or Vec at `owner`; true
// when it is to fail.
bool allocation_refused(const void* owner, std::size_t bytes);
}  // namespace detail

}  // namespace quor
