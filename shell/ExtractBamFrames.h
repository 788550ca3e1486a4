// The window's run of the core: its fixed folder, its bitmaps.
#pragma once

#include <string>

// Every frame of the file as a bitmap, 1.bmp, 2.bmp, ..., into the output
// directory, which is made first, even when the file then turns out
// unreadable; with a spare processor when there are two or more.
void ExtractBamFrames(const std::string& fileName);
