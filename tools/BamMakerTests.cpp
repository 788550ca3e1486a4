/*
 * Checks the run coding against bytes worked out by hand, and the parser on one small picture and
 * on four faulty texts. WriteBamFile and MakeBamFile are not called here.
 */
#include "BamMaker.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BamMaker, EncodesBlackAsRunsOfAtMost256)
{
    using TBytes = std::vector<std::uint8_t>;
    // 300 zeros need two runs, 256 + 44, coded as 0 255 and 0 43; the 9 shows that coding goes on
    // after them.
    TBytes longRun(300, 0);
    longRun.push_back(9);
    const struct {
        TBytes indices, data;
    } cases[] = {
        {{}, {0, 0}},
        {{4, 0, 0, 5}, {4, 0, 1, 5}},
        {{0}, {0, 0}},
        {longRun, {0, 255, 0, 43, 9}},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeRuns(c.indices), c.data);
}

TEST(BamMaker, ReadsFramesFromTheirPicture)
{
    const TBamDescription description = ParseBamDescription("colour a 1 2 3  # red, green, blue\n"
                                                            "frame\n"
                                                            "a.\n"
                                                            ".a\n"
                                                            "a.\n");
    ASSERT_EQ(description.Frames.size(), 1u);
    EXPECT_EQ(description.Frames[0].Width, 2);
    EXPECT_EQ(description.Frames[0].Height, 3);
    EXPECT_EQ(description.Frames[0].Indices, (std::vector<std::uint8_t>{1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(description.Palette[1], (std::array<std::uint8_t, 4>{3, 2, 1, 0}));
}

TEST(BamMaker, NamesTheLineOfAFaultyDescription)
{
    // In turn: letters without a colour, a row before a frame, a missing blue value, and rows of
    // unequal length. Only the exception's type is checked, not the line it names.
    for (const char* text : {"frame\nab\n", "ab\n", "colour a 1 2\n", "colour a 1 2 3\nframe\na\naa\n"}) {
        EXPECT_THROW(ParseBamDescription(text), std::runtime_error) << text;
    }
}

}
