/*
 * Checks how input names become output folders, picture names and sheet names, and that none of
 * them leaves the output folder. NameOutputs fills in a list of entries in place: an unusable name
 * marks just its own entry as failed, while two entries with one folder throw ENameClash for the
 * whole list. NameOutputsAlone does the same work for a single file, and NameChosenOutputs builds
 * the entries from chosen paths first.
 */
#include "OutputNames.h"

#include "Paths.h"

#include <gtest/gtest.h>

namespace {

// The folder an entry gets, or "refused".
std::string FolderOf(const std::string& inside, TNameRules rules)
{
    // By position, the second value is the name inside the input and the fourth a failure from
    // before the layout.
    std::vector<TInputFile> entries{{"in/" + inside, inside, "", "", ""}};
    NameOutputs(entries, rules, TProduct{});
    if (entries[0].failure.empty()) return entries[0].folder;
    // "refused" stands for this one failure; with another text the test fails here.
    EXPECT_EQ(entries[0].failure, std::string(UnusableNameFailure));
    return "refused";
}

TEST(OutputNames, NamesFromInputsBecomeFoldersOnlyWhereTheyStayInsideAndUnchanged)
{
    // Only the last extension goes, in either case: "a.b.c.bam" leaves "a.b.c". What is left is
    // then judged, so "...bam" leaves ".." and "..bam" leaves ".", which are refused under both
    // rules.
    const struct {
        const char* inside;
        const char* posix;
        // Device names count in any case and up to the first dot, so "com1.x" is refused, but
        // "COM10" and "console" are not. Windows drops a closing dot or space, so "x." would
        // become another folder than the one named.
        const char* windows;
    } cases[] = {
        {"walk.bam", "walk", "walk"},
        {"deep/down/orc.BAM", "deep/down/orc", "deep/down/orc"},
        {"ok name.bam", "ok name", "ok name"},
        {"a.b.c.bam", "a.b.c", "a.b.c"},
        {".hidden.bam", ".hidden", ".hidden"},
        {"Ärger.bam", "Ärger", "Ärger"},
        {"walk", "walk", "walk"},
        {"console.bam", "console", "console"},
        {"COM10.bam", "COM10", "COM10"},
        // climbing out, or no name at all
        {"...bam", "refused", "refused"},
        {"..bam", "refused", "refused"},
        {".bam", "refused", "refused"},
        {"sub/...bam", "refused", "refused"},
        {"a//b.bam", "refused", "refused"},
        // what Windows refuses or changes
        {"CON.bam", "CON", "refused"},
        {"aux.bam", "aux", "refused"},
        {"sub/nul.bam", "sub/nul", "refused"},
        {"com1.x.bam", "com1.x", "refused"},
        {"LPT9.bam", "LPT9", "refused"},
        {"LPT\u00b9.bam", "LPT\u00b9", "refused"},
        {"x..bam", "x.", "refused"},
        {"trail .bam", "trail ", "refused"},
        {"a:b.bam", "a:b", "refused"},
        {"why?.bam", "why?", "refused"},
        {"back\\slash.bam", "back\\slash", "refused"},
        {"tab\t.bam", "tab\t", "refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.inside, TNameRules::Posix), c.posix) << c.inside;
        EXPECT_EQ(FolderOf(c.inside, TNameRules::Windows), c.windows) << c.inside;
    }
}

TEST(OutputNames, FoldersEqualButForCaseMeetOnEverySystem)
{
    const struct {
        const char* first;
        const char* second;
    } meeting[] = {{"Ball.bam", "ball.BAM"}, {"Ärger.bam", "äRGER.bam"}, {"Sub/ΑΒΓ.bam", "sub/αβγ.bam"},
                   {"Жук.bam", "жук.bam"},   {"Łódź.bam", "łódź.bam"},   {"x.bam", "x.png"}};
    // Case is ignored beyond ASCII too, and the extension does not keep names apart: "x.bam" and
    // "x.png" both leave "x".
    for (const auto& m : meeting) {
        for (const TNameRules rules : {TNameRules::Posix, TNameRules::Windows}) {
            std::vector<TInputFile> entries{{"a", m.first, "", "", ""}, {"b", m.second, "", "", ""}};
            try {
                NameOutputs(entries, rules, TProduct{});
                // ADD_FAILURE lets the remaining pairs run, where FAIL would leave the test.
                ADD_FAILURE() << m.first << " and " << m.second << " did not meet";
            } catch (const ENameClash& clash) {
                // rfind from position 0 tests for a prefix; the rest of the message names the
                // folder.
                EXPECT_EQ(clash.Message().rfind("a and b would both be written to ", 0), 0U) << clash.Message();
            }
        }
    }
    // Different names, and refused names, which get no folder to meet in.
    std::vector<TInputFile> apart{{"a", "x.bam", "", "", ""},      {"b", "y.bam", "", "", ""},
                                  {"c", "straße.bam", "", "", ""}, {"d", "STRASSE.bam", "", "", ""},
                                  {"e", "...bam", "", "", ""},     {"f", "s/...bam", "", "", ""}};
    // "straße" and "STRASSE" stay apart: letters are matched one for one, so "ß" does not become
    // "SS".
    EXPECT_NO_THROW(NameOutputs(apart, TNameRules::Windows, TProduct{}));
}

TEST(OutputNames, AFailureBeforeTheLayoutIsKeptAndGetsNoFolder)
{
    // Both entries would be "walk", but one that has already failed claims no folder, so the
    // second gets it without a clash.
    std::vector<TInputFile> entries{{"a", "walk.bam", "", "Datei nicht gefunden.", ""}, {"b", "walk.bam", "", "", ""}};
    NameOutputs(entries, TNameRules::Posix, TProduct{});
    EXPECT_EQ(entries[0].failure, "Datei nicht gefunden.");
    EXPECT_EQ(entries[0].folder, "");
    EXPECT_EQ(entries[1].folder, "walk");
}

TEST(OutputNames, AFileAloneHasItsFramesInTheOutputFolderAndItsPictureNamedAfterIt)
{
    // A name that cannot be used only leaves the picture without a name here. It is no failure,
    // because frames go straight into the output folder as numbered files.
    const struct {
        const char* inside;
        TNameRules rules;
        const char* failure;
        const char* picture;
    } cases[] = {
        {"walk.bam", TNameRules::Posix, "", "walk"}, {"walk.x.BAM", TNameRules::Windows, "", "walk.x"},
        {"...bam", TNameRules::Posix, "", ""},       {"CON.bam", TNameRules::Windows, "", ""},
        {"CON.bam", TNameRules::Posix, "", "CON"},   {"walk.bam", TNameRules::Posix, "Datei nicht gefunden.", ""}};
    for (const auto& c : cases) {
        TInputFile entry{.path = "in", .inside = c.inside, .failure = c.failure};
        NameOutputsAlone(entry, c.rules);
        EXPECT_EQ(entry.folder, "") << c.inside;
        EXPECT_EQ(entry.picture, c.picture) << c.inside;
        EXPECT_EQ(entry.failure, c.failure) << c.inside;  // frames need no name of it
    }
}

// "path -> folder" for each entry, or the clash.
std::string Chosen(const std::vector<std::string>& paths, const TRequest& request = {})
{
    try {
        std::string text;
        for (const TInputFile& entry : NameChosenOutputs(paths, CheckedProduct(request)))
            text += entry.path + " -> " + (entry.failure.empty() ? entry.folder : entry.failure) + "; ";
        return text;
    } catch (const ENameClash& clash) {
        return clash.Message();
    }
}

TEST(OutputNames, ChosenFilesAreLaidOutAsTheCommandLineLaysOutItsInputs)
{
    // A single file without a folder gets no folder of its own. Otherwise the first folder of a
    // path is left off, and its files come together, sorted, where the first of them was chosen:
    // the three from "sprites" stand before "jump.bam", and "notes.txt" is passed over. "CON" and
    // "x." are refused on every system, as the Windows rules have it.
    const struct {
        std::vector<std::string> paths;
        const char* laidOut;
    } cases[] = {
        {{"walk.bam"}, "walk.bam -> ; "},
        {{"...bam"}, "...bam -> ; "},
        {{"walk.bam", "run.bam"}, "walk.bam -> walk; run.bam -> run; "},
        {{"sprites/orc.bam"}, "sprites/orc.bam -> orc; "},
        {{"walk.bam", "sprites/z.bam", "sprites/notes.txt", "sprites/m/orc.BAM", "jump.bam", "sprites/a b.bam"},
         "walk.bam -> walk; sprites/a b.bam -> a b; sprites/m/orc.BAM -> m/orc; sprites/z.bam -> z; "
         "jump.bam -> jump; "},
        {{"in/...bam", "in/x.bam", "in/CON.bam", "in/x..bam", "in/.bam"},
         "in/...bam -> its name cannot be a folder name; in/.bam -> its name cannot be a folder name; "
         "in/CON.bam -> its name cannot be a folder name; in/x..bam -> its name cannot be a folder name; "
         "in/x.bam -> x; "},
        {{"walk.bam", "clash/walk.bam"}, "walk.bam and clash/walk.bam would both be written to walk"},
        {{"walk.bam", "walk.bam"}, "walk.bam and walk.bam would both be written to walk"},
    };
    for (const auto& c : cases) EXPECT_EQ(Chosen(c.paths), c.laidOut);
}

// A file's further sheets never take another's name: NAME-0, NAME-1, ...
// unless another file is named so, then NAME--0, ... Each case: each
// entry's folder and the dash of its further sheets.
TEST(OutputNames, FurtherSheetsTakeNoOtherFilesName)
{
    // The dash grows until no file in the same folder, case ignored, has the name of a possible
    // further sheet. For "wALK", "Walk-12" rules out one dash and "walk--65534" two, so it takes
    // three. "walk-01" and "walk-65535" rule out nothing: sheet numbers have no leading zeros and
    // end at 65534.
    TRequest sheet, oneSheetAtlas, gif;
    sheet.Sheet = oneSheetAtlas.Sheet = true;
    oneSheetAtlas.Atlas = "aseprite";
    gif.Format = "gif";
    const struct {
        std::vector<std::string> paths;
        TRequest request;
        const char* laidOut;
    } cases[] = {
        {{"in/walk.bam", "in/walk-0.bam"}, sheet, "walk-0 -, walk --, "},
        {{"in/Walk-12.BAM", "in/wALK.bam", "in/walk--65534.bam"}, sheet, "Walk-12 -, wALK ---, walk--65534 -, "},
        {{"in/a/walk.bam", "in/a/walk-9.bam", "in/walk.bam"}, sheet, "a/walk-9 -, a/walk --, walk -, "},
        {{"in/walk-.bam", "in/walk--1.bam", "in/walk.bam"}, sheet, "walk--1 -, walk- --, walk -, "},
        // No sheet is ever named so, or the files make frames or an animation, or one picture.
        {{"in/walk.bam", "in/walk-01.bam", "in/walk-65535.bam", "in/walk-x.bam", "in/walk0.bam"},
         sheet,
         "walk-01 -, walk-65535 -, walk-x -, walk -, walk0 -, "},
        {{"in/walk.bam", "in/walk-0.bam"}, {}, "walk-0 -, walk -, "},
        {{"in/walk.bam", "in/walk-0.bam"}, gif, "walk-0 -, walk -, "},
        {{"in/walk.bam", "in/walk-0.bam"}, oneSheetAtlas, "walk-0 -, walk -, "},
    };
    for (const auto& c : cases) {
        std::string laidOut;
        for (const TInputFile& entry : NameChosenOutputs(c.paths, CheckedProduct(c.request)))
            laidOut += entry.folder + " " + entry.sheetDash + ", ";
        // The text names the second path, so each case needs at least two.
        EXPECT_EQ(laidOut, c.laidOut) << c.paths.front() << " and " << c.paths[1];
    }
    // Sheet 0 of 1 keeps the bare name; sheet 12 of 13 takes the dash and its number, counted from
    // 0.
    EXPECT_EQ(SheetName("walk", 0, 1, "--"), "walk");
    EXPECT_EQ(SheetName("a/walk", 12, 13, "--"), "a/walk--12");
}

TEST(OutputNames, PathsAreProvenInsideTheOutputFolder)
{
    // Brings the expected path to the platform's own separators, so the same cases hold on
    // Windows.
    const auto native = [](const char* path) { return Utf8(PathOf(path).lexically_normal()); };
    EXPECT_EQ(PathInside("/out", "a/b"), native("/out/a/b"));
    EXPECT_EQ(PathInside("/out/", "a/b"), native("/out/a/b"));
    EXPECT_EQ(PathInside("/out", "1.bmp"), Utf8(PathOf("/out") / "1.bmp"));
    EXPECT_EQ(PathInside("/out", ""), native("/out"));
    // Judged after ".." is resolved: this path climbs but ends inside, so it is allowed.
    EXPECT_EQ(PathInside("/out", "a/../b"), native("/out/b"));
    // "../out2/x" resolves to "/out2/x", which begins with the text "/out", so comparing plain
    // text would let it through. An absolute path replaces the folder it is joined to.
    for (const char* outside : {"..", "../out2/x", "a/../../x", "/etc/x"})
        EXPECT_THROW(PathInside("/out", outside), EProgramFault) << outside;
}

}
