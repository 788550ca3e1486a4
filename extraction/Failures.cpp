#include "Failures.h"

#include <utility>

Exception::Exception(std::string message, std::string meaning)
    : message_(std::move(message)), meaning_(std::move(meaning))
{
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code), InOutErrorMeaning(code)), code_(code) {}

ERangeError::ERangeError(std::string meaning)
    : Exception("Fehler bei Bereichsprüfung",
                meaning.empty() ? "A frame is too large: its pixels would take more than 2 GB." : std::move(meaning))
{
}

EOutOfMemory::EOutOfMemory()
    : Exception("Zu wenig Arbeitsspeicher", "The file needs more memory than the computer or the browser gives it.")
{
}

std::string InOutErrorMessage(int code)
{
    // clang-format off
    switch (code) {
    case IoCode::FileNotFound:     return "Datei nicht gefunden";
    case IoCode::PathNotFound:     return "Ungültiger Dateiname";
    case IoCode::TooManyOpenFiles: return "Zu viele geöffnete Dateien";
    case IoCode::AccessDenied:     return "Dateizugriff verweigert";
    case IoCode::ReadBeyondEnd:    return "Versuch hinter dem Dateiende zu lesen";
    case IoCode::DiskFull:         return "Zu wenig Speicherplatz";
    default:                       return "E/A-Fehler " + std::to_string(code);
    }
    // clang-format on
}

std::string ShownMessage(const std::string& message)
{
    // Compared as unsigned bytes, every byte of a UTF-8 encoded accented
    // letter sorts after '.', just as the letter itself does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string InOutErrorMeaning(int code)
{
    // clang-format off
    switch (code) {
    case IoCode::FileNotFound:     return "The file was not found.";
    case IoCode::PathNotFound:     return "The file's name or folder is not valid.";
    case IoCode::TooManyOpenFiles: return "Too many files are open at once: try again with fewer.";
    case IoCode::AccessDenied:     return "The file could not be opened: access was denied.";
    case IoCode::ReadBeyondEnd:    return "The file ends before its frames do: it is cut short, or it is not an animation file.";
    case IoCode::DiskFull:         return "There is no room left to write the pictures.";
    case IoCode::NegativeSeek:     return "The file points to a place beyond 2 GB: it is damaged, or it is not an animation file.";
    default:                       return "The file could not be read whole.";
    }
    // clang-format on
}

std::string MeaningOf(const std::exception& failure)
{
    const auto* own = dynamic_cast<const Exception*>(&failure);
    return own != nullptr ? own->Meaning() : "The file could not be read whole.";
}
