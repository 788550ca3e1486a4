// Where a run's finished pictures go, each by its name relative to the
// sink's place ('/' between names): files on disk for the window and
// tirvane-cli, memory for the web module.
#pragma once

#include "formats/ByteOutput.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct TPicture {
    std::string Name;
    std::span<const std::uint8_t> Bytes;
};

// Writes a picture's bytes as they are made; false when it stopped early.
using TMakePicture = std::function<bool(TByteOutput& out)>;

class TPictureSink {
public:
    virtual ~TPictureSink() = default;
    // All of them or, on a failure, none.
    virtual void Put(std::initializer_list<TPicture> pictures) = 0;
    // One picture written as it is made: its size once it is whole, or
    // nothing when `make` stopped early. A failure or a stop leaves no part
    // of it.
    virtual std::optional<std::uint64_t> Stream(const std::string& name, const TMakePicture& make) = 0;
};

// Files in a directory. Each is written under a name of its own and renamed
// once complete, so a failed write never replaces an earlier file, and runs
// into one directory never meet in a file.
class TFileSink : public TPictureSink {
public:
    // The directory is made at once, even for a run whose input then fails.
    explicit TFileSink(std::string directory);
    void Put(std::initializer_list<TPicture> pictures) override;
    std::optional<std::uint64_t> Stream(const std::string& name, const TMakePicture& make) override;

private:
    std::string PathOfPicture(const std::string& name) const;
    std::string directory_;
};

// The pictures kept in order, with copies of their bytes, each named as in
// the folder given ('/' between names), as a ZIP holds it.
class TMemorySink : public TPictureSink {
public:
    explicit TMemorySink(std::string folder = "") : folder_(std::move(folder)) {}
    void Put(std::initializer_list<TPicture> pictures) override;
    std::optional<std::uint64_t> Stream(const std::string& name, const TMakePicture& make) override;
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Pictures() const { return pictures_; }

private:
    std::string NameInFolder(const std::string& name) const;
    std::string folder_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures_;
};
