#include "core/zeroed_storage.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/parallel.h"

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

namespace quor::detail {

void prefault_pages(void* block, std::size_t bytes) {
    constexpr std::size_t PAGE = 4096;
    if (!block || bytes < MAPPED_BLOCK_BYTES) return;
    auto* bytes_of = static_cast<volatile unsigned char*>(block);
    const std::size_t pages = (bytes + PAGE - 1) / PAGE;
    split_work(pages, 256, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) bytes_of[p * PAGE] = 0;
    });
}

}  // namespace quor::detail
