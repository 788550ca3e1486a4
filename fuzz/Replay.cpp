// tirvane-replay FILE...: runs each file through the extraction into a fresh
// directory and prints one line of outcome per file, so that two builds (or
// two systems) can be compared line by line.
#include "ExtractionRun.h"
#include "Failures.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Outcome(const std::string& input, const fs::path& output)
{
    try {
        return std::to_string(ExtractBamFrames(input, output.string())) + " bitmaps";
    } catch (const EInOutError& failure) {
        return "EInOutError " + std::to_string(failure.ErrorCode());
    } catch (const ERangeError&) {
        return "ERangeError";
    } catch (const EOutOfMemory&) {
        return "EOutOfMemory";
    }
}

}

int main(int argc, char** argv)
{
    // A directory of its own: two replays side by side must not share one.
    const fs::path output = fs::temp_directory_path() / ("tirvane-replay-" + std::to_string(std::random_device{}()));
    for (int i = 1; i < argc; ++i) {
        fs::remove_all(output);
        std::printf("%s: %s\n", fs::path(argv[i]).filename().string().c_str(), Outcome(argv[i], output).c_str());
    }
    fs::remove_all(output);
    return 0;
}
