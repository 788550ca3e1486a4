// Where a run's finished pictures go, each by its name relative to the
// sink's place ('/' between names): files on disk for the window and
// tirvane-cli, memory for the web module.
#pragma once

#include "formats/ByteOutput.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Writes a picture's bytes as they are made; false when it stopped early.
using TMakePicture = std::function<bool(TByteOutput& out)>;

// Its bytes, or the bytes it writes as they are made.
struct TPicture {
    TPicture(std::string name, std::span<const std::uint8_t> bytes) : Name(std::move(name)), Bytes(bytes) {}
    TPicture(std::string name, TMakePicture write) : Name(std::move(name)), Write(std::move(write)) {}

    std::string Name;
    std::span<const std::uint8_t> Bytes;
    TMakePicture Write;  // when given, instead of Bytes
};

class TPictureSink {
public:
    virtual ~TPictureSink() = default;
    // All of them or, on a failure, none, each written as it is made (a
    // picture that writes itself written straight into its place, under a
    // temporary name). Returns their size in bytes; nothing, and none of
    // them, when one stopped early. A failure or a stop leaves no part of any.
    virtual std::optional<std::uint64_t> Put(const std::vector<TPicture>& pictures) = 0;
    // A folder whose pictures are to come, there at once even when none comes.
    virtual void MakeFolder(const std::string& /*folder*/) {}
};

// Files in a directory. Each is written under a name of its own and renamed
// once complete, so a failed write never replaces an earlier file, and runs
// into one directory never meet in a file.
class TFileSink : public TPictureSink {
public:
    // The directory is made at once, even for a run whose input then fails.
    explicit TFileSink(std::string directory);
    std::optional<std::uint64_t> Put(const std::vector<TPicture>& pictures) override;
    void MakeFolder(const std::string& folder) override;

private:
    std::string PathOfPicture(const std::string& name);
    std::string directory_;
    std::string folderMade_;  // the last one, which the next picture most likely lies in
};

// The pictures kept in order, with copies of their bytes, each by its name
// ('/' between names), as a ZIP holds it.
class TMemorySink : public TPictureSink {
public:
    std::optional<std::uint64_t> Put(const std::vector<TPicture>& pictures) override;
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& Pictures() const { return pictures_; }

private:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures_;
};
