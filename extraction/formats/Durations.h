// Frames timed in ticks, written in the whole units of a format (a GIF's
// hundredths, an atlas's milliseconds): each duration is the difference of
// the rounded times so far, so that the durations add up to the whole time
// exactly, however the ticks divide.
#pragma once

#include <cstdint>

// `ticks` ticks of 1/ticksPerSecond s in units of 1/unitsPerSecond s, halves rounded up.
constexpr std::uint64_t RoundedTime(std::uint64_t ticks, std::uint64_t ticksPerSecond, std::uint64_t unitsPerSecond)
{
    return (2 * unitsPerSecond * ticks + ticksPerSecond) / (2 * ticksPerSecond);
}

// In units, the frame that runs from tick `from` to tick `to`.
constexpr std::uint64_t Duration(std::uint64_t from, std::uint64_t to, std::uint64_t ticksPerSecond,
                                 std::uint64_t unitsPerSecond)
{
    return RoundedTime(to, ticksPerSecond, unitsPerSecond) - RoundedTime(from, ticksPerSecond, unitsPerSecond);
}
