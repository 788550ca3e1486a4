/*
 * Checks the texts a failure carries: its German message, the English meaning beside it, and the
 * message as shown, with its closing period. Message gives the bare text, while MessageOf and
 * MeaningOf also take standard exceptions that are not the program's own.
 */
#include "Failures.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// Each failure with the German message the window shows and its meaning in
// English, which the page shows beside it: kept by the failure, not looked up
// by its text.
TEST(Failures, EachFailureHasItsMessageAndItsMeaning)
{
    const struct {
        // Held by value as the base class, so each derived failure is cut down to its Exception
        // part: message and meaning must both live there, or MeaningOf would lose them.
        Exception failure;
        const char* message;
        const char* meaning;
    } cases[] = {
        {EInOutError(2), "Datei nicht gefunden", "The file was not found."},
        {EInOutError(3), "Ungültiger Dateiname", "The file's name or folder is not valid."},
        {EInOutError(4), "Zu viele geöffnete Dateien", "Too many files are open at once: try again with fewer."},
        {EInOutError(5), "Dateizugriff verweigert", "The file could not be opened: access was denied."},
        {EInOutError(100), "Versuch hinter dem Dateiende zu lesen",
         "The file ends before its frames do: it is cut short, or it is not an animation file."},
        {EInOutError(101), "Zu wenig Speicherplatz", "There is no room left to write the pictures."},
        {EInOutError(131), "E/A-Fehler 131",
         "The file points to a place beyond 2 GB: it is damaged, or it is not an animation file."},
        {EInOutError(87), "E/A-Fehler 87", "The file could not be read whole."},
        {ERangeError(), "Fehler bei Bereichsprüfung", "A frame is too large: its pixels would take more than 2 GB."},
        {ERangeError("The canvas is too large."), "Fehler bei Bereichsprüfung", "The canvas is too large."},
        {EOutOfMemory(), "Zu wenig Arbeitsspeicher",
         "The file needs more memory than the computer or the browser gives it."},
        {Exception("the frames do not fit"), "the frames do not fit", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.Message(), c.message);
        // what() gives a C string, so its characters are compared; EXPECT_EQ would compare two
        // pointers.
        EXPECT_STREQ(c.failure.what(), c.message);
        EXPECT_EQ(MeaningOf(c.failure), c.meaning) << c.message;
    }
    // Asked of the EInOutError itself, since the table keeps only the base part.
    EXPECT_EQ(EInOutError(100).ErrorCode(), 100);
    // Memory that could not be had, wherever it was asked for, is the program's own failure.
    EXPECT_EQ(MessageOf(std::bad_alloc()), "Zu wenig Arbeitsspeicher.");
    EXPECT_EQ(MeaningOf(std::bad_alloc()), "The file needs more memory than the computer or the browser gives it.");
    // A foreign exception gets the same general meaning as an input or output code without one of
    // its own, such as 87.
    EXPECT_EQ(MeaningOf(std::runtime_error("none of ours")), "The file could not be read whole.");
    EXPECT_EQ(ENoDirectory().Message(), "Das Verzeichnis kann nicht erstellt werden");
}

TEST(Failures, ShownMessageAppendsAPeriodAfterCharactersThatSortAfterIt)
{
    // The last character decides: '/' comes just after '.' and gets a period, while ')' and '-'
    // come before it and get none. The last byte of "ü" in UTF-8 is above 127, so it must compare
    // as unsigned. An empty message stays empty.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"E/A-Fehler 131", "E/A-Fehler 131."},
        {"Fehler bei Bereichsprüfung", "Fehler bei Bereichsprüfung."},
        {"Menü", "Menü."},
        {"a/", "a/."},
        {"Schon fertig.", "Schon fertig."},
        {"Klammer)", "Klammer)"},
        {"Strich-", "Strich-"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownMessage(c.message), c.shown) << c.message;
}

}
