/*
 * Gives tests scratch directories, whole-file reads and writes, and animation files built in
 * memory. A TTemporaryDirectory must outlive the use of paths below it, since its destructor
 * deletes the tree. RawBamFile fills its palette from TestPaletteEntry and returns bytes, which
 * WriteBytes can put on disk.
 */
#include "TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TTemporaryDirectory::TTemporaryDirectory()
{
    std::random_device random;
    // A name already taken makes create_directory return false, so another is drawn; other errors
    // throw and end the loop.
    for (;;) {
        const auto candidate = std::filesystem::temp_directory_path() / ("tirvane-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
}

TTemporaryDirectory::~TTemporaryDirectory()
{
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const TBytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

TBytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return TBytes(std::istreambuf_iterator<char>(file), {});
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

void MakeDirectory(const std::string& path) { std::filesystem::create_directory(path); }

std::vector<std::string> FileNamesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified. Names sort as text, so 10.bmp comes before 2.bmp.
    std::sort(names.begin(), names.end());
    return names;
}

TBytes TestPaletteEntry(std::uint8_t index)
{
    // The third byte wraps at 256: index 100 gives 301, stored as 45.
    return {index, static_cast<std::uint8_t>(255 - index), static_cast<std::uint8_t>(3 * index + 1), 0xEE};
}

TBytes BlackRuns(std::size_t runs)
{
    // Each run is the pair 00 FF: 157 runs take 314 bytes and cover 40,192 pixels, enough for 200
    // x 200.
    TBytes data(2 * runs, 0xFF);
    for (std::size_t i = 0; i < data.size(); i += 2) data[i] = 0x00;
    return data;
}

TBytes RawBamFile(const std::vector<TRawFrame>& frames)
{
    std::array<std::array<std::uint8_t, 4>, 256> palette;
    for (int i = 0; i < 256; ++i) {
        const TBytes entry = TestPaletteEntry(static_cast<std::uint8_t>(i));
        std::copy(entry.begin(), entry.end(), palette[i].begin());
    }
    return WriteBamFile(palette, frames);
}
