/*
 * Covers the straight-line function: values between keys, added keys, keys made from a list of
 * values, and conversion from a Bezier function. A constant key holds its value until the next key
 * in place of the line.
 */
#include "MotionTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CInterpolation.h"

#include <gtest/gtest.h>

namespace {

using namespace MotionTest;

TEST(CInterpolation, KeysAreJoinedByStraightLines)
{
    CInterpolation function(0, 0, 10, 100);
    EXPECT_DOUBLE_EQ(function.ValueAt(2.5), 25);
    function.SetConstantKeyFrame(0, true);
    EXPECT_DOUBLE_EQ(function.ValueAt(2.5), 0);
    EXPECT_DOUBLE_EQ(function.ValueAt(9.999), 0);
    EXPECT_DOUBLE_EQ(function.ValueAt(10), 100);
    // CurveValue takes two key numbers and a frame. A frame outside the segment and a pair of keys
    // that are not neighbours both give 0.
    EXPECT_EQ(function.CurveValue(0, 1, 11), 0) << "outside the segment";
    EXPECT_EQ(function.CurveValue(0, 2, 5), 0) << "not a segment";
}

TEST(CInterpolation, AConstantNewKeyLeavesItsNeighboursAlone)
{
    CInterpolation function(0, 0, 10, 100);
    function.AddPoint(false, true, 4, 40, false);
    auto& keys = function.GetPointList();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FALSE(keys[0]->GetConstantKeyFrame());
    EXPECT_TRUE(keys[1]->GetConstantKeyFrame());
    EXPECT_FALSE(keys[2]->GetConstantKeyFrame());
    EXPECT_EQ(keys[2]->GetPointNumber(), 2);
}

TEST(CInterpolation, ValuesPerFrameBecomeKeysAndSamples)
{
    std::vector<double> values{3, 1, 4, 1, 5};
    CInterpolation function;
    function.MakeCopyFromValues(values, 0, 5, false);
    EXPECT_EQ(KeyFrames(function), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(KeyValues(function), values);
    CDiscretizedCurve curve;
    // Straight segments need no samples in between, so the requested 35 steps still give one
    // sample for each key.
    function.DiscretizeCurve(curve, 35);
    EXPECT_EQ(curve.GetCurveLength(), 5);
    // Nine values are asked for but only five exist, so the count is cut to the list.
    function.MakeCopyFromValues(values, 0, 9, false);
    EXPECT_EQ(function.GetPointList().size(), 5u) << "no more keys than values";
}

TEST(CInterpolation, ConvertingABezierFunctionKeepsItsKeys)
{
    auto spline = MakeSpline({{0, 0, 0, 0, 3, 40}, {10, 20, -3, -30, 3, 0, true}, {20, 5, -2, 0, 0, 0}});
    CInterpolation function;
    function.Convert(*spline);
    EXPECT_EQ(KeyFrames(function), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(KeyValues(function), (std::vector<double>{0, 20, 5}));
    EXPECT_TRUE(function.GetPointList()[1]->GetConstantKeyFrame());
    // The handles are dropped, so frame 5 lies halfway along the line from 0 to 20, despite the
    // steep handles of the source.
    EXPECT_DOUBLE_EQ(function.ValueAt(5), 10);
    EXPECT_EQ(function.GetPointList()[0]->GetRightControlPoint(), nullptr);
}

} // namespace
