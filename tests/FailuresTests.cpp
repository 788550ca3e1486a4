/*
 * Pins the German texts of the failure types and the rule by which ShownMessage ends a message
 * with a period, using tables of inputs and expected texts.
 */
#include "Failures.h"

#include <gtest/gtest.h>

namespace {

TEST(Failures, EachCodeHasItsGermanMessage)
{
    // Codes 131 and 87 have no wording of their own here and are expected as the general text with
    // the number.
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {131, "E/A-Fehler 131"},
        {87, "E/A-Fehler 87"},
    };
    for (const auto& c : cases) {
        const EInOutError failure(c.code);
        EXPECT_EQ(failure.ErrorCode(), c.code);
        EXPECT_EQ(failure.Message(), c.message) << c.code;
        EXPECT_STREQ(failure.what(), c.message) << c.code;
    }
    EXPECT_EQ(ERangeError().Message(), "Fehler bei Bereichsprüfung");
    EXPECT_EQ(EOutOfMemory().Message(), "Zu wenig Arbeitsspeicher");
}

TEST(Failures, ShownMessageAppendsAPeriodAfterCharactersThatSortAfterIt)
{
    // The slash comes right after the period in ASCII and gets one; the parenthesis and the hyphen
    // sort before it and do not. In UTF-8 "Menü" ends in a byte above 127, negative where char is
    // signed, and still has to count as after.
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
