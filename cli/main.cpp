// tirvane-cli: the window program's extraction, without the window.
#include "ExtractionRun.h"
#include "Failures.h"
#include "FileServices.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A script can tell a failed extraction, 1, from a command line that was not understood, 2.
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

// ParseArguments returns this only with fileName filled. An empty outputDirectory means that no -o
// was given, and Run then uses OutputDirectory().
struct TArguments {
    std::string fileName;
    std::string outputDirectory;
};

// Empty when the command line is not understood.
std::optional<TArguments> ParseArguments(int argc, char** argv)
{
    TArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The value is taken only when one follows and is not empty, and ++i steps over it: in "-o
        // out a.bam", i goes from 1 to 2 here and the loop continues with a.bam at 3. A final -o
        // falls to the next branch and is refused. A repeated -o replaces the earlier directory,
        // but a second file name is refused; a lone "-" counts as a file name.
        if ((argument == "-o" || argument == "--output-dir") && i + 1 < argc && *argv[i + 1] != '\0')
            arguments.outputDirectory = argv[++i];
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

// Turns an exception from the path or the extraction into one line on stderr and a status, so main
// can return the result as it is.
int Run(const TArguments& arguments)
{
    try {
        // Made absolute so that every directory on it can be created.
        const std::string directory = arguments.outputDirectory.empty()
                                          ? OutputDirectory()
                                          : FileServices::AbsolutePath(arguments.outputDirectory);
        const std::size_t count = ExtractBamFrames(arguments.fileName, directory);
        std::printf("%zu %s written to %s\n", count, count == 1 ? "bitmap" : "bitmaps", directory.c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", ShownMessage(failure.what()).c_str());
        return ExitFailure;
    }
}

}

int main(int argc, char** argv)
{
    // Help and version are answered only as the sole argument; among others, ParseArguments
    // refuses them unless they stand as the value of -o.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("tirvane-cli %s\n", TIRVANE_VERSION);
        return 0;
    }
    const std::optional<TArguments> arguments = ParseArguments(argc, argv);
    if (!arguments) {
        PrintUsage(stderr);
        return ExitUsage;
    }
    return Run(*arguments);
}
