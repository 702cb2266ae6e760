// Blocks of memory that come zeroed from the operating system.
//
// A large block is mapped afresh: its pages are zero until first written and
// take no memory before that, and releasing the block gives them back to the
// system at once. A small block comes from the C heap, cleared. Either way
// nothing is written to obtain the zeros, so a pair matrix that a step fills
// only in part costs only the pages it writes.
#pragma once

#include <cstddef>

namespace quor::detail {

// Blocks of at least this many bytes are mapped.
inline constexpr std::size_t MAPPED_BLOCK_BYTES = std::size_t{1} << 18;

// A block of `bytes` zero bytes, or nullptr when the system cannot supply it.
void* zeroed_block(std::size_t bytes);
// Releases a block of zeroed_block(bytes).
void free_zeroed_block(void* block, std::size_t bytes);
// Makes every byte of the block zero again; a mapped block gives its pages
// back to the system.
void zero_block(void* block, std::size_t bytes);

// Brings every page of a fresh block into memory by writing a zero byte into
// it, a few threads at a time: for a block about to be written whole, so that
// its page faults are taken in parallel rather than one by one as the writes
// reach them. The block's bytes must be zero or of no meaning yet.
void prefault_pages(void* block, std::size_t bytes);

}  // namespace quor::detail
