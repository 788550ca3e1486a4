/*
 * Runs the extraction with a default request into the platform's output directory.
 */
#include "ExtractBamFrames.h"

#include "ExtractionRun.h"
#include "OutputFolder.h"

#include <thread>

void ExtractBamFrames(const std::string& fileName)
{
    TRunOptions options;
    options.Product = CheckedProduct({});
    // An unknown processor count is reported as 0 and means no spare.
    options.SpareProcessor = std::thread::hardware_concurrency() > 1;
    ExtractBam(fileName, OutputDirectory(), TInputFile{}, options);
}
