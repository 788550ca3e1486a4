#include "Failures.h"

#include <new>
#include <utility>

namespace {

// The failures that are no file operation's, keyed beside the system's codes.
constexpr int RangeFailure = -1;
constexpr int OutOfMemoryFailure = -2;
constexpr int NoDirectoryFailure = -3;

struct TFailureRow {
    int Code;
    const char* Message;  // German, as the window shows it; null: "E/A-Fehler <code>"
    const char* Meaning;  // in English, for readers who read no German
};

// Every failure the program names: its German message and what it means in
// English, side by side. A code that is not here shows as "E/A-Fehler
// <code>" and means that the file could not be read whole.
// clang-format off
constexpr TFailureRow FailureTable[] = {
    {IoCode::FileNotFound,     "Datei nicht gefunden",                   "The file was not found."},
    {IoCode::PathNotFound,     "Ungültiger Dateiname",                   "The file's name or folder is not valid."},
    {IoCode::TooManyOpenFiles, "Zu viele geöffnete Dateien",             "Too many files are open at once: try again with fewer."},
    {IoCode::AccessDenied,     "Dateizugriff verweigert",                "The file could not be opened: access was denied."},
    {IoCode::ReadBeyondEnd,    "Versuch hinter dem Dateiende zu lesen",  "The file ends before its frames do: it is cut short, or it is not an animation file."},
    {IoCode::DiskFull,         "Zu wenig Speicherplatz",                 "There is no room left to write the pictures."},
    {IoCode::NegativeSeek,     nullptr,                                  "The file points to a place beyond 2 GB: it is damaged, or it is not an animation file."},
    {RangeFailure,             "Fehler bei Bereichsprüfung",             "A frame is too large: its pixels would take more than 2 GB."},
    {OutOfMemoryFailure,       "Zu wenig Arbeitsspeicher",               "The file needs more memory than the computer or the browser gives it."},
    {NoDirectoryFailure,       "Das Verzeichnis kann nicht erstellt werden", "No folder was named to write the pictures into."},
};
// clang-format on
constexpr const char* UnlistedMeaning = "The file could not be read whole.";

const TFailureRow* RowOf(int code)
{
    for (const TFailureRow& row : FailureTable)
        if (row.Code == code) return &row;
    return nullptr;
}

std::string MessageOfCode(int code)
{
    const TFailureRow* row = RowOf(code);
    return row != nullptr && row->Message != nullptr ? row->Message : "E/A-Fehler " + std::to_string(code);
}

std::string MeaningOfCode(int code)
{
    const TFailureRow* row = RowOf(code);
    return row != nullptr ? row->Meaning : UnlistedMeaning;
}

}

Exception::Exception(std::string message, std::string meaning)
    : message_(std::move(message)), meaning_(std::move(meaning))
{
}

EInOutError::EInOutError(int code) : Exception(MessageOfCode(code), MeaningOfCode(code)), code_(code) {}

ERangeError::ERangeError(std::string meaning)
    : Exception(MessageOfCode(RangeFailure), meaning.empty() ? MeaningOfCode(RangeFailure) : std::move(meaning))
{
}

EOutOfMemory::EOutOfMemory() : Exception(MessageOfCode(OutOfMemoryFailure), MeaningOfCode(OutOfMemoryFailure)) {}

ENoDirectory::ENoDirectory() : Exception(MessageOfCode(NoDirectoryFailure), MeaningOfCode(NoDirectoryFailure)) {}

std::string ShownMessage(const std::string& message)
{
    // Compared as unsigned bytes, every byte of a UTF-8 encoded accented
    // letter sorts after '.', just as the letter itself does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string MessageOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return ShownMessage(EOutOfMemory().Message());
    return ShownMessage(failure.what());
}

std::string MeaningOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return EOutOfMemory().Meaning();
    const auto* own = dynamic_cast<const Exception*>(&failure);
    return own != nullptr ? own->Meaning() : UnlistedMeaning;
}
