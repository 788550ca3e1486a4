// tirvane-cli's manual page and bash completion, made from the options as
// the parser defines them, so that neither can offer what it does not take.
#pragma once

#include <string>
#include <vector>

// One option as the parser defines it, with what only the manual page and
// the completion say of it.
struct TDocumentedOption {
    std::vector<std::string> names;  // "-o", "--output-dir"
    std::string value;               // its value's name, "DIR"; empty for a flag
    std::string manual;              // roff: the paragraph under its names
    std::string completion;          // compgen's choice of its values: "-d", "-W 'bmp png'"; empty for a flag
};

// The whole page, the options in the order given.
std::string ManualPage(const std::vector<TDocumentedOption>& options);

// A script for bash-completion: names of options, their values, and
// otherwise animation files and folders.
std::string BashCompletion(const std::vector<TDocumentedOption>& options);
