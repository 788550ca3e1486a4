#include "LargePages.h"

void PreferLargePages(void*, std::size_t) noexcept
{
    // Large pages need a privilege that ordinary users lack.
}
