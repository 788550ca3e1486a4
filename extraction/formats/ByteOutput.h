// Where a picture's bytes go as they are made: a file under its temporary
// name, or growing memory. Writers gather them in pieces, so that neither
// the picture nor the canvas it shows is ever whole in memory.
#pragma once

#include "Failures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TByteOutput {
public:
    virtual ~TByteOutput() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Over bytes written before, at a position from its start: a header's
    // field that only the end tells. A file and memory take it; no other
    // output is given to a writer that needs it.
    virtual void Overwrite(std::uint64_t /*position*/, std::span<const std::uint8_t> /*bytes*/)
    {
        throw EProgramFault("an output that cannot be written over was asked to be");
    }
};

// Bytes appended to a string, as text.
class TStringOutput : public TByteOutput {
public:
    explicit TStringOutput(std::string& text) : text_(text) {}
    void Write(std::span<const std::uint8_t> bytes) override { text_.append(bytes.begin(), bytes.end()); }

private:
    std::string& text_;
};

// Bytes appended to a vector.
class TVectorOutput : public TByteOutput {
public:
    explicit TVectorOutput(std::vector<std::uint8_t>& bytes) : bytes_(bytes), start_(bytes.size()) {}
    void Write(std::span<const std::uint8_t> bytes) override
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void Overwrite(std::uint64_t position, std::span<const std::uint8_t> bytes) override
    {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_ + position));
    }

private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t start_;
};

// Bytes appended freely and handed on in pieces of about Piece bytes: few
// writes, and little memory.
class TBufferedOutput {
public:
    static constexpr std::size_t Piece = 64 * 1024;

    explicit TBufferedOutput(TByteOutput& out) : out_(out) { bytes_.reserve(Piece); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    // Text, as its bytes, handed on once a piece is gathered.
    void Append(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        Spill();
    }
    // Hands them on once a piece is gathered.
    void Spill()
    {
        if (bytes_.size() >= Piece) Flush();
    }
    void Flush()
    {
        out_.Write(bytes_);
        written_ += bytes_.size();
        bytes_.clear();
    }
    // Bytes handed on at once after those gathered, without a copy.
    void Pass(std::span<const std::uint8_t> bytes)
    {
        Flush();
        out_.Write(bytes);
        written_ += bytes.size();
    }
    // The bytes handed on so far.
    std::uint64_t Written() const { return written_; }

private:
    TByteOutput& out_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t written_ = 0;
};
