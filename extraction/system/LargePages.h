// Not a file service, but the only other thing the core asks of the system:
// a hint that a large buffer is about to be filled in full, so that it may
// be backed by large pages and cost far fewer page faults. One source file
// per platform implements it.
#pragma once

#include <cstddef>

void PreferLargePages(void* data, std::size_t size) noexcept;
