// Where a run's finished pictures go, each by its name relative to the
// sink's place ('/' between names): files on disk for the window and
// tirvane-cli, memory for the web module.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Creates every missing directory on the path, the outermost first. One that
// cannot be made is not reported here: creating the first file in it fails.
void EnsureOutputDirectory(const std::string& path);

struct TPicture {
    std::string Name;
    std::span<const std::uint8_t> Bytes;
};

class TPictureSink {
public:
    virtual ~TPictureSink() = default;
    // All of them or, on a failure, none.
    virtual void Put(std::initializer_list<TPicture> pictures) = 0;
};

// Files in a directory. Each is written under a name of its own and renamed
// once complete, so a failed write never replaces an earlier file, and runs
// into one directory never meet in a file.
class TFileSink : public TPictureSink {
public:
    // The directory is made at once, even for a run whose input then fails.
    explicit TFileSink(std::string directory);
    void Put(std::initializer_list<TPicture> pictures) override;

private:
    std::string directory_;
};

// The pictures kept in order, with copies of their bytes, each named as in
// the folder given ('/' between names), as a ZIP holds it.
class TMemorySink : public TPictureSink {
public:
    explicit TMemorySink(std::string folder = "") : folder_(std::move(folder)) {}
    void Put(std::initializer_list<TPicture> pictures) override;
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Pictures() const { return pictures_; }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures_;
};
