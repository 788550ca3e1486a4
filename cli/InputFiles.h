// The animation files of the command line's INPUTs, and the folder each one's
// bitmaps go to.
#pragma once

#include "Settings.h"

#include <string>
#include <vector>

struct TInputFile {
    std::string path;             // as the user sees it: the INPUT, or a file found in it
    std::string outputDirectory;  // absolute
    std::string failure;          // the shown message, when it failed before any work
};

// One file that is not a folder: its bitmaps go straight into the output
// directory, as they always did.
bool IsSingleFile(const TSettings& settings);

// Every file of the INPUTs with a folder of its own in the output directory:
// a file given by name gets its name without its last extension; a file
// found in a folder INPUT gets its path relative to that folder, without its
// last extension. Folders are searched with their subfolders, in sorted
// order, for names ending in ".bam" in any case; links to folders are not
// followed.
std::vector<TInputFile> FindInputFiles(const TSettings& settings);

// Raises TUsageError when two files would be written into the same folder.
void RequireFoldersOfTheirOwn(const std::vector<TInputFile>& files);
