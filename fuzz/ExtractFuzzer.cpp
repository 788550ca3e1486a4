// libFuzzer target: the whole extraction on the fuzzer's bytes, written as a
// file, into a directory of its own. Whatever the bytes, the run either
// writes one bitmap per frame, each of the size its frame entry gives, or
// fails with one of the program's own failures; no other exception leaves
// it, and no temporary file stays behind. A run to see-through PNG files
// ends the same way, with one PNG file per frame. The GIF of the bytes is
// whole or one of the program's failures, and made only when every frame
// decodes; so is a sheet for an engine, with its atlas; both are scaled at times.
#include "ExtractionRun.h"
#include "Failures.h"
#include "PictureSink.h"
#include "formats/LittleEndian.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// The bitmap's size as the frame entry describes it, read from the bytes
// directly rather than through the code under test.
std::uintmax_t ExpectedBitmapSize(const std::uint8_t* data, unsigned frameNumber)
{
    const std::uint32_t entry = LittleEndian32(data + 12) + 12u * (frameNumber - 1u);
    const std::uint64_t width = LittleEndian16(data + entry), height = LittleEndian16(data + entry + 2);
    return 54 + height * ((3 * width + 3) & ~std::uint64_t{3});
}

// Made on first use, removed when the fuzzer exits.
const fs::path& WorkDirectory()
{
    static const struct TWorkDirectory {
        fs::path path = fs::temp_directory_path() / ("tirvane-fuzz-" + std::to_string(::getpid()));
        ~TWorkDirectory()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } directory;
    return directory.path;
}

// The PNG run's outcome as a number: the pictures written, or minus the code.
long PngOutcome(const fs::path& input, const fs::path& output)
{
    fs::remove_all(output);
    try {
        TRequest request;
        request.Format = "png";
        request.Transparent = true;
        TRunOptions options;
        options.Product = CheckedProduct(request);
        options.SpareProcessor = true;  // both ways of decoding
        const auto frames =
            static_cast<long>(ExtractBam(input.string(), output.string(), TInputFile{}, options).Pictures);
        long files = 0;
        for (const auto& file : fs::directory_iterator(output)) {
            char signature[8] = {};
            std::ifstream(file.path(), std::ios::binary).read(signature, sizeof signature);
            Require(std::string(signature, 8) == "\x89PNG\r\n\x1a\n", "a PNG file per frame");
            ++files;
        }
        Require(files == frames, "one PNG file per frame");
        return frames;
    } catch (const EInOutError& failure) {
        return -failure.ErrorCode();
    } catch (const ERangeError&) {
        return -1000;
    } catch (const EOutOfMemory&) {
        return -1001;
    }
}

// The canvas of the frames whose entries lie in the bytes, in pixels; 0
// when one lies beyond them.
std::uint64_t CanvasPixels(const std::uint8_t* data, std::size_t size)
{
    if (size < 24) return 0;
    std::uint64_t width = 1, height = 1;
    for (unsigned n = 1; n <= LittleEndian16(data + 8); ++n) {
        const std::uint64_t entry = LittleEndian32(data + 12) + 12ull * (n - 1);
        if (entry + 4 > size) return 0;
        width = std::max<std::uint64_t>(width, LittleEndian16(data + entry));
        height = std::max<std::uint64_t>(height, LittleEndian16(data + entry + 2));
    }
    return width * height;
}

// The product asked for, made from the bytes in memory into `sink` as
// PICTURE; raises what the run raises.
void MakeInMemory(const std::uint8_t* data, std::size_t size, const TRequest& request, TMemorySink& sink)
{
    TRunOptions options;
    options.Product = CheckedProduct(request);
    TInputFile entry;
    entry.picture = "PICTURE";
    TCheckedFile input = TCheckedFile::OverBytes({data, size});
    ExtractBam(input, entry, sink, options);
}

// The GIF or the Aseprite file from the bytes in memory, chosen and scaled
// by their length: true when it was made, and then whole.
bool AnimationMade(const std::uint8_t* data, std::size_t size)
{
    TRequest request;
    request.Format = size % 2 == 0 ? "gif" : "aseprite";
    request.Transparent = true;
    request.Scale = static_cast<double>(1 + size % 3);
    TMemorySink sink;
    try {
        MakeInMemory(data, size, request, sink);
    } catch (const EInOutError& failure) {
        Require(failure.ErrorCode() == IoCode::ReadBeyondEnd || failure.ErrorCode() == IoCode::NegativeSeek,
                "an animation's failure the input explains");
        return false;
    } catch (const ERangeError&) {
        return false;
    } catch (const EOutOfMemory&) {
        return false;
    } catch (const EProgramFault&) {
        Require(false, "no fault of the program's own");
        return false;
    } catch (const Exception&) {
        return false;  // scaled beyond the format's sides
    }
    const std::vector<std::uint8_t>& made = sink.Pictures().front().second;
    if (request.Format == "gif")
        Require(made.size() > 6 + 7 + 768 && std::string(made.begin(), made.begin() + 6) == "GIF89a" &&
                    made.back() == 0x3B,
                "a whole GIF");
    else
        Require(made.size() > 128 && LittleEndian32(made.data()) == made.size() &&
                    LittleEndian16(made.data() + 4) == 0xA5E0,
                "a whole Aseprite file, its size in its header");
    return true;
}

// A sheet for an engine, its atlas, ring, sides and scale chosen by the
// bytes' length: the picture and its atlas, made only when every frame
// decodes, or one of the program's failures.
void CheckSheet(const std::uint8_t* data, std::size_t size, long png)
{
    TRequest request;
    request.Sheet = true;
    request.Transparent = true;
    request.Atlas = Atlases[size % std::size(Atlases)].Name;
    request.Extrude = static_cast<double>(size % 3);
    request.PowerOfTwo = size % 2 == 0;
    request.Scale = size % 5 == 4 ? 2 : 1;
    TMemorySink sink;
    try {
        MakeInMemory(data, size, request, sink);
        Require(sink.Pictures().size() == 2, "a sheet and its atlas");
        Require(png >= 0, "a sheet made only when every frame decodes");
    } catch (const EProgramFault&) {
        Require(false, "no fault of the program's own");
    } catch (const Exception&) {
        Require(sink.Pictures().empty(), "no sheet without its atlas");
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path input = WorkDirectory() / "input.bam";
    const fs::path output = WorkDirectory() / "out";
    fs::remove_all(output);
    fs::create_directories(WorkDirectory());
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const long png = PngOutcome(input, WorkDirectory() / "png");
    // Canvases of a million pixels at most keep the fuzzer quick and within its memory.
    const std::uint64_t canvas = CanvasPixels(data, size);
    if (canvas > 0 && canvas <= 1'000'000 && AnimationMade(data, size))
        Require(png >= 0, "an animation made only when every frame decodes");
    if (canvas > 0 && canvas * LittleEndian16(data + 8) <= 4'000'000) CheckSheet(data, size, png);
    try {
        const std::size_t frames = ExtractBam(input.string(), output.string(), TInputFile{}, TRunOptions{}).Pictures;
        Require(png == static_cast<long>(frames), "the PNG run writes as many pictures");
        std::size_t files = 0;
        for (const auto& file : fs::directory_iterator(output)) {
            ++files;
            const unsigned number = static_cast<unsigned>(std::stoul(file.path().stem().string()));
            Require(number >= 1 && number <= frames, "a bitmap of each frame, and only those");
            Require(file.file_size() == ExpectedBitmapSize(data, number), "a bitmap of the size its entry gives");
        }
        Require(files == frames, "one bitmap per frame");
    } catch (const EInOutError& failure) {
        // Reads past the end, and positions of 2 GiB or more; nothing else about the output can fail here.
        const int code = failure.ErrorCode();
        Require(code == IoCode::ReadBeyondEnd || code == IoCode::NegativeSeek, "a failure the input explains");
        Require(png == -code, "the PNG run fails alike");
        for (const auto& file : fs::directory_iterator(output))
            Require(file.path().extension() == ".bmp", "no temporary file stays");
    } catch (const ERangeError&) {
        Require(png == -1000, "the PNG run fails alike");
    } catch (const EOutOfMemory&) {
        // The PNG run holds each frame's indices besides its pixels.
        Require(png == -1001, "the PNG run, which needs more memory, runs out of it too");
    }
    return 0;
}
