#include "core/zeroed_storage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace quor::detail {

void* zeroed_block(std::size_t bytes) {
    if (bytes < MAPPED_BLOCK_BYTES) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void free_zeroed_block(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes < MAPPED_BLOCK_BYTES)
        std::free(block);
    else
        munmap(block, bytes);
}

void zero_block(void* block, std::size_t bytes) {
    if (!block) return;
    // A private anonymous mapping reads as zeros again once its pages are dropped.
    if (bytes >= MAPPED_BLOCK_BYTES && madvise(block, bytes, MADV_DONTNEED) == 0) return;
    std::memset(block, 0, bytes);
}

}  // namespace quor::detail
