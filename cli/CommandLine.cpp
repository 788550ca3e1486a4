// tirvane-cli: the window program's extraction, without the window, for one
// file or whole collections.
#include "CommandLine.h"

#include "CollectionRun.h"
#include "Documentation.h"
#include "Failures.h"
#include "Inputs.h"
#include "Interruption.h"
#include "ListingRun.h"
#include "OutputFolder.h"
#include "Paths.h"
#include "Settings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <thread>

namespace {

// CLI11 takes an empty answer from a check as acceptance and a text as the complaint, so the ""
// here means the value passes. For -o the check also keeps a rule: Settings() reads an empty
// outputDirectory as "not given", so an empty value must never get that far.
std::string NotEmpty(const std::string& value) { return value.empty() ? "must not be empty" : ""; }

// "bmp (24-bit bitmaps) or png; or gif, apng or aseprite: one animated picture", from the table.
std::string FormatHelp()
{
    // A note is optional: an empty one leaves the bare name instead of an empty pair of brackets.
    // The test looks at the first character, so a row's Note has to point at a string, even an
    // empty one.
    std::vector<std::string> frames;
    for (const TFormatInfo& info : Formats)
        if (info.Kind == TProductKind::Frames)
            frames.push_back(info.Name + (*info.Note == '\0' ? "" : " (" + std::string(info.Note) + ")"));
    return "what each frame becomes: " + Listed(frames, "or") + "; or " + FormatNames(TProductKind::Animation, "or") +
           ": one animated picture";
}

// What each product's files are named, from the tables.
std::string Description()
{
    // Five lists filled in two passes: the formats give the first three, the atlases the last two.
    // The product's defaults are left out of them, because the sentence below names those on their
    // own.
    std::vector<std::string> stills, animations, animated, atlases, engines;
    for (const TFormatInfo& info : Formats) {
        // A default-constructed TProduct is where the defaults come from, here and in the other
        // texts, so changing one there changes the help and the manual page with it.
        if (info.Kind == TProductKind::Frames && info.Format != TProduct{}.Format) stills.push_back(info.Extension);
        if (info.Kind != TProductKind::Animation) continue;
        animations.push_back("-f " + std::string(info.Name));
        animated.push_back("NAME" + std::string(info.Extension));
    }
    for (const TAtlasInfo& info : Atlases) {
        const std::string extension = info.Extension;
        // An engine whose atlas has the default's extension is skipped altogether, file name and
        // engine name both, since that file name already stands in the sentence before.
        if (extension == AtlasInfo(TProduct{}.Atlas).Extension) continue;
        // Several engines may share an extension: the file name is then listed once but each
        // engine is still named, so the two lists may differ in length and their entries do not
        // pair up by position.
        if (std::find(atlases.begin(), atlases.end(), "NAME" + extension) == atlases.end())
            atlases.push_back("NAME" + extension);
        engines.push_back(info.Name);
    }
    // Extensions are joined straight to "1", "2" or "NAME" and nothing here puts in a dot, so the
    // tables' entries have to bring it.
    const char* frame = FormatInfo(TProduct{}.Format).Extension;
    return "Writes every frame of each animation file as a picture, 1" + std::string(frame) + ", 2" + frame +
           ", ... (or " + Listed(stills, "or") + "),\nor with --sheet all of them in one sprite sheet, NAME" +
           FormatInfo(TPictureFormat::Png).Extension + ", with its atlas, NAME" +
           AtlasInfo(TProduct{}.Atlas).Extension + "\n(" + Listed(atlases, "or") + " for --atlas " +
           Listed(engines, "or") + "),\nor with " + Listed(animations, "or") + " one animated picture, " +
           Listed(animated, "or") +
           ".\nA folder stands for the .bam files in it and its subfolders; with several files\n"
           "each gets a folder (or a sheet) of its own in the output directory.";
}

std::string AtlasHelp()
{
    return "with --sheet: the atlas for an engine, " + AtlasNames("or") + " (default " +
           AtlasInfo(TProduct{}.Atlas).Name + ")";
}

// The least and the most are both allowed values. A range from 0 to 8 with 2 as its default reads
// "0 to 8 (default 2)". -j spells its range out instead, because its default is the number of
// processors and not the Default of JobsRange.
std::string RangeText(const TRange& range)
{
    return std::to_string(range.Least) + " to " + std::to_string(range.Most) + " (default " +
           std::to_string(range.Default) + ")";
}

// "gif or apng, or --sheet's aseprite or godot atlas": where a rate goes.
std::string FpsHelp()
{
    // Only atlases marked Timed are named, as the others have no place for a rate; an atlas newly
    // marked so appears here and in FpsManual() by itself.
    std::vector<std::string> timed;
    for (const TAtlasInfo& info : Atlases)
        if (info.Timed) timed.push_back(info.Name);
    return "with " + FormatNames(TProductKind::Animation, "or") + ", or --sheet's " + Listed(timed, "or") +
           " atlas: N frames a second, " + RangeText(FpsRange);
}

// Words in bold as a manual page lists them, ".B a\n.BR b ,\n" and so on,
// `last` before the last one and `after` after it.
std::string RoffListed(const std::vector<std::string>& words, const char* last, const std::string& after = "")
{
    // Each word gets a line of its own because a roff macro must begin one. With a, b, c, "or" and
    // "," the text is ".BR a ,", ".B b", "or", ".BR c ,". One word alone gets only `after`, and no
    // words give an empty text.
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool final = i + 1 == words.size(), beforeLast = i + 2 == words.size();
        // The word before the last takes no comma, since `last` follows it on the next line.
        const std::string punctuation = final ? after : beforeLast ? "" : ",";
        // .BR sets its arguments in bold and roman by turns and joins them without a space, so the
        // comma sits against the word in plain type. A word holding a space would be split by it,
        // so the tables' names must be single words.
        text += (punctuation.empty() ? ".B " + words[i] : ".BR " + words[i] + " " + punctuation) + "\n";
        if (beforeLast) text += std::string(last) + "\n";
    }
    return text;
}

// The manual page's paragraphs that say more than the help, from the tables.
std::string FormatManual()
{
    // Formats for single frames and for animations stand in one table but in two parts of the
    // sentence, so they are gathered apart first and joined below.
    std::vector<std::string> frames, animations, animated;
    for (const TFormatInfo& info : Formats) {
        if (info.Kind == TProductKind::Frames) {
            frames.push_back(".B " + std::string(info.Name) + "\n(" + info.Manual +
                             (info.Format == TProduct{}.Format ? ", the default)" : ")"));
            continue;
        }
        animations.push_back(info.Name);
        // .IR puts NAME in italics and the extension in roman right after it, which prints as one
        // file name.
        animated.push_back(".IR NAME " + std::string(info.Extension) +
                           (*info.Manual == '\0' ? "" : "\n(" + std::string(info.Manual) + ")"));
    }
    std::string text;
    // Each entry closes its own line, as the next starts with a macro: " or" stands between two
    // still formats, and "; or" after the last leads over to the animations.
    for (std::size_t i = 0; i < frames.size(); ++i) text += frames[i] + (i + 1 < frames.size() ? " or\n" : "; or\n");
    text += RoffListed(animations, "or") + "for one animated picture of each file,\n";
    for (std::size_t i = 0; i < animated.size(); ++i) text += animated[i] + (i + 1 < animated.size() ? "\nor\n" : "");
    return text + ", named as its\nsheet would be. Its canvas is the box of the largest frame, each frame\n"
                  "centred in it, in the animation's own palette without loss, looping forever.\n"
                  "It is written as its frames are decoded, so memory holds a few frames, never\n"
                  "the canvas or the picture. A canvas of more than 2,147,483,647 bytes at 3 bytes\n"
                  "a pixel is refused with\n.BR \"Fehler bei Bereichsprüfung.\"";
}

// Fixed text, unlike the paragraphs built from the tables: the extension and the claims about the
// sheet do not follow a change made elsewhere and have to be edited here.
constexpr const char* SheetManual =
    "for each file one sprite sheet,\n.IR NAME .png,\n"
    "holding every frame (frames alike share one place), and its atlas, which\n"
    "says where each frame lies on the sheet and where on the animation's canvas,\n"
    "the box of its largest frame, so that an engine plays it without jitter; NAME\n"
    "is where the file's folder would be. The black of runs is see-through, as\nengines want it.";

std::string AtlasManual()
{
    // \- is roff's minus sign; a bare hyphen may be printed as another character, and an option
    // copied from the page would then not work.
    std::string text = "with\n.BR \\-\\-sheet :\nthe atlas for an engine:";
    for (const TAtlasInfo& info : Atlases)
        text += std::string("\n") +
                (info.Format == TProduct{}.Atlas ? ".B " + std::string(info.Name) + "\n(the default),"
                                                 : ".BR " + std::string(info.Name) + " ,") +
                "\n.IR NAME " + info.Extension + ",\n" + info.Manual + ";";
    // Every entry ends in a semicolon, and the last of these becomes the full stop that ends the
    // sentence. The text starts out non-empty, so back() always has a character to replace.
    text.back() = '.';
    return text;
}

std::string FpsManual()
{
    // Both lists go through RoffListed(), but only the first is given a closing comma, because its
    // sentence goes on with "or with --sheet".
    std::vector<std::string> animations, timed;
    for (const TFormatInfo& info : Formats)
        if (info.Kind == TProductKind::Animation) animations.push_back(info.Name);
    for (const TAtlasInfo& info : Atlases)
        if (info.Timed) timed.push_back(info.Name);
    // The rule told here rounds the moments at which frames change, not their lengths, so errors
    // do not add up. At N = 30 the changes fall at 3, 7 and 10 hundredths: the frames last 3, 4
    // and 3, and three of them take exactly a tenth of a second.
    return "with\n" + RoffListed(animations, "or", ",") + "or with\n.B \\-\\-sheet\nfor the\n" +
           RoffListed(timed, "and") +
           "atlases, which carry a rate (the others leave it to the engine's code):\nN frames a second, " +
           RangeText(FpsRange) +
           ". A GIF counts hundredths of a\nsecond: frame k (from 0) lasts round(100(k+1)/N) \\- round(100k/N) of "
           "them;\nan Aseprite atlas counts milliseconds in the same way.";
}

std::string PaletteHelp()
{
    // Joined with "and" where the other lists have "or", because this option takes several names
    // at once, parted by commas.
    std::vector<std::string> names;
    for (const TPaletteInfo& info : Palettes) names.push_back(info.Name);
    return "beside each file's pictures its 256 colours for a paint program, any of " + Listed(names, "and") +
           ", comma-separated";
}

std::string PaletteManual()
{
    std::string text = "beside each file's pictures, its 256 colours in order, as the PNG files' palette holds\n"
                       "them, for a paint program: a comma-separated list of";
    for (const TPaletteInfo& info : Palettes)
        text += std::string("\n.B ") + info.Name + "\n(" + "\n.IR NAME " + info.Extension + ", " + info.Title + "),";
    // The comma after the last entry's bracket turns into the sentence's full stop.
    text.back() = '.';
    return text + "\nNAME is the file's, beside its frames, its sheet or its animation.";
}

std::string LayoutHelp()
{
    std::vector<std::string> names;
    for (const TArrangementInfo& info : Arrangements) names.push_back(info.Name);
    return "with --sheet: " + Listed(names, "or") + " (default " + ArrangementInfo(TProduct{}.Arrangement).Name + ")";
}

std::string LayoutManual()
{
    std::string text = "with\n.BR \\-\\-sheet :\nhow the frames are placed:";
    for (const TArrangementInfo& info : Arrangements)
        text += std::string("\n.B ") + info.Name + "\n" + info.Title +
                (info.Arrangement == TProduct{}.Arrangement ? " (the default)" : "") + ";";
    // As in AtlasManual(), the last entry's semicolon gives way to a full stop.
    text.back() = '.';
    return text +
           "\nA cell holds its frame where the animation shows it on its canvas, the box\nof its largest frames, so "
           "that engines that cut a sheet into cells (Phaser's\nload.spritesheet) play it; every frame has a cell "
           "of its own, and the atlas\ngives each frame its cell.";
}

// compgen's choice of the names in a table: "-W 'bmp png gif apng'".
template <class TRows>
std::string WordsOf(const TRows& rows)
{
    // A template because each table has its own row type; all it asks of a row is a Name.
    std::string words;
    for (const auto& row : rows) words += (words.empty() ? "" : " ") + std::string(row.Name);
    // compgen splits the quoted list at blanks, so a name with a space would be offered as two
    // words, and one with a single quote would end the list early.
    return "-W '" + words + "'";
}

// -j: at least one file at a time, and no more threads than a system gives readily.
constexpr TRange JobsRange{1, 1024, 1};

// Holds the CLI11 parser together with the variables its options write into. The constructor
// declares the options, parsing fills the members, and Settings() then turns them into what a run
// needs. The options are bound to these members by reference and --generate keeps `this`, so a
// parser has to stay where it was constructed.
struct TParser {
    CLI::App app{Description(), "tirvane-cli"};
    TSettings settings;
    TRequest request;
    // Empty as long as -o was not given; Settings() then puts the default folder in its place.
    std::string outputDirectory;
    // The numbers as written: one that is none is refused in the core's words.
    std::optional<std::string> jobs, padding, fps, extrude, columns, maxSize, scale;
    // What the manual page and the completion say beside the help, in the help's order.
    std::vector<std::pair<const CLI::Option*, TDocumentedOption>> documented;

    // Called once for each option as it is declared, which fixes its place in the manual page and
    // the completion. The option's text is read on the spot, so option_text() has to come before
    // this call, as it does when chained inside the argument.
    void Document(const CLI::Option* option, std::string manual, std::string completion = {})
    {
        // The names, the first field, stay empty here; Generate() fills them in from the option.
        documented.push_back({option, {{}, option->get_option_text(), std::move(manual), std::move(completion)}});
    }

    // --generate: printed instead of any work, as --help is.
    [[noreturn]] void Generate(const std::string& kind) const
    {
        // Works on copies, so that the names can be added while `documented` itself stays
        // untouched.
        std::vector<TDocumentedOption> options;
        for (const auto& [option, documentation] : documented) {
            options.push_back(documentation);
            // CLI11 keeps names without their dashes, so these are put back: one for short names,
            // two for long ones. Short names go first.
            for (const std::string& name : option->get_snames()) options.back().names.push_back("-" + name);
            for (const std::string& name : option->get_lnames()) options.back().names.push_back("--" + name);
        }
        // Anything but "man" means the completion: the option's IsMember check lets only the two
        // kinds through, and a third kind would need a branch here as well as a word there.
        const std::string text = kind == "man" ? ManualPage(options) : BashCompletion(options);
        // Written by length and not as a format string, so that percent signs and backslashes in
        // the text come out unchanged.
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Leaves the parsing by the same way as --help: RunCommandLine() catches it, and the
        // program ends with success before any settings are made or input is looked for.
        throw CLI::Success();
    }

    TParser()
    {
        // hardware_concurrency() may answer 0 when the number is not known; counting at least one
        // processor keeps the default for -j from being no files at a time.
        settings.processors = std::max(1u, std::thread::hardware_concurrency());
        // Only the default: -j replaces jobs but leaves processors as it is, since Options() in
        // CollectionRun.cpp compares the two. With 8 processors and 8 jobs, 4 files may decode
        // ahead (2 * 4 <= 8), while 5 may not (10 > 8).
        settings.jobs = settings.processors;
        // A path may begin with '/', even on Windows.
        app.allow_windows_style_options(false);
        // A name without dashes makes this a positional argument, so every word that belongs to no
        // option ends up here. The empty type name keeps CLI11's own type label out of the help.
        app.add_option("INPUT", settings.inputs, "animation files and folders")
            ->required()
            ->type_name("")
            ->check(NotEmpty);
        // CLI11 makes the help option itself when the app is constructed, so it is only fetched
        // here. Coming first, it also heads the options in the generated texts.
        Document(app.get_help_ptr(), "show the usage.");
        // The help shows the folder worked out on this machine, while the manual page, made once
        // for all users, names it by $HOME; a new default means changing both. "-d" makes compgen
        // offer folders.
        Document(app.add_option("-o,--output-dir", outputDirectory, "write into DIR instead of " + OutputDirectory())
                     ->option_text("DIR")
                     ->check(NotEmpty),
                 "write into\n.I DIR\ninstead of\n.IR $HOME/Windows/Desktop/WorkDir .", "-d");
        // Taken as text and checked against JobsRange in Settings(). The numbers for the
        // completion are suggestions, not a limit.
        Document(app.add_option("-j,--jobs", jobs, "extract N files at once (default: the number of processors)")
                     ->option_text("N"),
                 "extract\n.I N\nfiles at once, " + std::to_string(JobsRange.Least) + " to " +
                     std::to_string(JobsRange.Most) + " (default: the number of processors).",
                 "-W '1 2 4 8'");
        // What may go with what is the core's to say.
        Document(app.add_flag("-l,--list", request.Listing, "decode every file and list its frames, write nothing"),
                 "decode every file and list its header and frames, write nothing.");
        Document(app.add_flag("--json", request.Json, "with --list: the listing as JSON"),
                 "with\n.BR \\-\\-list :\nthe listing as one JSON array.");
        // The name is stored as written, without a check by CLI11, so an unknown one passes the
        // parser and first meets CheckedRun() in Settings().
        Document(app.add_option("-f,--format", request.Format, FormatHelp())->option_text("FORMAT"), FormatManual(),
                 WordsOf(Formats));
        Document(
            app.add_flag("-t,--transparent", request.Transparent,
                         "with " + SeeThroughNames() + ": runs see-through, palette pixels opaque (as on a sheet)"),
            "with " + SeeThroughNames() +
                ":\nthe black that runs leave is see-through; palette pixels stay opaque.\nA sheet is so already; "
                "it takes\n.B \\-t\ntoo.");
        Document(app.add_flag("--canvas", request.Canvas,
                              "with " + FormatNames(TProductKind::Frames, "or") +
                                  ": every frame the animation's canvas, the frame where the animation shows it"),
                 "with " + FormatNames(TProductKind::Frames, "or") +
                     ":\nevery frame's picture is the animation's canvas, the box of its largest\nframes, with the "
                     "frame centred on it where the animated pictures show it\n(rounded to the left and up), the "
                     "rest the black of runs, see-through with\n.BR \\-t ,\nso that frames line up without placing "
                     "each by hand.");
        Document(app.add_flag("--sheet", request.Sheet,
                              "one PNG sprite sheet, runs see-through, and its atlas for each file"),
                 SheetManual);
        Document(app.add_flag("--opaque", request.Opaque, "with --sheet: runs black, as in the bitmaps"),
                 "with\n.BR \\-\\-sheet :\nthe black of runs stays black, as in the bitmaps.");
        Document(app.add_option("--padding", padding,
                                "with --sheet: N pixels between frames (default " +
                                    std::to_string(PaddingRange.Default) + ")")
                     ->option_text("N"),
                 "with\n.BR \\-\\-sheet :\nN pixels between frames, outside their extruded edges, " +
                     RangeText(PaddingRange) + ".",
                 "-W '0 1 2 4'");
        Document(app.add_option("--atlas", request.Atlas, AtlasHelp())->option_text("FORMAT"), AtlasManual(),
                 WordsOf(Atlases));
        Document(
            app.add_option("--extrude", extrude,
                           "with --sheet: each frame's edge repeated N times around it, " + RangeText(ExtrudeRange))
                ->option_text("N"),
            "with\n.BR \\-\\-sheet :\neach frame's edge pixels repeated N times around it, so that filtering "
            "does\nnot bleed, " +
                RangeText(ExtrudeRange) + "; the atlas gives the frame's own rectangle.",
            "-W '0 1 2 4'");
        Document(app.add_flag("--pot", request.PowerOfTwo, "with --sheet: both sides of the sheet powers of two"),
                 "with\n.BR \\-\\-sheet :\nboth sides of the sheet powers of two, at most " +
                     std::to_string(MostSheetSide) + ".");
        Document(app.add_option("--layout", request.Layout, LayoutHelp())->option_text("LAYOUT"), LayoutManual(),
                 WordsOf(Arrangements));
        Document(
            app.add_option("--columns", columns, "with --layout grid: N columns (default: the sheet closest to square)")
                ->option_text("N"),
            "with\n.BR \\-\\-layout\\ grid :\nN columns, " + std::to_string(ColumnsRange.Least) + " to " +
                std::to_string(ColumnsRange.Most) +
                " (default: as many as make the sheet's two sides\nclosest to equal, the fewer on a tie).",
            "-W '1 2 4 8'");
        // The \& before the three dots in the manual text prints nothing, but without it roff
        // would take a line that begins with a dot for a request and drop it.
        Document(
            app.add_option("--max-size", maxSize,
                           "with --sheet: no side of a sheet longer than N, further sheets for the rest, " +
                               RangeText(MaxSizeRange))
                ->option_text("N"),
            "with\n.BR \\-\\-sheet :\nno side of a sheet longer than N pixels, " + RangeText(MaxSizeRange) +
                ". Frames that do not fit\none sheet go on further sheets,\n.IR NAME \\-0.png,\n.IR NAME "
                "\\-1.png,\n\\&..., each atlas saying which sheet holds each frame (the JSON hash one\nfile a "
                "sheet, the first naming the others); the Aseprite atlas names one\npicture, so such a file gets a "
                "failure line instead.",
            "-W '1024 2048 4096'");
        Document(
            app.add_option("--scale", scale, "each pixel a block of N x N, for every picture, " + RangeText(ScaleRange))
                ->option_text("N"),
            "each pixel drawn as a block of N x N pixels (nearest neighbour), " + RangeText(ScaleRange) +
                ", for\nframes, sheets and animations alike: a sheet's padding and extruded edges\nare "
                "counted in its own pixels, and so is every number of its atlas.",
            "-W '1 2 3 4'");
        Document(app.add_option("--fps", fps, FpsHelp())->option_text("N"), FpsManual(), "-W '5 10 15 25 30'");
        Document(app.add_option("--palette", request.Palettes, PaletteHelp())->option_text("LIST"), PaletteManual(),
                 WordsOf(Palettes));
        Document(app.add_flag("-q,--quiet", settings.quiet, "no progress and no summary"),
                 "no progress and no summary.");
        // The callback runs during parsing, after the check on the word, and does not return:
        // Generate() always ends by throwing.
        Document(app.add_option_function<std::string>(
                        "--generate", [this](const std::string& kind) { Generate(kind); },
                        "print the manual page (man) or the bash completion (complete-bash)")
                     ->option_text("KIND")
                     ->check(CLI::IsMember({"man", "complete-bash"})),
                 "print the manual page\n.RB ( man )\nor the script of bash-completion\n.RB ( complete\\-bash ),\n"
                 "made from these options.",
                 "-W 'man complete-bash'");
        Document(app.set_version_flag("--version", std::string("tirvane-cli ") + TIRVANE_VERSION), "show the version.");
    }

    // Made absolute so that every directory on it can be created.
    TSettings Settings(bool stderrIsTerminal)
    {
        // A text is present only if its option was written, so an absent option leaves the
        // request's own value alone. The conversion waits until parsing is over, so that a refusal
        // reaches the second group of handlers in RunCommandLine() and not those for CLI11's
        // errors.
        if (padding) request.Padding = DecimalNumber(*padding);
        if (fps) request.Fps = DecimalNumber(*fps);
        if (extrude) request.Extrude = DecimalNumber(*extrude);
        if (columns) request.Columns = DecimalNumber(*columns);
        if (maxSize) request.MaxSize = DecimalNumber(*maxSize);
        if (scale) request.Scale = DecimalNumber(*scale);
        // Needs the whole request, so all numbers must be in place before it. What comes back is
        // either a listing or a product, never both, and Run() later chooses by whether
        // settings.listing is set.
        const std::variant<TProduct, TListing> run = CheckedRun(request);
        if (const auto* listing = std::get_if<TListing>(&run))
            settings.listing = *listing;
        else
            settings.product = std::get<TProduct>(run);
        // -j is no part of the request, so it is checked on its own, and after it: if CheckedRun()
        // refuses something, that is what the user is told first. The last argument gives the
        // option's name.
        if (jobs) settings.jobs = CheckedWhole(DecimalNumber(*jobs), JobsRange, "--jobs");
        settings.outputDirectory = outputDirectory.empty() ? OutputDirectory() : AbsoluteFolder(outputDirectory);
        settings.stderrIsTerminal = stderrIsTerminal;
        // Hands out a copy, which does not depend on the parser any more.
        return settings;
    }
};

// Ctrl-C and its kin are heard from before the first file is looked at:
// even opening one may wait.
TExitCode Run(const TSettings& settings)
{
    // Must outlive the work: both runs take it by reference, and the StopRequested function that
    // ExtractAll() passes on asks it again and again.
    const TInterruption interruption;
    // A listing needs only the files. An extraction also needs names for what it writes, and these
    // depend on the product, which is why the other branch passes it along.
    if (settings.listing) return ListAll(settings, *settings.listing, FindInputFiles(settings.inputs), interruption);
    return ExtractAll(settings, NamedInputFiles(settings.inputs, settings.product), interruption);
}

// Printed after a refusal by the parser and after an EUsage, so that both kinds of mistake end
// alike.
constexpr const char* UsageLine = "Usage: tirvane-cli [OPTIONS] INPUT...  (--help tells more)";

// What the parser refused, in our words where they can name the option.
std::string Refusal(const CLI::ParseError& error, const CLI::App& app)
{
    // INPUT takes any number of plain words, so what is left over is a word that looked like an
    // option and matched none. Only the first is named.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr && !app.remaining().empty())
        return app.remaining().front() + " is not an option";
    // CLI11 raises this error for too few values as well as too many, so the loop looks for an
    // option that takes one value at most and was given more: "--fps 10 --fps 15" has a count of 2
    // and is named. If none is found, CLI11's own words are used below.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
        for (const CLI::Option* option : app.get_options())
            if (option->get_expected_max() == 1 && option->count() > 1)
                return option->get_name() + " is given more than once";
    return error.what();
}

// A file whose name begins with '-' reads as an option: how to name it.
void HintAtDashedFiles(const std::vector<std::string>& words)
{
    // Looks at every word, not just the one refused, but speaks up only where a file of that name
    // exists: "-x.bam" gets the hint if it is there, a mere slip in an option's name does not.
    for (const std::string& word : words) {
        // The parser takes whatever follows "--" as files, so no hint is due from here on.
        if (word == "--") return;
        // With an error code exists() does not throw; a path that cannot be examined counts as
        // absent, and the refusal already printed is not replaced by another failure.
        std::error_code error;
        // The length comes first, so front() is never asked of an empty word; a lone "-" is passed
        // over too.
        if (word.size() > 1 && word.front() == '-' && std::filesystem::exists(PathOf(word), error))
            std::fprintf(stderr, "tirvane-cli: %s reads as an option: name the file ./%s, or put -- before it\n",
                         word.c_str(), word.c_str());
    }
}

}

// Works in two stages, each with its own handlers: first the words are parsed, then the settings
// are made and the files handled. The result is the program's exit code. `words` must not hold the
// program's name, which would be taken for an input.
int RunCommandLine(const std::vector<std::string>& words, bool stderrIsTerminal)
{
    TParser parser;
    try {
        // CLI11 takes words from the back of the vector: unreversed, "-o out a.bam" would be read
        // as "a.bam out -o". Parsing also uses the vector up, so it gets a copy, and `words` keeps
        // its order for the hint about dashed files.
        std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 takes them
        parser.app.parse(reversed);
    } catch (const CLI::Success& done) {  // --help, --version
        // Success is itself a ParseError, so this handler must stand before the next, or --help
        // would be reported as a mistake. --generate arrives here as well. exit() prints the help
        // or the version where one was asked for and returns 0.
        return parser.app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "tirvane-cli: %s\n", Refusal(error, parser.app).c_str());
        HintAtDashedFiles(words);
        std::fprintf(stderr, "%s\n", UsageLine);
        return static_cast<int>(TExitCode::Usage);
    }
    try {
        // Settings() stands inside this block because it too may refuse what was written, such as
        // a number out of its range.
        return static_cast<int>(Run(parser.Settings(stderrIsTerminal)));
    } catch (const EUsage& error) {
        std::fprintf(stderr, "tirvane-cli: %s\n%s\n", error.what(), UsageLine);
        return static_cast<int>(TExitCode::Usage);
    } catch (const ENameClash& clash) {
        // Ends with the same code as a usage mistake but without the usage line, as the options
        // themselves were understood.
        std::fprintf(stderr, "tirvane-cli: %s\n", clash.what());
        return static_cast<int>(TExitCode::Usage);
    } catch (const std::exception& failure) {  // before any file (the working directory, say), or memory
        // What goes wrong with a single file during an extraction is caught in ExtractAll() and
        // told there, so a damaged file does not end up here and does not stop the others.
        std::fprintf(stderr, "%s\n", MessageOf(failure).c_str());
        return static_cast<int>(TExitCode::Failure);
    }
}
