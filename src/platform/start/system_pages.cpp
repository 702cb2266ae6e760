// The machine's pages, installed as the source of large zeroed blocks when
// the program starts. This object goes on the link line of every program
// that links the platform library (see platform/CMakeLists.txt): nothing
// else names the installer, so in the library's archive the linker would
// leave it out. It needs nothing from the archives either, so where it
// stands on the line does not matter.
#include <sys/mman.h>

#include "core/zeroed_storage.h"
#include "platform/system_pages.h"

namespace quor {

namespace {

void* map_pages(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void unmap_pages(void* block, std::size_t bytes) { munmap(block, bytes); }

// A private anonymous mapping reads as zeros again once its pages are dropped.
bool drop_pages(void* block, std::size_t bytes) { return madvise(block, bytes, MADV_DONTNEED) == 0; }

constexpr detail::PageSource kSystemPages{map_pages, unmap_pages, drop_pages};

struct InstallSystemPages {
    InstallSystemPages() { detail::use_page_source(&kSystemPages); }
} install_system_pages;

}  // namespace

const detail::PageSource& system_pages() { return kSystemPages; }

}  // namespace quor
