// Frames of a media sequence: level frames to the media's own frames and back.
#include "document/scene/AS_MediaSequence.h"

#include <gtest/gtest.h>

TEST(AS_MediaSequence, LevelFramesMapToTheMediaFromItsLinkOffset)
{
    AS_MediaSequence sequence(10, 20);
    sequence.SetLinkOffset(3);
    for (int levelFrame : {10, 12, 19}) {
        int const mediaFrame = sequence.ConvertLevelIndexToLinkIndex(levelFrame);
        EXPECT_EQ(mediaFrame, levelFrame - 10 + 3);
        EXPECT_EQ(sequence.ConvertLinkIndexToLevelIndex(mediaFrame), levelFrame);
    }
}
