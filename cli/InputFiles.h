// The animation files of the command line's INPUTs, as the core's layout
// takes them.
#pragma once

#include "Layout.h"
#include "Settings.h"

#include <string>
#include <vector>

// path: the INPUT, or a file found in it; inside: the file's name, or its
// path relative to the folder INPUT; failure: the shown message, when it
// failed before any work.
using TInputFile = TLayoutEntry;

// One file that is not a folder: its bitmaps go straight into the output
// directory, as they always did.
bool IsSingleFile(const TSettings& settings);

// Every file of the INPUTs. Folders are searched with their subfolders, in
// sorted order, for names ending in ".bam" in any case; links to folders are
// not followed.
std::vector<TInputFile> FindInputFiles(const TSettings& settings);
