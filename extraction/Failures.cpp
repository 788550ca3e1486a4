#include "Failures.h"

#include <utility>

Exception::Exception(std::string message, std::string meaning)
    : message_(std::move(message)), meaning_(std::move(meaning))
{
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

ERangeError::ERangeError(std::string meaning) : Exception("Fehler bei Bereichsprüfung", std::move(meaning)) {}

EOutOfMemory::EOutOfMemory() : Exception("Zu wenig Arbeitsspeicher") {}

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

std::string MeaningInEnglish(const std::string& shown)
{
    static const struct {
        const char* shown;
        const char* meaning;
    } meanings[] = {
        {"Versuch hinter dem Dateiende zu lesen.",
         "The file ends before its frames do: it is cut short, or it is not an animation file."},
        {"E/A-Fehler 131.", "The file points to a place beyond 2 GB: it is damaged, or it is not an animation file."},
        {"Fehler bei Bereichsprüfung.", "A frame is too large: its pixels would take more than 2 GB."},
        {"Zu wenig Arbeitsspeicher.", "The file needs more memory than the computer or the browser gives it."},
        {"Datei nicht gefunden.", "The file was not found."},
        {"Ungültiger Dateiname.", "The file's name or folder is not valid."},
        {"Dateizugriff verweigert.", "The file could not be opened: access was denied."},
        {"Zu wenig Speicherplatz.", "There is no room left to write the pictures."},
    };
    for (const auto& [german, english] : meanings)
        if (shown == german) return english;
    return "The file could not be read whole.";
}

std::string MeaningInEnglish(const std::exception& failure)
{
    const auto* own = dynamic_cast<const Exception*>(&failure);
    if (own != nullptr && !own->Meaning().empty()) return own->Meaning();
    return MeaningInEnglish(ShownMessage(failure.what()));
}
