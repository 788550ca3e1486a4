// Windows refuses to replace a file that another program holds open.

#include "TemporaryFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <thread>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The file held open as a reader would hold it, sharing reading and writing
// but not its removal.
HANDLE HoldOpen(const std::string& path)
{
    const std::wstring wide(path.begin(), path.end());  // the test's paths are ASCII
    return ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}

TEST(ReplacingAPicture, WaitsForAProgramThatLetsGoWithinMoments)
{
    TTemporaryDirectory directory;
    const std::string picture = directory / "1.bmp";
    WriteBytes(picture, {'o', 'l', 'd'});
    const HANDLE holder = HoldOpen(picture);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::thread lettingGo([holder] {
        ::Sleep(150);
        ::CloseHandle(holder);
    });

    const TBytes picked{'n', 'e', 'w'};
    const int code = InOutCode([&] { WriteWholeFile(picture, picked); });
    lettingGo.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(picture), picked);
    EXPECT_EQ(FileNamesIn(directory.Path()), (std::vector<std::string>{"1.bmp"}));
}

TEST(ReplacingAPicture, GivesUpOnAProgramThatHoldsOn)
{
    TTemporaryDirectory directory;
    const std::string picture = directory / "1.bmp";
    WriteBytes(picture, {'o', 'l', 'd'});
    const HANDLE holder = HoldOpen(picture);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const TBytes picked{'n', 'e', 'w'};
    EXPECT_EQ(InOutCode([&] { WriteWholeFile(picture, picked); }), ERROR_ACCESS_DENIED);
    ::CloseHandle(holder);
    EXPECT_EQ(ReadBytes(picture), (TBytes{'o', 'l', 'd'}));
    EXPECT_EQ(FileNamesIn(directory.Path()), (std::vector<std::string>{"1.bmp"}));
}
