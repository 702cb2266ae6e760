// Blocks of memory that come zeroed.
//
// A large block is taken from the machine's pages (the page source the
// platform installs, see platform/system_pages.h): its pages are zero until
// first written and take no memory before that, and releasing the block gives
// them back at once. A small block, and a large one while no page source is
// installed (a program without the platform), comes from the C heap, cleared.
// Either way nothing is written to obtain the zeros, so a pair matrix that a
// step fills only in part costs only the pages it writes.
#pragma once

#include <atomic>
#include <cstddef>

namespace quor::detail {

// Blocks of at least this many bytes are taken from the page source.
inline constexpr std::size_t MAPPED_BLOCK_BYTES = std::size_t{1} << 18;

// Fresh pages of the machine: map gives `bytes` zero bytes (nullptr when the
// machine refuses), unmap gives a mapped block back, and drop gives its pages
// back so that it reads as zeros again (false when the machine refuses).
struct PageSource {
    void* (*map)(std::size_t bytes);
    void (*unmap)(void* block, std::size_t bytes);
    bool (*drop)(void* block, std::size_t bytes);
};

// The installed page source; nullptr, the start, takes every block from the
// C heap. (Inline, so that the platform's installer needs nothing from the
// core library.)
inline std::atomic<const PageSource*>& page_source_slot() {
    static std::atomic<const PageSource*> slot{nullptr};
    return slot;
}
// The source of the large blocks obtained from now on (nullptr: the C heap).
// A block is always released through the source that supplied it.
inline void use_page_source(const PageSource* source) { page_source_slot().store(source, std::memory_order_release); }
inline const PageSource* page_source() { return page_source_slot().load(std::memory_order_acquire); }

// A block of `bytes` zero bytes, or nullptr when it cannot be had; `from`
// receives the page source that supplied it (nullptr: the C heap).
void* zeroed_block(std::size_t bytes, const PageSource*& from);
// Releases a block of zeroed_block(bytes, from).
void free_zeroed_block(void* block, std::size_t bytes, const PageSource* from);
// Makes every byte of the block zero again; a mapped block gives its pages
// back to the machine.
void zero_block(void* block, std::size_t bytes, const PageSource* from);

// Brings every page of a fresh block into memory by writing a zero byte into
// it, a few threads at a time: for a block about to be written whole, so that
// its page faults are taken in parallel rather than one by one as the writes
// reach them. The block's bytes must be zero or of no meaning yet.
void prefault_pages(void* block, std::size_t bytes);

}  // namespace quor::detail
