// tirvane-thumbnailer: an animation file's thumbnail as a PNG file, for the
// file managers that run it through share/thumbnailers/tirvane.thumbnailer.
// It writes its output and nothing else, needs nothing outside its own
// files, and fails with a non-zero status, leaving no output, for a file it
// cannot read: the file manager then records a failed thumbnail.
#include "Failures.h"
#include "Settings.h"
#include "Thumbnail.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    CLI::App app{"Writes the thumbnail of a BAM animation file, as a PNG file of at most SIZE x SIZE pixels: its "
                 "first frame that has pixels, enlarged by a whole factor up to 8 when it fits, or else shrunk to "
                 "fit by a box filter.",
                 "tirvane-thumbnailer"};
    std::string size = std::to_string(ThumbnailSizes.Default), input, output;
    app.add_option("-s,--size", size,
                   "the side of the square the thumbnail fits in, in pixels, " + std::to_string(ThumbnailSizes.Least) +
                       " to " + std::to_string(ThumbnailSizes.Most))
        ->capture_default_str();
    app.add_option("INPUT", input, "the animation file")->required();
    app.add_option("OUTPUT", output, "the PNG file to write")->required();
    app.set_version_flag("--version", std::string("tirvane-thumbnailer ") + TIRVANE_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "tirvane-thumbnailer: %s\nUsage: tirvane-thumbnailer [-s SIZE] INPUT OUTPUT\n",
                     error.what());
        return static_cast<int>(TExitCode::Usage);
    }
    try {
        WriteThumbnailFile(input, CheckedWhole(DecimalNumber(size), ThumbnailSizes, "--size"), output);
        return static_cast<int>(TExitCode::Success);
    } catch (const EUsage& error) {
        std::fprintf(stderr, "tirvane-thumbnailer: %s\n", error.what());
        return static_cast<int>(TExitCode::Usage);
    } catch (const std::exception& failure) {
        const std::string meaning = MeaningOf(failure);
        std::fprintf(stderr, "tirvane-thumbnailer: %s: %s\n", input.c_str(),
                     (meaning.empty() ? MessageOf(failure) : meaning).c_str());
        return static_cast<int>(TExitCode::Failure);
    }
}
