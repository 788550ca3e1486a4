// Failures that only a limit of the system brings about, set here for one
// test at a time. They hold for root too, unlike permission bits.
#include "ExtractionRun.h"
#include "bam/BamFile.h"
#include "system/CheckedFile.h"

#include "Paths.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// Lowers one resource limit for as long as it lives.
class TLimit {
public:
    TLimit(int resource, rlim_t value) : resource_(resource)
    {
        ::getrlimit(resource_, &saved_);
        rlimit tight = saved_;
        tight.rlim_cur = value;
        ::setrlimit(resource_, &tight);
    }
    ~TLimit() { ::setrlimit(resource_, &saved_); }

private:
    int resource_;
    rlimit saved_{};
};

rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A file size limit stands in for a full disk; the writer then gets a short
// write or EFBIG instead of a signal.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, bytes) {}
    ~TFileSizeLimit() { std::signal(SIGXFSZ, previous_); }

private:
    void (*previous_)(int);
    TLimit limit_;
};

// Windows, which it mirrors, says "path not found" for a name it cannot take.
TEST(SystemLimits, ANameLongerThanTheSystemTakesIsCode3)
{
    TTemporaryDirectory directory;
    EXPECT_EQ(InOutCode([&] { TCheckedFile::OpenForReading(directory / std::string(300, 'n')); }), 3);
}

TEST(SystemLimits, TooManyOpenFilesIsCode4)
{
    if (UnderSanitizers) GTEST_SKIP() << "the sanitizers' checks need descriptors of their own";
    const TLimit limit(RLIMIT_NOFILE, 3);  // standard input, output and error take all three
    EXPECT_EQ(InOutCode([&] { TCheckedFile::OpenForReading("/dev/null"); }), 4);
}

TEST(SystemLimits, AWriteBeyondTheFileSizeLimitIsCode101)
{
    TTemporaryDirectory directory;
    const TBytes bytes(5000, 0x5A);
    const TFileSizeLimit limit(1000);
    EXPECT_EQ(InOutCode([&] {
                  TCheckedFile file = TCheckedFile::CreateNew(directory / "limited");
                  file.Write(bytes.data(), bytes.size());
                  file.Close();
              }),
              101);
}

TEST(SystemLimits, AFailedWriteKeepsTheEarlierBitmapOfItsName)
{
    TTemporaryDirectory directory;
    const std::string output = directory / "out";
    MakeDirectory(output);
    WriteBytes(PictureFileName(output, 1), {'o', 'l', 'd'});
    // Frame 2 is cut short and may well be decoded while frame 1 is written:
    // the failure that comes first in the run is the one reported.
    WriteBytes(directory / "in.bam", RawBamFile({{200, 200, BlackRuns(157)}, {3, 1, {0x05}}}));

    int code = 0;
    {
        const TFileSizeLimit limit(2000);
        code = InOutCode([&] { ExtractFrames(directory / "in.bam", output, DecodingAhead()); });
    }
    EXPECT_EQ(code, 101);
    EXPECT_EQ(FileNamesIn(output), (std::vector<std::string>{"1.bmp"}));
    EXPECT_EQ(ReadBytes(PictureFileName(output, 1)), (TBytes{'o', 'l', 'd'}));
}

// A small memory file system fills up for real, as a disk does.
TEST(SystemLimits, AFullDiskIsCode101AndKeepsEveryEarlierBitmap)
{
    TTemporaryDirectory directory;
    const std::string disk = directory / "disk";
    MakeDirectory(disk);
    if (::mount("tirvane-test", disk.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "mounting a file system needs root";
    for (const unsigned n : {1u, 10u, 20u}) WriteBytes(PictureFileName(disk, n), {'o', 'l', 'd'});

    // Twenty frames of 100 x 100: 30,054 bytes each, more than the disk holds.
    WriteBytes(directory / "in.bam", RawBamFile(std::vector<TRawFrame>(20, TRawFrame{100, 100, BlackRuns(40)})));
    const int code = InOutCode([&] { ExtractFrames(directory / "in.bam", disk); });
    const std::vector<std::string> names = FileNamesIn(disk);
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        const TBytes bytes = ReadBytes(Utf8(PathOf(disk) / name));
        if (bytes == TBytes{'o', 'l', 'd'})
            kept.push_back(name);
        else
            EXPECT_EQ(bytes.size(), 30054u) << name;
    }
    ::umount(disk.c_str());

    EXPECT_EQ(code, 101);
    EXPECT_EQ(kept, (std::vector<std::string>{"10.bmp", "20.bmp"}));
    for (const std::string& name : names) EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
}

// Given a spare processor but no thread to be had, the run decodes each frame
// itself when it is asked for.
TEST(SystemLimits, ARunWithoutASecondThreadWritesEveryFrame)
{
    if (UnderSanitizers) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
    TTemporaryDirectory directory;
    // Frames large enough to be decoded on a second thread, if there were one.
    WriteBytes(directory / "in.bam", RawBamFile(std::vector<TRawFrame>(3, TRawFrame{200, 200, BlackRuns(157)})));
    std::size_t frames = 0;
    {
        // Room for the run's few small blocks, none for a thread's stack.
        const TLimit limit(RLIMIT_AS, AddressSpaceInUse() + (2 << 20));
        bool threadMade = true;
        try {
            std::thread([] {}).join();
        } catch (const std::system_error&) {
            threadMade = false;
        }
        if (threadMade) GTEST_SKIP() << "the stack of an ended thread is kept for the next: needs a process of its own";
        frames = ExtractFrames(directory / "in.bam", directory / "out", DecodingAhead()).Pictures;
    }
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(FileNamesIn(directory / "out"), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
}

TEST(SystemLimits, MemoryThatCannotBeHadIsEOutOfMemory)
{
    if (UnderSanitizers) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    TPixelBuffer buffer;
    const TLimit limit(RLIMIT_AS, rlim_t{1} << 30);  // far more than the test uses, far less than the frame needs
    EXPECT_THROW(buffer.Resize(20000, 20000), EOutOfMemory);
}

}
