// Windows refuses to replace a file that another program holds open.

#include "PictureSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <thread>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// A picture of an earlier run, held open as a reader would hold it: sharing
// reading and writing but not its removal.
class ReplacingAPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(picture_, old_);
        const std::wstring wide(picture_.begin(), picture_.end());  // the test's paths are ASCII
        holder_ = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { LetGo(); }
    void LetGo()
    {
        if (holder_ != INVALID_HANDLE_VALUE) ::CloseHandle(holder_);
        holder_ = INVALID_HANDLE_VALUE;
    }

    TTemporaryDirectory directory_;
    const std::string picture_ = directory_ / "1.bmp";
    const TBytes old_{'o', 'l', 'd'};
    const TBytes new_{'n', 'e', 'w'};
    HANDLE holder_ = INVALID_HANDLE_VALUE;
};

}

TEST_F(ReplacingAPicture, WaitsForAProgramThatLetsGoWithinMoments)
{
    std::thread lettingGo([this] {
        ::Sleep(150);
        LetGo();
    });
    const int code = InOutCode([&] { TFileSink(directory_.Path()).Put({{"1.bmp", new_}}); });
    lettingGo.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(picture_), new_);
    EXPECT_EQ(FileNamesIn(directory_.Path()), (std::vector<std::string>{"1.bmp"}));
}

TEST_F(ReplacingAPicture, GivesUpOnAProgramThatHoldsOn)
{
    EXPECT_EQ(InOutCode([&] { TFileSink(directory_.Path()).Put({{"1.bmp", new_}}); }), ERROR_ACCESS_DENIED);
    LetGo();
    EXPECT_EQ(ReadBytes(picture_), old_);
    EXPECT_EQ(FileNamesIn(directory_.Path()), (std::vector<std::string>{"1.bmp"}));
}
