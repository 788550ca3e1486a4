// tirvane-replay INPUT...: runs each file through the extraction into a fresh
// directory and prints one line of outcome per file, so that two builds (or
// two systems) can be compared line by line. An INPUT that is a directory
// stands for its .bam files in name order: one process replays thousands of
// files, and a Windows command line need not hold their names.
#include "Arguments.h"
#include "ExtractionRun.h"
#include "Failures.h"
#include "OutputNames.h"
#include "Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Outcome(const fs::path& input, const fs::path& output)
{
    try {
        return std::to_string(ExtractBam(Utf8(input), Utf8(output), TInputFile{}, TRunOptions{}).Pictures) + " bitmaps";
    } catch (const EInOutError& failure) {
        return "EInOutError " + std::to_string(failure.ErrorCode());
    } catch (const ERangeError&) {
        return "ERangeError";
    } catch (const EOutOfMemory&) {
        return "EOutOfMemory";
    }
}

std::vector<fs::path> Inputs(const fs::path& input)
{
    if (!fs::is_directory(input)) return {input};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(input))
        if (IsAnimationFileName(Utf8(entry.path().filename()))) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}

int main(int argc, char** argv)
{
    // A directory of its own: two replays side by side must not share one.
    const fs::path output = fs::temp_directory_path() / ("tirvane-replay-" + std::to_string(std::random_device{}()));
    for (const fs::path& argument : Arguments(argc, argv)) {
        for (const fs::path& input : Inputs(argument)) {
            fs::remove_all(output);
            std::printf("%s: %s\n", Utf8(input.filename()).c_str(), Outcome(input, output).c_str());
        }
    }
    fs::remove_all(output);
    return 0;
}
