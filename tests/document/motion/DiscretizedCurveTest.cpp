/*
 * Tests two containers of curve samples, one of which also stores frame points: positions with the
 * indexes of the samples before and after them. Reads outside the stored range leave the caller's
 * variable as it was, so the tests fill it with a recognisable value first. MakeConstantSegments
 * changes the samples in place and may extend the key list it is given.
 */
#include "document/motion/CDiscretized3DCurve.h"
#include "document/motion/CDiscretizedCurve.h"

#include <gtest/gtest.h>

namespace {

TEST(CDiscretizedCurve, CountsSamplesAndFindsTheirRange)
{
    CDiscretizedCurve curve;
    // An empty curve reports 0 for both limits, just as a curve of zeros would.
    EXPECT_EQ(curve.GetMin(), 0);
    EXPECT_EQ(curve.GetMax(), 0);
    curve.AppendCurvePoint(CCurvePoint(0, 5, false));
    curve.AppendCurvePoint(CCurvePoint(1, -2, false));
    curve.AppendCurvePoint(CCurvePoint(2, 9, true));
    EXPECT_EQ(curve.GetCurveLength(), 3);
    EXPECT_EQ(curve.GetMin(), -2);
    EXPECT_EQ(curve.GetMax(), 9);
    auto copy = curve.Duplicate();
    curve.ClearAll();
    EXPECT_EQ(copy->GetCurveLength(), 3);
    CCurvePoint sample(7, 7, false);
    copy->GetCurvePoint(3, sample);
    EXPECT_EQ(C2DPoint(sample), C2DPoint(7, 7)) << "outside the samples reads nothing";
    // The write at -1 must be dropped. The variable's flag is still false here, so the true found
    // below can only come from the third stored sample.
    copy->SetCurvePoint(-1, sample);
    copy->GetCurvePoint(2, sample);
    EXPECT_TRUE(sample.IsConstant());
}

C3DCurvePoint Sample(double frame, float x, bool constant = false)
{
    C3DCurvePoint sample(C3DPoint(x, x + 1, x + 2), frame);
    sample.SetConstant(constant);
    return sample;
}

TEST(CDiscretized3DCurve, ConstantKeysHoldTheirPositionUntilTheNextKeyFrame)
{
    CDiscretized3DCurve curve;
    for (double frame : {0.0, 2.5, 5.0, 10.0, 12.0})
        curve.AppendCurvePoint(Sample(frame, static_cast<float>(frame), frame == 0.0));
    std::vector<int> keyFrames{0, 10};
    curve.MakeConstantSegments(keyFrames, false);
    // The frame of the last sample, 12, is added to the list and closes the segment that starts at
    // 10.
    EXPECT_EQ(keyFrames, (std::vector<int>{0, 10, 12}));
    C3DCurvePoint sample;
    for (int i : {1, 2}) {
        curve.GetCurvePoint(i, sample);
        EXPECT_EQ(C3DPoint(sample), C3DPoint(0, 1, 2)) << i;
    }
    curve.GetCurvePoint(4, sample);
    EXPECT_EQ(C3DPoint(sample), C3DPoint(12, 13, 14));
}

TEST(CDiscretized3DCurve, FlatteningTakesTheDepthOfTheKeyBefore)
{
    CDiscretized3DCurve curve;
    for (double frame : {0.0, 3.0, 6.0})
        curve.AppendCurvePoint(Sample(frame, static_cast<float>(frame)));
    std::vector<int> keyFrames{0};
    curve.MakeConstantSegments(keyFrames, true);
    C3DCurvePoint sample;
    curve.GetCurvePoint(1, sample);
    // Sample 1 was (3, 4, 5). Its x and y stay, and z becomes the 2 of the key at frame 0.
    EXPECT_EQ(C3DPoint(sample), C3DPoint(3, 4, 2));
    std::vector<int> none;
    // With no keys there is no depth to take, and the last frame is not added either.
    curve.MakeConstantSegments(none, true);
    EXPECT_TRUE(none.empty());
}

TEST(CDiscretized3DCurve, FramePointsKnowTheSamplesAroundThem)
{
    CDiscretized3DCurve curve;
    curve.Prepare(3, 2);
    for (double frame : {0.0, 0.6, 1.0})
        curve.AppendCurvePoint(Sample(frame, static_cast<float>(frame * 10)));
    curve.AppendFramePoint(C3DPoint(0, 1, 2), 0, 0);
    curve.AppendFramePoint(C3DPoint(10, 11, 12), 2, 2);
    // Index 9 is accepted here although there are only three samples; it is the later bracket
    // lookup that leaves its output alone.
    curve.AppendFramePoint(C3DPoint(8, 8, 8), 1, 9);
    C3DPoint before;
    C3DPoint after;
    // Both indexes are 2, so a frame point lying on a sample gets that sample on either side.
    curve.GetFramePointBrackets(1, before, after);
    EXPECT_EQ(before, C3DPoint(10, 11, 12));
    EXPECT_EQ(after, C3DPoint(10, 11, 12));
    EXPECT_EQ(curve.GetFramePointBefore(1), 2u);
    C3DPoint untouched(-1, -1, -1);
    curve.GetFramePointBrackets(2, before, untouched);
    EXPECT_EQ(untouched, C3DPoint(-1, -1, -1)) << "an index past the samples reads nothing";
    curve.GetFramePoint(7, untouched);
    EXPECT_EQ(untouched, C3DPoint(-1, -1, -1));
    EXPECT_EQ(curve.PointAt(3), nullptr);

    CDiscretized3DCurve copy;
    copy.MakeCopy(&curve);
    EXPECT_EQ(copy.GetNumberOfFramePoints(), 3);
    EXPECT_EQ(copy.GetCurveLength(), 3);
    curve.ClearAll();
    EXPECT_EQ(curve.GetSize(), 0);
}

TEST(CDiscretized3DCurve, SizeCountsSamplesAndFramePoints)
{
    CDiscretized3DCurve curve;
    for (int i = 0; i < 100; ++i)
        curve.AppendCurvePoint(Sample(i, 0));
    for (int i = 0; i < 25; ++i)
        curve.AppendFramePoint(C3DPoint(), 0, 0);
    EXPECT_EQ(curve.GetSize(), 3700);
}

} // namespace
