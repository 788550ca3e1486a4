#include "Failures.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

ERangeError::ERangeError() : Exception("Fehler bei Bereichsprüfung") {}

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
