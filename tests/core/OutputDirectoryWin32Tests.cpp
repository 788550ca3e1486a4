/*
 * Checks the fixed output path and that a run creates it.
 */
#include "OutputFolder.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputDirectory, IsTheFixedPathOnDriveC)
{
    EXPECT_EQ(OutputDirectory(), "C:\\Windows\\Desktop\\WorkDir");
    EXPECT_EQ(PictureFileName(OutputDirectory(), 12), "C:\\Windows\\Desktop\\WorkDir\\12.bmp");

    // Only the input lies here; the bitmap goes to the real drive C.
    TTemporaryDirectory directory;
    WriteBytes(directory / "in.bam", RawBamFile({{1, 1, {0x05}}}));
    ExtractFrames(directory / "in.bam", OutputDirectory());
    EXPECT_TRUE(Exists("C:\\Windows\\Desktop\\WorkDir\\1.bmp"));
}

}
