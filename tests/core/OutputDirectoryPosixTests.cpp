/*
 * Points HOME at a temporary directory, runs an extraction into OutputDirectory() and checks the
 * folder's path and its first bitmap.
 */
#include "OutputFolder.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drive C: is the home directory.
TEST(OutputDirectory, IsWorkDirUnderTheHomeDirectoryCreatedOutermostFirst)
{
    TTemporaryDirectory home;
    const char* savedHome = std::getenv("HOME");
    // Copied, because setenv may invalidate the pointer getenv gave; HOME is restored before the
    // expectations.
    const std::string restore = savedHome ? savedHome : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    const std::string directory = OutputDirectory();
    WriteBytes(home / "in.bam", RawBamFile({{1, 1, {0x05}}}));
    ExtractFrames(home / "in.bam", OutputDirectory());
    savedHome ? ::setenv("HOME", restore.c_str(), 1) : ::unsetenv("HOME");

    EXPECT_EQ(directory, home / "Windows/Desktop/WorkDir");
    EXPECT_TRUE(Exists(home / "Windows/Desktop/WorkDir/1.bmp"));
}

}
