/*
 * Supplies zeroed blocks from the C heap or a page source, and hands back through `from` the
 * source that later clearing and releasing must be given, since it selects unmap or free.
 */
#include "core/zeroed_storage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/parallel.h"

namespace quor::detail {

void* zeroed_block(std::size_t bytes, const PageSource*& from) {
    from = bytes < MAPPED_BLOCK_BYTES ? nullptr : page_source();
    // calloc may return null for zero bytes, which would look like a failed request, so one byte
    // is asked for.
    if (!from) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    return from->map(bytes);
}

void free_zeroed_block(void* block, std::size_t bytes, const PageSource* from) {
    if (!block) return;
    if (from)
        from->unmap(block, bytes);
    else
        std::free(block);
}

void zero_block(void* block, std::size_t bytes, const PageSource* from) {
    if (!block) return;
    // Mapped pages read as zeros again once they are dropped.
    if (from && from->drop(block, bytes)) return;
    std::memset(block, 0, bytes);
}

void prefault_pages(void* block, std::size_t bytes) {
    constexpr std::size_t PAGE = 4096;
    if (!block || bytes < MAPPED_BLOCK_BYTES) return;
    auto* bytes_of = static_cast<volatile unsigned char*>(block);
    // Rounds up so that a partial last page counts: 262145 bytes make 65 pages.
    const std::size_t pages = (bytes + PAGE - 1) / PAGE;
    split_work(pages, 256, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) bytes_of[p * PAGE] = 0;
    });
}

}  // namespace quor::detail
