// What the command line asked for, read once; nothing below the parser reads
// arguments.
#pragma once

#include "ExtractionRun.h"

#include <stdexcept>
#include <string>
#include <vector>

enum class TExitCode { Success = 0, Failure = 1, Usage = 2 };

// The command line cannot be carried out as it stands: exit 2, nothing written.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSettings {
    std::vector<std::string> inputs;  // files and folders, UTF-8
    std::string outputDirectory;      // absolute
    unsigned jobs = 1;
    unsigned processors = 1;
    TPictureFormat format = TPictureFormat::Bitmap;
    bool sheet = false;  // a sprite sheet and its atlas for each file, not a picture per frame
    TSheetOptions sheetOptions;
    bool list = false;
    bool json = false;
    bool quiet = false;
    bool stderrIsTerminal = false;
};
