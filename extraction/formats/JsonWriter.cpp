/*
 * Writes JSON piece by piece into a buffered output, keeping only a stack with one count for each
 * open object or array. Keys and values alike pass through BeforeValue, which places the commas
 * and line breaks, and a key sets a flag so that its value follows on the same line. Begin and End
 * calls must pair, since an End reads the top of the stack unchecked, and Finish comes last to
 * flush the output.
 */
#include "JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

bool IsAscii(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
    // cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Quoted and escaped as nlohmann escapes it. Text beyond ASCII goes through
// nlohmann itself, whose handling of bytes that are not UTF-8 readers of
// earlier files have seen; a string alone costs it no document.
void AppendQuoted(std::vector<std::uint8_t>& out, std::string_view text)
{
    if (!IsAscii(text)) {
        // The dumped string already has its quotes, hence the return before the loop.
        const std::string quoted =
            nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out.insert(out.end(), quoted.begin(), quoted.end());
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        const char* escaped = nullptr;
        // clang-format off
        switch (c) {
        case '"':  escaped = "\\\""; break;
        case '\\': escaped = "\\\\"; break;
        case '\b': escaped = "\\b"; break;
        case '\f': escaped = "\\f"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '\t': escaped = "\\t"; break;
        default: break;
        }
        // clang-format on
        char control[8];
        if (escaped == nullptr && static_cast<unsigned char>(c) < 0x20) {
            std::snprintf(control, sizeof control, "\\u%04x", static_cast<unsigned>(c));
            escaped = control;
        }
        if (escaped == nullptr)
            out.push_back(static_cast<std::uint8_t>(c));
        else
            out.insert(out.end(), escaped, escaped + std::char_traits<char>::length(escaped));
    }
    out.push_back('"');
}

}

TJsonWriter::TJsonWriter(TByteOutput& out, TStyle style) : out_(out), style_(style) {}

void TJsonWriter::NewLine(std::size_t depth)
{
    if (style_ == TStyle::Compact) return;
    out_.Bytes().push_back('\n');
    out_.Bytes().insert(out_.Bytes().end(), 2 * depth, ' ');
}

// Each value of an object or array after a comma, on a line of its own when indented.
void TJsonWriter::BeforeValue()
{
    // The key before this value already wrote the comma and line break and was counted as the
    // member.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A value at the top level has neither comma nor line break before it.
    if (members_.empty()) return;
    // The count is tested before it grows: three values see 0, 1 and 2, so two commas are written.
    if (members_.back()++ > 0) out_.Append(",");
    NewLine(members_.size());
}

void TJsonWriter::BeginObject()
{
    // Called before the push, so that the object counts as a value of its parent and not of
    // itself.
    BeforeValue();
    out_.Append("{");
    members_.push_back(0);
}

void TJsonWriter::BeginArray()
{
    BeforeValue();
    out_.Append("[");
    members_.push_back(0);
}

void TJsonWriter::EndObject()
{
    // Read before the pop discards it. An empty object stays {} on one line; otherwise the closing
    // brace stands at the parent's depth, as the pop comes before NewLine.
    const bool empty = members_.back() == 0;
    members_.pop_back();
    if (!empty) NewLine(members_.size());
    out_.Append("}");
}

void TJsonWriter::EndArray()
{
    const bool empty = members_.back() == 0;
    members_.pop_back();
    if (!empty) NewLine(members_.size());
    out_.Append("]");
}

TJsonWriter& TJsonWriter::Key(std::string_view key)
{
    BeforeValue();
    AppendQuoted(out_.Bytes(), key);
    out_.Append(style_ == TStyle::Compact ? ":" : ": ");
    afterKey_ = true;
    return *this;
}

void TJsonWriter::String(std::string_view text)
{
    BeforeValue();
    AppendQuoted(out_.Bytes(), text);
    out_.Spill();
}

void TJsonWriter::Number(std::uint64_t value)
{
    BeforeValue();
    out_.Append(std::to_string(value));
}

void TJsonWriter::Bool(bool value)
{
    BeforeValue();
    out_.Append(value ? "true" : "false");
}

void TJsonWriter::Null()
{
    BeforeValue();
    out_.Append("null");
}

void TJsonWriter::Finish()
{
    if (style_ == TStyle::Indented) out_.Append("\n");
    out_.Flush();
}
