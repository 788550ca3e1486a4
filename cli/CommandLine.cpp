// tirvane-cli: the window program's extraction, without the window.
#include "CommandLine.h"

#include "ExtractionRun.h"
#include "Failures.h"
#include "FileServices.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream,
                 "Usage: tirvane-cli [-o DIR] FILE\n"
                 "Writes every frame of the animation FILE as a 24-bit bitmap, 1.bmp, 2.bmp, ...\n"
                 "\n"
                 "  -o, --output-dir DIR  write into DIR instead of %s\n"
                 "  -h, --help            show this help\n"
                 "      --version         show the version\n",
                 OutputDirectory().c_str());
}

struct TArguments {
    std::string fileName;
    std::string outputDirectory;
};

// Empty when the command line is not understood.
std::optional<TArguments> ParseArguments(const std::vector<std::string>& words)
{
    TArguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view argument = words[i];
        if ((argument == "-o" || argument == "--output-dir") && i + 1 < words.size() && !words[i + 1].empty())
            arguments.outputDirectory = words[++i];
        else if (argument.starts_with("-") && argument != "-")
            return std::nullopt;
        else if (arguments.fileName.empty() && !argument.empty())
            arguments.fileName = argument;
        else
            return std::nullopt;
    }
    if (arguments.fileName.empty()) return std::nullopt;
    return arguments;
}

int Run(const TArguments& arguments)
{
    try {
        // Made absolute so that every directory on it can be created.
        const std::string directory = arguments.outputDirectory.empty()
                                          ? OutputDirectory()
                                          : FileServices::AbsolutePath(arguments.outputDirectory);
        const std::size_t count = ExtractBamFrames(arguments.fileName, directory);
        std::printf("%s %s written to %s\n", std::to_string(count).c_str(), count == 1 ? "bitmap" : "bitmaps",
                    directory.c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", ShownMessage(failure.what()).c_str());
        return ExitFailure;
    }
}

}

int RunCommandLine(const std::vector<std::string>& words)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    if (words.size() == 1 && words[0] == "--version") {
        std::printf("tirvane-cli %s\n", TIRVANE_VERSION);
        return 0;
    }
    const std::optional<TArguments> arguments = ParseArguments(words);
    if (!arguments) {
        PrintUsage(stderr);
        return ExitUsage;
    }
    return Run(*arguments);
}
