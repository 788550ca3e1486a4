// The animation files of the command line's INPUTs, as the core's layout
// takes them.
#pragma once

#include "Layout.h"
#include "Settings.h"

#include <string>
#include <vector>

// path: the INPUT, or a file found in it; inside: the file's name, or its
// path relative to the folder INPUT; failure and meaning: the shown message
// and what it means, when it failed before any work.
using TInputFile = TLayoutEntry;

// Every file of the INPUTs. Folders are searched with their subfolders, in
// sorted order, for names ending in ".bam" in any case; links to folders are
// not followed. A folder or subfolder that cannot be read is an entry with
// its failure, where its files would stand.
std::vector<TInputFile> FindInputFiles(const TSettings& settings);

// The files of FindInputFiles laid out by the core's rules. One INPUT that
// is no folder is a file chosen alone: its frames go straight into the
// output directory, as the window puts them; its sheet or animation, named
// after it, fails when its name cannot be one.
struct TLaidOutFiles {
    std::vector<TInputFile> files;
    bool alone = false;
};
TLaidOutFiles LaidOutInputFiles(const TSettings& settings);
