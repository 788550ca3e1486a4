// JSON written as it is made, into a byte output: what grows with the frames
// (an atlas, a listing) never stands whole in memory as a document, and
// copying one cannot fail halfway. Laid out as nlohmann's dump lays it out,
// indented by two or compact, so that readers see the same text as before.
#pragma once

#include "ByteOutput.h"

#include <cstdint>
#include <string_view>
#include <vector>

class TJsonWriter {
public:
    enum class TStyle { Indented, Compact };

    TJsonWriter(TByteOutput& out, TStyle style);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next value's name, within an object.
    TJsonWriter& Key(std::string_view key);
    void String(std::string_view text);  // UTF-8; a byte that is not, as U+FFFD
    void Number(std::uint64_t value);
    void Bool(bool value);
    void Null();

    // Hands on what is gathered; an indented text ends its last line.
    void Finish();

private:
    void BeforeValue();
    void NewLine(std::size_t depth);

    TBufferedOutput out_;
    TStyle style_;
    std::vector<std::size_t> members_;  // the values so far of each open object or array
    bool afterKey_ = false;
};
