/*
 * Asks the kernel to back a buffer's whole pages with huge ones, as a hint whose result is
 * ignored.
 */
#include "LargePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void PreferLargePages(void* data, std::size_t size) noexcept
{
    // madvise wants whole pages; the ragged ends keep small ones.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto* const bytes = static_cast<std::uint8_t*>(data);
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    // With 4096-byte pages, address 4100 moves up 4092 to 8192; the outer % leaves an aligned
    // address alone.
    std::uint8_t* const start = bytes + (page - address % page) % page;
    std::uint8_t* const end = bytes + size - (address + size) % page;
    if (end > start) ::madvise(start, static_cast<std::size_t>(end - start), MADV_HUGEPAGE);
}
