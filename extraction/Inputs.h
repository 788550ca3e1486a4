// The animation files of the inputs a user named on a command line, files
// and folders, found on disk and named by NameOutputs.
#pragma once

#include "OutputNames.h"
#include "Product.h"

#include <string>
#include <vector>

// Every file of the inputs (UTF-8 paths): path, the input or a file found
// in it; inside, the file's name, or its path relative to the folder input;
// failure and meaning, the shown message and what it means, when it failed
// before any work. Folders are searched with their subfolders, in sorted
// order, for names ending in ".bam" in any case; links to folders are not
// followed. A folder or subfolder that cannot be read is an entry with its
// failure, where its files would stand.
std::vector<TInputFile> FindInputFiles(const std::vector<std::string>& inputs);

// The files of FindInputFiles named by the core's rules for the product.
// One input that is no folder is a file chosen alone: its frames go
// straight into the output folder, as the window puts them; its sheet,
// animation or palettes, named after it, fail when its name cannot be one.
struct TNamedInputs {
    std::vector<TInputFile> files;
    bool alone = false;
};
TNamedInputs NamedInputFiles(const std::vector<std::string>& inputs, const TProduct& product);
