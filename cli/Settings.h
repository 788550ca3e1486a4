// What the command line asked for, read once; nothing below the parser reads
// arguments.
#pragma once

#include "Product.h"

#include <optional>
#include <string>
#include <vector>

enum class TExitCode { Success = 0, Failure = 1, Usage = 2 };

struct TSettings {
    std::vector<std::string> inputs;  // files and folders, UTF-8
    std::string outputDirectory;      // absolute
    unsigned jobs = 1;
    unsigned processors = 1;
    TProduct product;                 // unless a listing was asked for
    std::optional<TListing> listing;  // --list
    bool quiet = false;
    bool stderrIsTerminal = false;
};
