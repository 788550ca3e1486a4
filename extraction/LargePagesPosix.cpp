#include "LargePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void PreferLargePages(void* data, std::size_t size) noexcept
{
    // madvise wants whole pages; the ragged ends keep small ones.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
