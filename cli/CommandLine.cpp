// tirvane-cli: the window program's extraction, without the window, for one
// file or whole collections.
#include "CommandLine.h"

#include "CollectionRun.h"
#include "Failures.h"
#include "InputFiles.h"
#include "Listing.h"
#include "Settings.h"
#include "system/FileServices.h"
#include "system/OutputDirectory.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

std::string NotEmpty(const std::string& value) { return value.empty() ? "must not be empty" : ""; }

// "bmp (24-bit bitmaps) or png; or gif or apng: one animated picture", from the table.
std::string FormatHelp()
{
    std::string frames;
    for (const TFormatInfo& info : Formats)
        if (info.Kind == TProductKind::Frames)
            frames += (frames.empty() ? "" : " or ") + std::string(info.Name) +
                      (info.Format == TPictureFormat::Bitmap ? " (24-bit bitmaps)" : "");
    return "what each frame becomes: " + frames + "; or " + FormatNames(TProductKind::Animation, "or") +
           ": one animated picture";
}

// "png, gif, apng": the formats whose runs can be see-through.
std::string SeeThroughHelp()
{
    std::string names;
    for (const TFormatInfo& info : Formats)
        if (info.SeeThrough) names += (names.empty() ? "" : ", ") + std::string(info.Name);
    return names;
}

std::string AtlasHelp()
{
    return "with --sheet: the atlas for an engine, " + AtlasNames("or") + " (default " +
           AtlasInfo(TProduct{}.Atlas).Name + ")";
}

std::string RangeHelp(const TRange& range)
{
    return std::to_string(range.Least) + " to " + std::to_string(range.Most) + " (default " +
           std::to_string(range.Default) + ")";
}

struct TParser {
    CLI::App app{"Writes every frame of each animation file as a picture, 1.bmp, 2.bmp, ... (or .png),\n"
                 "or with --sheet all of them in one sprite sheet, NAME.png, with its atlas, NAME.json\n"
                 "(NAME.tres or NAME.atlas for --atlas godot or libgdx),\n"
                 "or with -f gif or -f apng one animated picture, NAME.gif or NAME.png.\n"
                 "A folder stands for the .bam files in it and its subfolders; with several files\n"
                 "each gets a folder (or a sheet) of its own in the output directory.",
                 "tirvane-cli"};
    TSettings settings;
    TRequest request;
    std::string outputDirectory;
    double padding = 0;
    CLI::Option* paddingOption = nullptr;
    double fps = 0;
    CLI::Option* fpsOption = nullptr;
    double extrude = 0;
    CLI::Option* extrudeOption = nullptr;

    TParser()
    {
        settings.processors = std::max(1u, std::thread::hardware_concurrency());
        settings.jobs = settings.processors;
        // A path may begin with '/', even on Windows.
        app.allow_windows_style_options(false);
        app.add_option("INPUT", settings.inputs, "animation files and folders")
            ->required()
            ->type_name("")
            ->check(NotEmpty);
        app.add_option("-o,--output-dir", outputDirectory, "write into DIR instead of " + OutputDirectory())
            ->option_text("DIR")
            ->check(NotEmpty);
        app.add_option("-j,--jobs", settings.jobs, "extract N files at once (default: the number of processors)")
            ->option_text("N")
            ->check(CLI::Range(1u, 1024u));
        // What may go with what is the core's to say.
        app.add_flag("-l,--list", request.Listing, "decode every file and list its frames, write nothing");
        app.add_flag("--json", request.Json, "with --list: the listing as JSON");
        app.add_option("-f,--format", request.Format, FormatHelp())->option_text("FORMAT");
        app.add_flag("-t,--transparent", request.Transparent,
                     "with " + SeeThroughHelp() + " or --sheet: runs see-through, palette pixels opaque");
        app.add_flag("--sheet", request.Sheet, "one PNG sprite sheet and its atlas for each file");
        paddingOption = app.add_option("--padding", padding,
                                       "with --sheet: N pixels between frames (default " +
                                           std::to_string(PaddingRange.Default) + ")")
                            ->option_text("N");
        app.add_option("--atlas", request.Atlas, AtlasHelp())->option_text("FORMAT");
        extrudeOption =
            app.add_option("--extrude", extrude,
                           "with --sheet: each frame's edge repeated N times around it, " + RangeHelp(ExtrudeRange))
                ->option_text("N");
        app.add_flag("--pot", request.PowerOfTwo, "with --sheet: both sides of the sheet powers of two");
        fpsOption = app.add_option("--fps", fps, "with --sheet, gif or apng: N frames a second, " + RangeHelp(FpsRange))
                        ->option_text("N");
        app.add_flag("-q,--quiet", settings.quiet, "no progress and no summary");
        app.set_version_flag("--version", std::string("tirvane-cli ") + TIRVANE_VERSION);
    }

    // Made absolute so that every directory on it can be created.
    TSettings Settings(bool stderrIsTerminal)
    {
        if (paddingOption->count() > 0) request.Padding = padding;
        if (fpsOption->count() > 0) request.Fps = fps;
        if (extrudeOption->count() > 0) request.Extrude = extrude;
        settings.product = CheckedProduct(request);
        settings.outputDirectory =
            outputDirectory.empty() ? OutputDirectory() : FileServices::AbsolutePath(outputDirectory);
        settings.stderrIsTerminal = stderrIsTerminal;
        return settings;
    }
};

TExitCode Run(const TSettings& settings)
{
    if (settings.product.Kind == TProductKind::Listing) return ListAll(settings, FindInputFiles(settings));
    if (IsSingleFile(settings) && settings.product.Kind == TProductKind::Frames) return ExtractOne(settings);
    std::vector<TInputFile> files = FindInputFiles(settings);
    LayOut(files, NativeNameRules);
    return ExtractAll(settings, files);
}

constexpr const char* UsageLine = "Usage: tirvane-cli [OPTIONS] INPUT...  (--help tells more)";

}

int RunCommandLine(const std::vector<std::string>& words, bool stderrIsTerminal)
{
    TParser parser;
    try {
        std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 takes them
        parser.app.parse(reversed);
    } catch (const CLI::Success& done) {  // --help, --version
        return parser.app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "tirvane-cli: %s\n%s\n", error.what(), UsageLine);
        return static_cast<int>(TExitCode::Usage);
    }
    try {
        return static_cast<int>(Run(parser.Settings(stderrIsTerminal)));
    } catch (const EUsage& error) {
        std::fprintf(stderr, "tirvane-cli: %s\n%s\n", error.what(), UsageLine);
        return static_cast<int>(TExitCode::Usage);
    } catch (const ENameClash& clash) {
        std::fprintf(stderr, "tirvane-cli: %s\n", clash.what());
        return static_cast<int>(TExitCode::Usage);
    } catch (const std::exception& failure) {  // before any file: the working directory, say
        std::fprintf(stderr, "%s\n", ShownMessage(failure.what()).c_str());
        return static_cast<int>(TExitCode::Failure);
    }
}
