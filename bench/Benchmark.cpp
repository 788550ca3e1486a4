// tirvane-bench [TIRVANE_CLI]: how close extraction comes to the cost of
// merely writing its output, and what a run costs in time and memory.
#include "BamMaker.h"
#include "ExtractionRun.h"
#include "bam/FrameDecoder.h"
#include "sheet/SheetPacking.h"
#include "system/CheckedFile.h"
#include "system/LargePages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

struct TCase {
    const char* name;
    unsigned frames;
    std::uint16_t width, height;
};

// A sprite as such files hold them: a shape of many colours, single pixels
// with short black runs among them, on a background of long runs.
TFrameDescription SpriteFrame(std::uint16_t width, std::uint16_t height, unsigned seed)
{
    TFrameDescription frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height)};
    std::uint32_t random = 2463534242u + seed;
    unsigned gapLeft = 0;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            random ^= random << 13, random ^= random >> 17, random ^= random << 5;
            const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
            const bool inside = dx * dx + dy * dy < 0.2;
            if (gapLeft == 0 && random % 16 == 0) gapLeft = 1 + (random >> 8) % 6;
            const bool gap = gapLeft > 0;
            gapLeft -= gap;
            frame.Indices[y * width + x] = inside && !gap ? static_cast<std::uint8_t>(1 + random % 255) : 0;
        }
    }
    return frame;
}

std::string MakeInput(const fs::path& directory, const TCase& c)
{
    TBamDescription description;
    for (int i = 1; i < 256; ++i)
        description.Palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                                  static_cast<std::uint8_t>(i * 7), 0};
    for (unsigned n = 0; n < c.frames; ++n) description.Frames.push_back(SpriteFrame(c.width, c.height, n));
    const std::vector<std::uint8_t> bytes = MakeBamFile(description);
    std::string path = (directory / (std::string(c.name) + ".bam")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The fastest of several runs, each into an emptied directory.
double BestSeconds(const fs::path& directory, int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(directory);
        fs::create_directories(directory);
        const auto start = TClock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(TClock::now() - start).count());
    }
    return best;
}

std::uint64_t BitmapBytes(const TCase& c) { return 54 + std::uint64_t{c.height} * ((3u * c.width + 3u) & ~3u); }

enum class TFloor { Bare, Renamed, RenamedFromFreshMemory };

// The same bytes as the extraction writes, as the same number of files, one
// write each. Renamed: each goes to its name from a temporary one, as the
// extraction's do. From fresh memory: the bytes are first stored into memory
// newly had from the system, as a run's frame buffer is.
void WriteFloor(const fs::path& directory, const TCase& c, const std::vector<char>& bitmap, TFloor floor)
{
    std::unique_ptr<char[]> fresh;
    const char* bytes = bitmap.data();
    if (floor == TFloor::RenamedFromFreshMemory) {
        fresh.reset(new char[bitmap.size()]);
        if (bitmap.size() >= (8u << 20)) PreferLargePages(fresh.get(), bitmap.size());
        std::memset(fresh.get(), 'x', bitmap.size());
        bytes = fresh.get();
    }
    for (unsigned n = 1; n <= c.frames; ++n) {
        const std::string name = (directory / (std::to_string(n) + ".bmp")).string();
        const std::string written = floor == TFloor::Bare ? name : name + ".part";
        FILE* file = std::fopen(written.c_str(), "wb");
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::fwrite(bytes, 1, bitmap.size(), file);
        std::fclose(file);
        if (floor != TFloor::Bare) std::rename(written.c_str(), name.c_str());
    }
}

// The time of one decoding of every frame: the middle of three runs, as the
// web module's is measured, each run decoding the file again and again for
// a fifth of a second, so that a small file is not timed by the clock's grain.
double DecodeSeconds(const std::string& input)
{
    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i) {
        TCheckedFile file = TCheckedFile::OpenForReading(input);
        TBamHeader header;
        TBamPalette palette;
        ReadBamHeader(file, header, palette);
        TPixelBuffer pixels;
        const auto start = TClock::now();
        double elapsed = 0;
        int times = 0;
        for (; elapsed < 0.2; ++times) {
            for (unsigned n = 1; n <= header.FrameCount; ++n)
                DecodeFrame(file, ReadFrameEntry(file, header, n), palette, pixels);
            elapsed = std::chrono::duration<double>(TClock::now() - start).count();
        }
        seconds.push_back(elapsed / times);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[1];
}

double CopySeconds(std::size_t bytes, unsigned times, int runs)
{
    std::vector<char> from(bytes, 1), to(bytes);
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = TClock::now();
        for (unsigned n = 0; n < times; ++n) {
            std::memcpy(to.data(), from.data(), bytes);
            from[n % bytes] = to[(n * 7) % bytes];  // keeps the copies from being optimised away
        }
        best = std::min(best, std::chrono::duration<double>(TClock::now() - start).count());
    }
    return best;
}

// The command as posix_spawn takes it, ended by a null.
std::vector<char*> Arguments(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    return arguments;
}

// Runs the program and returns its wall time in seconds.
double RunSeconds(const std::vector<std::string>& command)
{
    const std::vector<char*> arguments = Arguments(command);
    // posix_spawn spares copying this process's page tables, which fork would time too.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = TClock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, arguments[0], &quiet, nullptr, arguments.data(), environ) == 0)
        ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    return seconds;
}

// A command found on the PATH, its output shown.
void RunShown(const std::vector<std::string>& command)
{
    const std::vector<char*> arguments = Arguments(command);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0)
        ::waitpid(child, &status, 0);
}

// Measured by /usr/bin/time: a child forked from here would count this
// process's memory as its own.
double PeakMiB(const std::vector<std::string>& command, const fs::path& work)
{
    const std::string report = (work / "time-report").string();
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), command.begin(), command.end());
    RunSeconds(timed);
    std::ifstream lines(report);
    std::string line, last;
    while (std::getline(lines, line)) last = line;  // after a note of a failed command's status
    return std::atof(last.c_str()) / 1024.0;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

double BestRunSeconds(const std::vector<std::string>& command, const fs::path& output, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(output);
        best = std::min(best, RunSeconds(command));
    }
    return best;
}

// The whole program against copying the bitmaps it writes.
void MeasureAgainstCopy(const std::string& cli, const fs::path& work)
{
    const std::string output = (work / "cli").string(), copy = (work / "copy").string();
    const double extract = BestRunSeconds({cli, "-o", output, (work / "large.bam").string()}, output, 7);
    double copied = 1e30;
    for (int i = 0; i < 7; ++i) {
        fs::remove_all(copy);
        copied = std::min(copied, RunSeconds({"/bin/cp", "-r", output, copy}));
    }
    std::printf("\ntirvane-cli on the large file against cp -r of its bitmaps.\n");
    std::printf("%-12s %10s %10s %7s\n", "file", "cli ms", "cp -r ms", "ratio");
    std::printf("%-12s %10.2f %10.2f %7.2f\n", "large", extract * 1e3, copied * 1e3, extract / copied);
}

std::uint64_t BytesOf(const fs::path& directory, const std::string& extension)
{
    std::uint64_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (entry.path().extension() == extension) bytes += entry.file_size();
    return bytes;
}

// PNG with see-through runs against the usual alternative: bitmaps converted
// by ImageMagick (which keeps their black opaque).
void MeasurePng(const std::string& cli, const fs::path& work)
{
    if (std::system("command -v mogrify >/dev/null") != 0) return;
    std::printf("\nPNG: tirvane-cli -f png -t against extracting bitmaps and mogrify -format png.\n");
    std::printf("%-12s %10s %12s %7s %10s %12s %7s\n", "file", "png ms", "bmp+IM ms", "ratio", "png KB", "IM KB",
                "ratio");
    const std::string png = (work / "png").string(), bmp = (work / "bmp").string();
    for (const char* name : {"typical", "large"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const double ours = BestRunSeconds({cli, "-f", "png", "-t", "-o", png, input}, png, 3);
        const std::string convert = "mogrify -format png " + bmp + "/*.bmp";
        double theirs = 1e30;
        for (int i = 0; i < 3; ++i) {
            fs::remove_all(bmp);
            theirs = std::min(theirs, RunSeconds({cli, "-o", bmp, input}) + RunSeconds({"/bin/sh", "-c", convert}));
        }
        const double oursKB = BytesOf(png, ".png") / 1e3, theirsKB = BytesOf(bmp, ".png") / 1e3;
        std::printf("%-12s %10.1f %12.1f %7.2f %10.1f %12.1f %7.2f\n", name, ours * 1e3, theirs * 1e3, ours / theirs,
                    oursKB, theirsKB, oursKB / theirsKB);
    }
}

// The pictures tirvane-cli -f png wrote, in frame order.
std::vector<std::string> FramesIn(const fs::path& directory, unsigned frames)
{
    std::vector<std::string> names;
    for (unsigned n = 1; n <= frames; ++n) names.push_back((directory / (std::to_string(n) + ".png")).string());
    return names;
}

// GIF and animated PNG against -f png -t, and against the usual way: -f png -t
// then ImageMagick's convert for GIF, apngasm for APNG; the GIF's size also
// against gifsicle -O3 of ImageMagick's.
void MeasureAnimations(const std::string& cli, const fs::path& work)
{
    if (std::system("{ command -v convert && command -v gifsicle && command -v apngasm; } >/dev/null") != 0) return;
    std::printf("\nAnimations: tirvane-cli -f gif -t and -f apng -t against -f png -t, and against -f png -t then\n"
                "convert -delay 10 -loop 0 -dispose background (GIF) or apngasm (APNG); sizes in KB.\n");
    std::printf("%-8s %8s %8s %8s %10s %10s %8s %8s %8s %8s %8s\n", "file", "png ms", "gif ms", "apng ms", "IM gif ms",
                "apngasm ms", "gif KB", "IM KB", "-O3 KB", "apng KB", "asm KB");
    const fs::path png = work / "anim-png", gif = work / "anim-gif", apng = work / "anim-apng";
    for (const auto& [name, frames] : {std::pair{"typical", 100u}, std::pair{"large", 100u}}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const double pngSeconds = BestRunSeconds({cli, "-q", "-f", "png", "-t", "-o", png.string(), input}, png, 3);
        const double gifSeconds = BestRunSeconds({cli, "-q", "-f", "gif", "-t", "-o", gif.string(), input}, gif, 3);
        const double apngSeconds = BestRunSeconds({cli, "-q", "-f", "apng", "-t", "-o", apng.string(), input}, apng, 3);
        fs::remove_all(png);
        const double madePng = RunSeconds({cli, "-q", "-f", "png", "-t", "-o", png.string(), input});
        std::vector<std::string> convert = {"/bin/sh", "-c",
                                            "exec convert -delay 10 -loop 0 -dispose background \"$@\"", "convert"};
        for (const std::string& frame : FramesIn(png, frames)) convert.push_back(frame);
        const fs::path theirGif = work / "imagemagick.gif", optimized = work / "gifsicle.gif";
        convert.push_back(theirGif.string());
        const double imageMagick = madePng + RunSeconds(convert);
        RunSeconds(
            {"/bin/sh", "-c", "exec gifsicle -O3 \"$1\" -o \"$2\"", "gifsicle", theirGif.string(), optimized.string()});
        std::vector<std::string> assemble = {"/bin/sh", "-c", "exec apngasm \"$@\" 1 10 >/dev/null", "apngasm"};
        const fs::path theirApng = work / "apngasm.png";
        assemble.push_back(theirApng.string());
        for (const std::string& frame : FramesIn(png, frames)) assemble.push_back(frame);
        const double apngasm = madePng + RunSeconds(assemble);
        const auto kb = [](const fs::path& file) { return fs::exists(file) ? fs::file_size(file) / 1e3 : 0.0; };
        std::printf("%-8s %8.1f %8.1f %8.1f %10.1f %10.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", name, pngSeconds * 1e3,
                    gifSeconds * 1e3, apngSeconds * 1e3, imageMagick * 1e3, apngasm * 1e3,
                    kb(gif / (std::string(name) + ".gif")), kb(theirGif), kb(optimized),
                    kb(apng / (std::string(name) + ".png")), kb(theirApng));
    }
}

// An animation file of `count` frames taking turns between the first two's
// data, as the pixels of a long animation are often shared: small, however long.
std::string AlternatingInput(const fs::path& work, const std::string& name, unsigned count, const TCodedFrame& first,
                             const TCodedFrame& second)
{
    std::vector<TCodedFrame> frames{first, second};
    for (unsigned k = 2; k < count; ++k)
        frames.push_back({(k % 2 ? second : first).Width, (k % 2 ? second : first).Height, {}});
    std::vector<std::uint8_t> bytes = WriteBamFile({}, frames);
    const auto entry = [&](unsigned k) { return bytes.data() + 24 + 12 * std::size_t{k}; };
    for (unsigned k = 2; k < count; ++k) std::memcpy(entry(k) + 8, entry(k % 2) + 8, 4);
    std::string path = (work / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Stripes of one colour, `painted` pixels wide between runs `gap` wide.
TCodedFrame Stripes(std::uint16_t width, std::uint16_t height, std::uint8_t colour, unsigned painted, unsigned gap)
{
    std::vector<std::uint8_t> indices(std::size_t{width} * height);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = (i % width) % (painted + gap) < painted ? colour : 0;
    return {width, height, EncodeRuns(indices)};
}

// From SIGTERM, sent while the animation's temporary file is being written,
// to the end of the process.
double SecondsToStop(const std::vector<std::string>& command, const fs::path& output)
{
    fs::remove_all(output);
    const std::vector<char*> arguments = Arguments(command);
    // Its line that says it was interrupted is no figure.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, arguments[0], &quiet, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    const auto writing = [&] {
        std::error_code error;
        for (fs::recursive_directory_iterator i(output, error), end; !error && i != end; i.increment(error))
            if (i->path().extension() == ".part") return true;
        return false;
    };
    while (!writing()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const TClock::time_point sent = TClock::now();
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::chrono::duration<double>(TClock::now() - sent).count();
}

// GIF and animated PNG against -f png -t on the same file, with the peak
// memory of every product; then animations that would be huge in memory if
// held whole, and how soon SIGTERM stops one.
void MeasureAnimationCosts(const std::string& cli, const fs::path& work)
{
    std::printf("\nAnimations against frames: tirvane-cli -f gif -t and -f apng -t against -f png -t (ratio), and the\n"
                "peak resident memory of each product, --sheet -t too.\n");
    std::printf("%-8s %8s %8s %6s %8s %6s %9s %9s %9s %9s\n", "file", "png ms", "gif ms", "ratio", "apng ms", "ratio",
                "png MiB", "gif MiB", "apng MiB", "sheet MiB");
    const fs::path out = work / "products";
    const auto made = [&](const std::string& input, std::vector<std::string> product) {
        std::vector<std::string> command = {cli, "-q", "-o", out.string()};
        command.insert(command.end(), product.begin(), product.end());
        command.push_back(input);
        return command;
    };
    for (const char* name : {"typical", "large"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const auto png = made(input, {"-f", "png", "-t"}), gif = made(input, {"-f", "gif", "-t"}),
                   apng = made(input, {"-f", "apng", "-t"}), sheet = made(input, {"--sheet", "-t"});
        const double pngSeconds = BestRunSeconds(png, out, 5), gifSeconds = BestRunSeconds(gif, out, 5),
                     apngSeconds = BestRunSeconds(apng, out, 5);
        std::printf("%-8s %8.1f %8.1f %6.2f %8.1f %6.2f %9.1f %9.1f %9.1f %9.1f\n", name, pngSeconds * 1e3,
                    gifSeconds * 1e3, gifSeconds / pngSeconds, apngSeconds * 1e3, apngSeconds / pngSeconds,
                    PeakMiB(png, work), PeakMiB(gif, work), PeakMiB(apng, work), PeakMiB(sheet, work));
        fs::remove_all(out);
    }

    std::printf("\nAnimations held by no memory: one frame of 23000 x 1 and one of 1 x 23000 (a canvas of\n"
                "23000 x 23000), and 3000 frames of 400 x 400 taking turns; SIGTERM sent while one is written.\n");
    std::printf("%-22s %8s %8s %9s %9s %12s\n", "file", "gif ms", "apng ms", "gif MiB", "apng MiB", "stop ms");
    const std::string lines =
        AlternatingInput(work, "lines.bam", 2, Stripes(23000, 1, 3, 1, 0), Stripes(1, 23000, 3, 1, 0));
    const std::string turns =
        AlternatingInput(work, "turns.bam", 3000, Stripes(400, 400, 1, 5, 3), Stripes(400, 400, 2, 5, 3));
    for (const auto& [name, input] : {std::pair{"canvas 23000 x 23000", lines}, std::pair{"3000 frames", turns}}) {
        const auto gif = made(input, {"-f", "gif", "-t"}), apng = made(input, {"-f", "apng", "-t"});
        const double gifSeconds = BestRunSeconds(gif, out, 1), apngSeconds = BestRunSeconds(apng, out, 1);
        char stop[16] = "-";
        if (input == turns) std::snprintf(stop, sizeof stop, "%.1f", SecondsToStop(gif, out) * 1e3);
        std::printf("%-22s %8.1f %8.1f %9.1f %9.1f %12s\n", name, gifSeconds * 1e3, apngSeconds * 1e3,
                    PeakMiB(gif, work), PeakMiB(apng, work), stop);
        fs::remove_all(out);
    }
}

// Frames to edit: the Aseprite file against the animated PNG, which it is
// most like (both deflate what they hold); its memory on a long animation;
// and every palette beside the PNG frames, against the frames alone.
void MeasureEditables(const std::string& cli, const fs::path& work)
{
    std::printf("\nAseprite files: -f aseprite against -f apng -t (ratio, goal 1.3 at most), peak memory; palettes:\n"
                "-f png -t --palette gpl,act,pal,hex against -f png -t.\n");
    std::printf("%-12s %9s %9s %6s %9s %9s %10s %6s\n", "file", "apng ms", "ase ms", "ratio", "ase MiB", "png ms",
                "+pal ms", "ratio");
    const fs::path out = work / "editables";
    const auto made = [&](const std::string& input, std::vector<std::string> product) {
        std::vector<std::string> command = {cli, "-q", "-o", out.string()};
        command.insert(command.end(), product.begin(), product.end());
        command.push_back(input);
        return command;
    };
    const std::string turns = (work / "turns.bam").string();
    for (const char* name : {"typical", "large", "turns"}) {
        const std::string input = name == std::string("turns") ? turns : (work / (std::string(name) + ".bam")).string();
        const int runs = input == turns ? 1 : 5;
        const auto apng = made(input, {"-f", "apng", "-t"}), aseprite = made(input, {"-f", "aseprite"});
        const auto png = made(input, {"-f", "png", "-t"}),
                   palettes = made(input, {"-f", "png", "-t", "--palette", "gpl,act,pal,hex"});
        const double apngSeconds = BestRunSeconds(apng, out, runs),
                     asepriteSeconds = BestRunSeconds(aseprite, out, runs);
        const double pngSeconds = BestRunSeconds(png, out, runs), paletteSeconds = BestRunSeconds(palettes, out, runs);
        std::printf("%-12s %9.1f %9.1f %6.2f %9.1f %9.1f %10.1f %6.2f\n", name, apngSeconds * 1e3,
                    asepriteSeconds * 1e3, asepriteSeconds / apngSeconds, PeakMiB(aseprite, work), pngSeconds * 1e3,
                    paletteSeconds * 1e3, paletteSeconds / pngSeconds);
        fs::remove_all(out);
    }
}

// A file manager's thumbnail (the large one, 256) against extracting every
// frame: it decodes one frame, so it should cost a small, fixed part of it.
void MeasureThumbnails(const std::string& cli, const fs::path& work)
{
    const std::string thumbnailer = (fs::path(cli).parent_path() / "tirvane-thumbnailer").string();
    std::printf("\nThumbnails: tirvane-thumbnailer -s 256 against -f png -t, wall time and peak memory.\n");
    std::printf("%-12s %9s %9s %9s %9s %12s\n", "file", "png ms", "thumb ms", "ratio", "png MiB", "thumb MiB");
    const fs::path out = work / "thumbnails", thumbnail = work / "thumbnail.png";
    for (const char* name : {"large", "turns"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const std::vector<std::string> png = {cli, "-q", "-f", "png", "-t", "-o", out.string(), input},
                                       thumb = {thumbnailer, "-s", "256", input, thumbnail.string()};
        const double pngSeconds = BestRunSeconds(png, out, 3), thumbSeconds = BestRunSeconds(thumb, thumbnail, 7);
        std::printf("%-12s %9.1f %9.2f %9.4f %9.1f %12.1f\n", name, pngSeconds * 1e3, thumbSeconds * 1e3,
                    thumbSeconds / pngSeconds, PeakMiB(png, work), PeakMiB(thumb, work));
        fs::remove_all(out);
        fs::remove(thumbnail);
    }
}

// Each product scaled 4 times against unscaled: it writes 16 times the
// pixels, so at most 16 times the time; and the peak memory of scaled GIFs,
// which grows by a row of the picture, not by the picture.
void MeasureScale(const std::string& cli, const fs::path& work)
{
    std::printf("\nScaled: tirvane-cli --scale 4 against --scale 1 (16 times the pixels), and the peak memory of\n"
                "each scaled product.\n");
    std::printf("%-8s %-10s %10s %10s %7s %14s\n", "file", "product", "x1 ms", "x4 ms", "ratio", "x4 peak MiB");
    const fs::path out = work / "scaled";
    const struct {
        const char* name;
        std::vector<std::string> options;
    } products[] = {{"bmp", {"-f", "bmp"}},
                    {"png", {"-f", "png", "-t"}},
                    {"gif", {"-f", "gif", "-t"}},
                    {"apng", {"-f", "apng", "-t"}},
                    {"sheet", {"--sheet", "-t"}}};
    for (const char* name : {"typical", "large"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        for (const auto& product : products) {
            const auto scaled = [&](const char* scale) {
                std::vector<std::string> command = {cli, "-q", "--scale", scale, "-o", out.string()};
                command.insert(command.end(), product.options.begin(), product.options.end());
                command.push_back(input);
                return command;
            };
            const double once = BestRunSeconds(scaled("1"), out, 3), four = BestRunSeconds(scaled("4"), out, 3);
            std::printf("%-8s %-10s %10.1f %10.1f %7.2f %14.1f\n", name, product.name, once * 1e3, four * 1e3,
                        four / once, PeakMiB(scaled("4"), work));
            fs::remove_all(out);
        }
    }
    const std::string turns =
        AlternatingInput(work, "turns.bam", 3000, Stripes(400, 400, 1, 5, 3), Stripes(400, 400, 2, 5, 3));
    const std::vector<std::string> gif = {cli, "-q", "-f", "gif", "-t", "--scale", "4", "-o", out.string(), turns};
    std::printf("3000 frames of 400 x 400 as a GIF scaled 4 times: %.1f ms, peak %.1f MiB\n",
                BestRunSeconds(gif, out, 1) * 1e3, PeakMiB(gif, work));
    fs::remove_all(out);
}

// A sprite sheet of every frame against a PNG file of each, and the sheet's
// memory against its own size.
void MeasureSheet(const std::string& cli, const fs::path& work)
{
    std::printf("\nSprite sheet: tirvane-cli --sheet -t against -f png -t, side by side.\n");
    std::printf("%-12s %10s %10s %7s %10s %14s %12s\n", "file", "sheet ms", "png ms", "ratio", "sheet KB",
                "peak RSS MiB", "pixels MiB");
    const fs::path sheets = work / "sheets", png = work / "png";
    for (const char* name : {"typical", "large"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const std::vector<std::string> sheet = {cli, "-q", "--sheet", "-t", "-o", sheets.string(), input};
        const double ours = BestRunSeconds(sheet, sheets, 5);
        const double frames = BestRunSeconds({cli, "-q", "-f", "png", "-t", "-o", png.string(), input}, png, 5);
        const double peak = PeakMiB(sheet, work);
        RunSeconds(sheet);
        const double sheetKB = static_cast<double>(fs::file_size(sheets / (std::string(name) + ".png"))) / 1e3;
        std::ifstream atlas(sheets / (std::string(name) + ".json"));
        const nlohmann::json size = nlohmann::json::parse(atlas)["meta"]["size"];
        const double width = size["w"], height = size["h"];
        std::printf("%-12s %10.1f %10.1f %7.2f %10.1f %14.1f %12.1f\n", name, ours * 1e3, frames * 1e3, ours / frames,
                    sheetKB, peak, width * height / (1 << 20));
    }
}

// A sheet for each engine, extruded and with power-of-two sides, against
// the plain --sheet -t: the ring, the larger sheet and the atlas's cost.
void MeasureEngineSheets(const std::string& cli, const fs::path& work)
{
    std::printf("\nSheets for engines: --sheet -t --atlas A --extrude 1 --pot against --sheet -t.\n");
    std::printf("%-12s %-10s %10s %10s %7s %14s\n", "file", "atlas", "ms", "plain ms", "ratio", "peak RSS MiB");
    const fs::path sheets = work / "sheets";
    for (const char* name : {"typical", "large"}) {
        const std::string input = (work / (std::string(name) + ".bam")).string();
        const double plain = BestRunSeconds({cli, "-q", "--sheet", "-t", "-o", sheets.string(), input}, sheets, 5);
        for (const char* atlas : {"hash", "aseprite", "godot", "godot3", "libgdx"}) {
            const std::vector<std::string> sheet = {cli,         "-q", "--sheet", "-t", "--atlas",       atlas,
                                                    "--extrude", "1",  "--pot",   "-o", sheets.string(), input};
            const double seconds = BestRunSeconds(sheet, sheets, 5);
            std::printf("%-12s %-10s %10.1f %10.1f %7.2f %14.1f\n", name, atlas, seconds * 1e3, plain * 1e3,
                        seconds / plain, PeakMiB(sheet, work));
        }
    }
}

// Frames of sizes from 4 to 64 a side, as a seed picks them, each its own sprite.
std::string MixedSizesInput(const fs::path& work, unsigned count, TSheetSizes& sizes)
{
    TBamDescription description;
    for (int i = 1; i < 256; ++i)
        description.Palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                                  static_cast<std::uint8_t>(i * 7), 0};
    std::uint32_t seed = 7;
    for (unsigned n = 0; n < count; ++n) {
        seed = seed * 1103515245u + 12345u;
        const auto width = static_cast<std::uint16_t>(4 + (seed >> 16) % 61);
        const auto height = static_cast<std::uint16_t>(4 + (seed >> 8) % 61);
        description.Frames.push_back(SpriteFrame(width, height, n));
        sizes.emplace_back(width, height);
    }
    const std::vector<std::uint8_t> bytes = MakeBamFile(description);
    std::string path = (work / ("mixed-" + std::to_string(count) + ".bam")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The packed sheet's layout: rows in frame order, as sheets were laid out
// before, against the tightest of the layouts tried; their occupancy (the
// frames' pixels over the sheet's) and own time, and the whole run. The run
// with rows is the run with the tightest, less the one layout's time, plus
// the other's.
void MeasurePacking(const std::string& cli, const fs::path& work)
{
    std::printf("\nPacked sheets of frames of mixed sizes (4 to 64 a side): rows in frame order against the "
                "tightest layout.\n");
    std::printf("%-8s %9s %9s %10s %10s %10s %10s %10s %7s\n", "frames", "rows %", "tight %", "rows ms", "tight ms",
                "sheet ms", "rows' ms", "png ms", "ratio");
    const fs::path sheets = work / "mixed-sheets", png = work / "mixed-png";
    for (const unsigned count : {1000u, 10000u}) {
        TSheetSizes sizes;
        const std::string input = MixedSizesInput(work, count, sizes);
        std::uint64_t pixels = 0;
        for (const auto& [w, h] : sizes) pixels += std::uint64_t{w} * h;
        const auto occupancy = [&](const TSheetPlan& layout) {
            return 100.0 * static_cast<double>(pixels) / (static_cast<double>(layout.Width) * layout.Height);
        };
        TSheetPlan rows, tight;
        const double rowsSeconds =
            BestSeconds(work / "none", 5, [&] { rows = PlanSheet(sizes, 1, 0, false, TPacking::InOrderShelves); });
        const double tightSeconds = BestSeconds(work / "none", 5, [&] { tight = PlanSheet(sizes, 1); });
        const double sheet = BestRunSeconds({cli, "-q", "--sheet", "-t", "-o", sheets.string(), input}, sheets, 3);
        const double frames = BestRunSeconds({cli, "-q", "-f", "png", "-t", "-o", png.string(), input}, png, 3);
        const double withRows = sheet - tightSeconds + rowsSeconds;
        std::printf("%-8u %9.1f %9.1f %10.1f %10.1f %10.1f %10.1f %10.1f %7.2f\n", count, occupancy(rows),
                    occupancy(tight), rowsSeconds * 1e3, tightSeconds * 1e3, sheet * 1e3, withRows * 1e3, frames * 1e3,
                    sheet / withRows);
    }
    fs::remove_all(sheets);
    fs::remove_all(png);
}

// The atlases of many small frames, each as it is written: every format
// should cost about the same, in time and memory linear in the frames.
void MeasureManyFrameAtlases(const std::string& cli, const fs::path& work)
{
    std::printf("\nAtlases of many frames of 3 x 3: --sheet --atlas A, time and peak memory by the frame count.\n");
    std::printf("%-8s %-10s %10s %14s\n", "frames", "atlas", "ms", "peak RSS MiB");
    const fs::path sheets = work / "many-sheets";
    const auto measure = [&](unsigned count, const char* atlas) {
        const std::string input = AlternatingInput(work, "many-" + std::to_string(count) + ".bam", count,
                                                   Stripes(3, 3, 1, 2, 1), Stripes(3, 3, 2, 1, 2));
        const std::vector<std::string> sheet = {cli, "-q", "--sheet", "--atlas", atlas, "-o", sheets.string(), input};
        std::printf("%-8u %-10s %10.0f %14.1f\n", count, atlas, BestRunSeconds(sheet, sheets, 3) * 1e3,
                    PeakMiB(sheet, work));
    };
    for (const unsigned count : {8192u, 16384u, 32768u}) measure(count, "hash");  // the growth, shown by one
    for (const char* atlas : {"hash", "aseprite", "godot", "godot3", "libgdx"}) measure(65535, atlas);
}

// Sheets within 64 a side of frames of 30 x 30, four a sheet, each frame its
// own: the time and the memory by the count of sheets, which should grow
// with the frames' table alone.
void MeasureManySheets(const std::string& cli, const fs::path& work)
{
    std::printf("\nMany sheets: --sheet --max-size 64 on distinct frames of 30 x 30, four a sheet.\n");
    std::printf("%-8s %-8s %10s %14s\n", "sheets", "frames", "ms", "peak RSS MiB");
    const fs::path sheets = work / "many-sheets";
    for (const unsigned count : {500u, 2000u, 8000u}) {
        const std::string input = MakeInput(work, {"sheets", 4 * count, 30, 30});
        const std::vector<std::string> command = {cli,  "-q", "--sheet",       "--max-size",
                                                  "64", "-o", sheets.string(), input};
        std::printf("%-8u %-8u %10.0f %14.1f\n", count, 4 * count, BestRunSeconds(command, sheets, 3) * 1e3,
                    PeakMiB(command, work));
    }
}

// A collection: one folder of 200 small files, extracted one at a time and two at a time.
void MeasureCollection(const std::string& cli, const fs::path& work)
{
    const fs::path folder = work / "collection";
    fs::create_directories(folder);
    const std::string one = MakeInput(folder, {"sprite", 10, 64, 64});
    for (int i = 2; i <= 200; ++i) fs::copy_file(one, folder / ("sprite-" + std::to_string(i) + ".bam"));
    std::printf("\ntirvane-cli on a collection: 200 files of 10 frames of 64 x 64 in one folder.\n");
    std::printf("%-12s %10s %10s %14s\n", "jobs", "wall ms", "speed-up", "peak RSS MiB");
    double single = 0;
    for (const char* jobs : {"1", "2"}) {
        const std::vector<std::string> command = {
            cli, "-q", "-j", jobs, "-o", (work / "cli").string(), folder.string()};
        const double seconds = BestRunSeconds(command, work / "cli", 7);
        if (single == 0) single = seconds;
        fs::remove_all(work / "cli");
        std::printf("%-12s %10.2f %10.2f %14.1f\n", jobs, seconds * 1e3, single / seconds, PeakMiB(command, work));
    }
}

}

int main(int argc, char** argv)
{
    const std::string cli = argc > 1 ? argv[1] : "";
    const fs::path work = fs::temp_directory_path() / ("tirvane-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);

    const TCase cases[] = {
        {"typical", 100, 96, 96},
        {"typical-x10", 1000, 96, 96},
        {"large", 100, 400, 400},
        {"huge", 1, 4000, 4000},
    };
    std::printf("Extraction against the floor: the same output bytes written as the same number of files;\n"
                "renamed: each under a temporary name first, as the extraction does; + memory: also from memory\n"
                "newly had from the system, as the extraction's frame buffer is.\n");
    std::printf("%-12s %7s %10s %10s %9s %6s %10s %6s %10s %6s %8s\n", "file", "frames", "output MB", "extract s",
                "floor s", "ratio", "renamed s", "ratio", "+memory s", "ratio", "MB/s");
    for (const TCase& c : cases) {
        const std::string input = MakeInput(work, c);
        const std::uint64_t outputBytes = BitmapBytes(c) * c.frames;
        const int runs = outputBytes > 100'000'000 ? 3 : 7;
        TRunOptions options;  // as the window program runs it
        options.SpareProcessor = std::thread::hardware_concurrency() > 1;
        const double extract =
            BestSeconds(work / "out", runs, [&] { ExtractBam(input, (work / "out").string(), TInputFile{}, options); });
        const std::vector<char> bitmap(BitmapBytes(c), 'x');
        double floors[3];
        for (const TFloor floor : {TFloor::Bare, TFloor::Renamed, TFloor::RenamedFromFreshMemory}) {
            floors[static_cast<int>(floor)] =
                BestSeconds(work / "floor", runs, [&] { WriteFloor(work / "floor", c, bitmap, floor); });
        }
        std::printf("%-12s %7u %10.1f %10.4f", c.name, c.frames, MiB(outputBytes), extract);
        for (const double floor : floors) std::printf(" %9.4f %6.2f", floor, extract / floor);
        std::printf(" %8.0f\n", MiB(outputBytes) / extract);
    }

    std::printf("\nDecoding alone (reading the file and filling the pixel buffer) against copying the same bytes.\n");
    std::printf("%-12s %14s %14s %12s\n", "file", "Mpixels/s", "copy Mpixels/s", "ratio");
    std::vector<std::string> webCases;  // NAME=FILE=NATIVE-MPIXELS-PER-S
    for (const TCase& c : cases) {
        const std::string input = (work / (std::string(c.name) + ".bam")).string();
        const double decode = DecodeSeconds(input);
        const double copy = CopySeconds(std::size_t{3} * c.width * c.height, c.frames, 5);
        const double pixels = double(c.width) * c.height * c.frames;
        std::printf("%-12s %14.0f %14.0f %12.2f\n", c.name, pixels / decode / 1e6, pixels / copy / 1e6, decode / copy);
        webCases.push_back(std::string(c.name) + "=" + input + "=" + std::to_string(pixels / decode / 1e6));
    }
    if (argc > 3) {
        std::printf("\nThe web module in Node: decoding alone against the native decoding above; extracting every\n"
                    "frame to bitmaps in memory.\n");
        std::fflush(stdout);
        std::vector<std::string> command = {"node", argv[3], argv[2]};
        command.insert(command.end(), webCases.begin(), webCases.end());
        RunShown(command);
    }

    if (!cli.empty()) {
        std::printf("\ntirvane-cli as a process: wall time and peak resident memory.\n");
        const std::string empty = MakeInput(work, {"empty", 0, 0, 0});
        // One frame claiming 20000 x 20000 pixels, with 100 bytes of data.
        const std::vector<std::uint8_t> claim =
            WriteBamFile({}, {{20000, 20000, std::vector<std::uint8_t>(100, 0x07)}});
        const std::string claimPath = (work / "claim.bam").string();
        std::ofstream(claimPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(claim.data()), static_cast<std::streamsize>(claim.size()));
        const struct {
            const char* what;
            std::string input;
        } runs[] = {
            {"no frames (start-up)", empty},
            {"typical", (work / "typical.bam").string()},
            {"large", (work / "large.bam").string()},
            {"huge", (work / "huge.bam").string()},
            {"100 B of data for 20000x20000", claimPath},
        };
        std::printf("%-28s %10s %14s\n", "file", "wall ms", "peak RSS MiB");
        double bare = 1e30;
        for (int i = 0; i < 5; ++i) bare = std::min(bare, RunSeconds({"/bin/true"}));
        std::printf("%-28s %10.2f %14s\n", "(/bin/true: any process)", bare * 1e3, "");
        for (const auto& run : runs) {
            const std::vector<std::string> command = {cli, "-o", (work / "cli").string(), run.input};
            const double best = BestRunSeconds(command, work / "cli", 5);
            std::printf("%-28s %10.2f %14.1f\n", run.what, best * 1e3, PeakMiB(command, work));
        }
        MeasureAgainstCopy(cli, work);
        MeasurePng(cli, work);
        MeasureSheet(cli, work);
        MeasureEngineSheets(cli, work);
        MeasurePacking(cli, work);
        MeasureManyFrameAtlases(cli, work);
        MeasureManySheets(cli, work);
        MeasureAnimationCosts(cli, work);
        MeasureAnimations(cli, work);
        MeasureEditables(cli, work);
        MeasureThumbnails(cli, work);
        MeasureScale(cli, work);
        MeasureCollection(cli, work);
    }
    if (std::getenv("TIRVANE_BENCH_KEEP") == nullptr) fs::remove_all(work);
    return 0;
}
