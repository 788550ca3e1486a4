/*
 * Pins the numeric codes with which a checked file fails, and shows that bytes written through it
 * come back unchanged. InOutCode runs a call and gives the code it failed with, so a test can go
 * on with the same file afterwards. Each test works in a temporary directory of its own and checks
 * written files with the separate helper ReadBytes.
 */
#include "system/CheckedFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckedFile, OpenAndCreateFailuresCarryTheWindowsCodes)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "plain", {1, 2, 3});
    MakeDirectory(directory / "folder");

    const struct {
        const char* name;
        bool create;
        // 2 when only the last name is missing, 3 when a folder on the way is missing or is a
        // plain file, 5 when the path names a folder.
        int code;
    } cases[] = {
        {"missing.bam", false, 2}, {"missing-folder/x.bam", false, 3}, {"missing-folder/x.bmp", true, 3},
        {"plain/x.bam", false, 3}, {"plain/x.bmp", true, 3},           {"folder", false, 5},
    };
    for (const auto& c : cases) {
        const std::string path = directory / c.name;
        EXPECT_EQ(InOutCode([&] { c.create ? TCheckedFile::CreateNew(path) : TCheckedFile::OpenForReading(path); }),
                  c.code)
            << c.name;
    }
}

// A run's temporary file: never one that exists, whatever it is.
TEST(CheckedFile, CreatingANewFileLeavesOneThatExistsAlone)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "taken", {1, 2, 3});
    MakeDirectory(directory / "folder");
    EXPECT_EQ(InOutCode([&] { TCheckedFile::CreateNew(directory / "taken"); }), 80);
    EXPECT_EQ(InOutCode([&] { TCheckedFile::CreateNew(directory / "folder"); }), 80);
    // The refused attempt must not have emptied the file either.
    EXPECT_EQ(ReadBytes(directory / "taken"), (TBytes{1, 2, 3}));

    TCheckedFile made = TCheckedFile::CreateNew(directory / "new");
    made.Write("ab", 2);
    made.Close();
    EXPECT_EQ(ReadBytes(directory / "new"), (TBytes{'a', 'b'}));
}

TEST(CheckedFile, ReadingPastTheEndIsCode100)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "five", {1, 2, 3, 4, 5});

    TCheckedFile file = TCheckedFile::OpenForReading(directory / "five");
    std::uint8_t bytes[8];
    EXPECT_EQ(InOutCode([&] { file.Read(bytes, 6); }), 100);

    // Positions count from 0, so position 3 holds the fourth byte, 4. Seeking also makes the file
    // usable again after the failed read.
    file.Seek(3);
    EXPECT_EQ(file.ReadByte(), 4);
    EXPECT_EQ(file.ReadByte(), 5);
    EXPECT_EQ(InOutCode([&] { file.ReadByte(); }), 100);

    file.Seek(1000);  // beyond the end is no failure until something is read
    EXPECT_EQ(InOutCode([&] { file.ReadByte(); }), 100);
}

TEST(CheckedFile, NegativePositionsAreCode131)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "f", {1});
    TCheckedFile file = TCheckedFile::OpenForReading(directory / "f");
    // INT32_MIN has no positive counterpart in 32 bits, so a check that negates the position would
    // miss it.
    for (const std::int32_t position : {-1, INT32_MIN})
        EXPECT_EQ(InOutCode([&] { file.Seek(position); }), 131) << position;
}

TEST(CheckedFile, WritesAndReadsBackAcrossItsReadBuffer)
{
    TTemporaryDirectory directory;
    TBytes expected(700'001);
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
    // 1792 + 1, which is 1 in eight bits.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i * 7 + i / 251);

    TCheckedFile output = TCheckedFile::CreateNew(directory / "big");
    output.Write(expected.data(), 3);
    output.Write(expected.data() + 3, 400'000);
    output.Write(expected.data() + 400'003, expected.size() - 400'003);
    output.Close();
    EXPECT_EQ(ReadBytes(directory / "big"), expected);

    // The web module's bytes are read as the file is.
    for (const bool inMemory : {false, true}) {
        TCheckedFile input =
            inMemory ? TCheckedFile::OverBytes(expected) : TCheckedFile::OpenForReading(directory / "big");
        TBytes actual(expected.size());
        // One byte first makes the large read start at position 1; the last 200,000 bytes are then
        // read singly.
        actual[0] = input.ReadByte();
        input.Read(actual.data() + 1, 500'000);
        for (std::size_t i = 500'001; i < actual.size(); ++i) actual[i] = input.ReadByte();
        EXPECT_EQ(actual, expected) << inMemory;
        EXPECT_EQ(input.Size(), static_cast<std::int64_t>(expected.size())) << inMemory;
        EXPECT_EQ(InOutCode([&] { input.ReadByte(); }), 100) << inMemory;
        input.Seek(700'000);
        EXPECT_EQ(input.ReadByte(), expected[700'000]) << inMemory;
        EXPECT_EQ(InOutCode([&] { input.Seek(-1); }), 131) << inMemory;
    }
}

}
