/*
 * Checks the Bezier function: its values between keys, the placing and dragging of handles, its
 * sampling, and the Lookup that reads the same values. Each key has a left and a right handle, and
 * MakeSpline takes them as offsets from the key. Key i owns handle ids 2i and 2i + 1, so adding or
 * removing a key has to renumber the handles as well. Expected values come from helpers that
 * evaluate the cubic from its control points, apart from the code under test. The last tests
 * compare the Lookup with the spline exactly, with no tolerance.
 */
#include "MotionTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/motion/CSplinePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace MotionTest;

// Three segments whose handles are neither flat nor symmetric, frames rising along each segment.
std::unique_ptr<CSpline> WavySpline()
{
    return MakeSpline(
        {{0, 0, -2, 0, 3, 25}, {10, 40, -4, 10, 2, -5}, {16, 10, -1, 8, 6, -20}, {30, 90, -8, -30, 2, 0}});
}

TEST(CSpline, TwoKeyConstructorPutsFlatHandlesAThirdOfTheSpanOut)
{
    // The span of 10 frames puts the handles 3 whole frames out, not 3.33, each at its key's own
    // value. Key 0 then has handles at -3 and 3, and key 1 at 7 and 13.
    CSpline spline(0, 5, 10, 8, false);
    auto& keys = spline.GetPointList();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(C2DPoint(*keys[0]->GetLeftControlPoint()), C2DPoint(-3, 5));
    EXPECT_EQ(C2DPoint(*keys[0]->GetRightControlPoint()), C2DPoint(3, 5));
    EXPECT_EQ(C2DPoint(*keys[1]->GetLeftControlPoint()), C2DPoint(7, 8));
    EXPECT_EQ(C2DPoint(*keys[1]->GetRightControlPoint()), C2DPoint(13, 8));
    EXPECT_EQ(keys[1]->GetLeftControlPointID(), 2);
    EXPECT_EQ(keys[1]->GetRightControlPointID(), 3);
}

TEST(CSpline, LinearTwoKeyConstructorIsAStraightLine)
{
    CSpline spline(0, 5, 10, 8, true);
    for (double frame : {0.0, 1.5, 3.0, 5.0, 7.25, 10.0})
        EXPECT_NEAR(spline.ValueAt(frame), 5 + 0.3 * frame, 1e-9) << frame;
}

TEST(CSpline, ValueAtFollowsTheCubicOfEachSegment)
{
    auto spline = WavySpline();
    // The frames start before the first key and run past the last, so the held ends are compared
    // too. The step of 0.37 falls at varying places within the segments.
    for (double frame = -2.0; frame <= 32.0; frame += 0.37)
        EXPECT_NEAR(spline->ValueAt(frame), BezierValue(*spline, frame), 0.02) << "frame " << frame;
}

TEST(CSpline, SymmetricEaseMeetsTheMeanAtTheMiddleFrame)
{
    CSpline spline(0, 0, 12, 60, false);
    // The curve is symmetric about its centre, so the middle frame has the mean of 0 and 60. At
    // frame 3, a quarter of the way, flat handles give about 9.4 where a line would give 15.
    EXPECT_NEAR(spline.ValueAt(6), 30.0, 1e-9);
    EXPECT_LT(spline.ValueAt(3), 15.0); // an ease, not a line
}

TEST(CSpline, AddingAKeyOnTheCurveWithSplitKeepsTheCurve)
{
    auto spline = MakeSpline({{0, 0, 0, 0, 3, 10}, {20, 50, -5, -5, 0, 0}});
    std::vector<double> before;
    for (double frame = 0; frame <= 20; frame += 0.5)
        before.push_back(spline->ValueAt(frame));

    // The last argument asks for a split: the handles around the new key are reset so that the two
    // halves together follow the old curve. The values recorded before the call are then compared
    // at every half frame.
    spline->AddPoint(false, false, 7, spline->ValueAt(7), true);
    ASSERT_EQ(KeyFrames(*spline), (std::vector<double>{0, 7, 20}));
    int i = 0;
    for (double frame = 0; frame <= 20; frame += 0.5, ++i)
        EXPECT_NEAR(spline->ValueAt(frame), before[static_cast<std::size_t>(i)], 0.05) << frame;
    EXPECT_EQ(spline->GetPointList()[1]->GetPointNumber(), 1);
    // The old end key is now number 2, so its left handle has to become 2 * 2 = 4.
    EXPECT_EQ(spline->GetPointList()[2]->GetLeftControlPointID(), 4);
}

TEST(CSpline, AddPointOnlyBetweenTheEndKeys)
{
    CSpline spline(0, 0, 10, 10, false);
    // The end frames themselves are refused along with those outside, so the end keys can be
    // neither replaced nor passed this way.
    for (double frame : {-1.0, 0.0, 10.0, 12.0})
        spline.AddPoint(false, false, frame, 3, true);
    EXPECT_EQ(spline.GetPointList().size(), 2u);
}

TEST(CSpline, FindParameterSolvesTheFrameOfTheSegment)
{
    auto spline = WavySpline();
    auto& keys = spline->GetPointList();
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        BezierControls const controls = ControlsOf(*spline, k);
        for (double t : {0.0, 0.1, 0.35, 0.5, 0.8, 1.0}) {
            double const frame = controls.X(t);
            // The found parameter is judged by the frame it leads back to, not by its distance
            // from t. The frame is what the curve value rests on, and the result must also stay
            // within 0 to 1.
            double const found = spline->FindParameter(keys[k].get(), keys[k + 1].get(), frame);
            EXPECT_GE(found, 0.0);
            EXPECT_LE(found, 1.0);
            EXPECT_NEAR(controls.X(found), frame, 1e-6) << "segment " << k << " t " << t;
        }
    }
}

TEST(CSpline, SetKeyPointValueLaysHandlesAlongTheTangent)
{
    struct Case
    {
        C2DPoint tangent;
        // The handles lie at minus and plus this offset. A tangent pointing back in frame is
        // turned round, and one longer than a frame is scaled to one: (4, 2) / 4 and (-2, -1) / -2
        // both give (1, 0.5). A short tangent is kept as it is, and a zero one leaves both handles
        // on the key.
        C2DPoint offset;
    } const cases[] = {
        {C2DPoint(-2, -1), C2DPoint(1, 0.5)},
        {C2DPoint(0.02, 0.5), C2DPoint(0.02, 0.5)},
        {C2DPoint(0, 0), C2DPoint(0, 0)},
        {C2DPoint(4, 2), C2DPoint(1, 0.5)},
    };
    for (const Case& c : cases) {
        CSplinePoint key;
        key.SetKeyPointValue(10, 20, c.tangent);
        EXPECT_EQ(C2DPoint(key), C2DPoint(10, 20));
        EXPECT_EQ(C2DPoint(*key.GetLeftControlPoint()), C2DPoint(10 - c.offset.GetEW(), 20 - c.offset.GetNS()));
        EXPECT_EQ(C2DPoint(*key.GetRightControlPoint()), C2DPoint(10 + c.offset.GetEW(), 20 + c.offset.GetNS()));
    }
}

TEST(CSpline, ReshapeZeroMakesEverySegmentStraight)
{
    auto spline = WavySpline();
    // Preset 0 applies to every segment and must give equal shares of frame and value, which the
    // loop checks close to both ends and in the middle.
    spline->Reshape(0);
    auto& keys = spline->GetPointList();
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        C2DPoint const a(*keys[k]);
        C2DPoint const b(*keys[k + 1]);
        for (double t : {0.1, 0.5, 0.9}) {
            double const frame = a.GetEW() + t * (b.GetEW() - a.GetEW());
            EXPECT_NEAR(spline->ValueAt(frame), a.GetNS() + t * (b.GetNS() - a.GetNS()), 1e-9);
        }
    }
}

TEST(CSpline, ReshapePresetsShapeTheHandlesOfOneSegment)
{
    struct Case
    {
        short preset;
        C2DPoint right;
        C2DPoint left;
    } const cases[] = {
        {1, C2DPoint(12.5, 10), C2DPoint(17.5, 30)}, {2, C2DPoint(15, 10), C2DPoint(15, 30)},
        {3, C2DPoint(10, 30), C2DPoint(11, 30)},     {4, C2DPoint(19, 10), C2DPoint(20, 10)},
        {5, C2DPoint(10, 15), C2DPoint(20, 25)},     {6, C2DPoint(10, 20), C2DPoint(20, 20)},
    };
    for (const Case& c : cases) {
        auto spline = MakeSpline({{0, 0}, {10, 10}, {20, 30}});
        // The second argument is the number of the key that opens the segment. Only that key's
        // right handle and the next key's left handle change.
        spline->ReshapeOneSegment(c.preset, 1);
        auto& keys = spline->GetPointList();
        EXPECT_EQ(C2DPoint(*keys[1]->GetRightControlPoint()), c.right) << c.preset;
        EXPECT_EQ(C2DPoint(*keys[2]->GetLeftControlPoint()), c.left) << c.preset;
        EXPECT_EQ(C2DPoint(*keys[0]->GetRightControlPoint()), C2DPoint(0, 0)) << "other segments stay";
    }
}

TEST(CSpline, RemovingAKeyRenumbersTheKeysAndTheirHandles)
{
    auto spline = MakeSpline({{0, 0}, {5, 1}, {10, 2}, {15, 3}});
    spline->RemovePoint(1);
    auto& keys = spline->GetPointList();
    ASSERT_EQ(KeyFrames(*spline), (std::vector<double>{0, 10, 15}));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The two keys after the removed one move down by one, and their handle ids move down by
        // two to keep to 2i and 2i + 1.
        EXPECT_EQ(keys[i]->GetPointNumber(), static_cast<short>(i));
        EXPECT_EQ(keys[i]->GetLeftControlPointID(), static_cast<short>(2 * i));
        EXPECT_EQ(keys[i]->GetRightControlPointID(), static_cast<short>(2 * i + 1));
    }
    spline->RemovePoint(0);
    // Three keys are left, so 2 is now the number of the last one and is refused like 0. No key
    // has the number 7.
    spline->RemovePoint(2);
    spline->RemovePoint(7);
    EXPECT_EQ(keys.size(), 3u) << "end keys and unknown numbers stay";
}

double Length(const C2DPoint& handle, const C2DPoint& key)
{
    return std::hypot(handle.GetEW() - key.GetEW(), handle.GetNS() - key.GetNS());
}

TEST(CSpline, AlignedEqualModeMirrorsTheOppositeHandle)
{
    struct Case
    {
        C2DPoint request;
        double length;
    } const cases[] = {
        {C2DPoint(13, 60), std::hypot(3.0, 10.0)}, // the mirror fits
        {C2DPoint(19, 50), 7.0},                   // the mirror slides to the previous key's handle frame
    };
    for (const Case& c : cases) {
        auto spline = MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 3, 0}, {20, 100, -3, 0, 0, 0}});
        CFunctionPoint& key = *spline->GetPointList()[1];
        // The call returns where the handle really ended up, which can differ from the requested
        // point. Id 3 is the right handle of key 1.
        C2DPoint const moved =
            spline->MoveControlPoint(3, CFunctionBase::ePointModeC1, c.request.GetEW(), c.request.GetNS());
        C2DPoint const right(*key.GetRightControlPoint());
        C2DPoint const left(*key.GetLeftControlPoint());
        EXPECT_NEAR(moved.GetEW(), right.GetEW(), 1e-12);
        EXPECT_NEAR(Length(right, key), c.length, 1e-4);
        EXPECT_NEAR(Length(left, key), c.length, 1e-4);
        EXPECT_NEAR(right.GetEW() - key.GetEW(), key.GetEW() - left.GetEW(), 1e-4);
        EXPECT_NEAR(right.GetNS() - key.GetNS(), key.GetNS() - left.GetNS(), 1e-4);
    }
}

TEST(CSpline, AlignedModeTurnsTheOppositeHandleAndKeepsItsLength)
{
    auto spline = MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -2, 0, 3, 0}, {20, 100, -3, 0, 0, 0}});
    CFunctionPoint& key = *spline->GetPointList()[1];
    // The right handle moves by (4, 3), a direction of length 5. The left one turns to the
    // opposite direction but keeps its length of 2, which puts it at (8.4, 48.8).
    spline->MoveControlPoint(3, CFunctionBase::ePointModeG1, 14, 53);
    C2DPoint const left(*key.GetLeftControlPoint());
    EXPECT_NEAR(Length(left, key), 2.0, 1e-9);
    EXPECT_NEAR((left.GetNS() - 50) / (left.GetEW() - 10), 3.0 / 4.0, 1e-5);
    EXPECT_LT(left.GetEW(), 10);
}

TEST(CSpline, CornerModeKeepsAHandleWithinItsSegment)
{
    auto spline = MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 3, 0}, {20, 100, -3, 0, 0, 0}});
    CFunctionPoint& key = *spline->GetPointList()[1];
    // The requested frame 30 is cut to 17, where the next key's left handle stands, because
    // handles that cross would let the frame run backwards. The value is not limited.
    C2DPoint const moved = spline->MoveControlPoint(3, CFunctionBase::ePointModeG0, 30, 70);
    EXPECT_NEAR(moved.GetEW(), 17, 1e-12) << "not past the next key's left handle";
    EXPECT_NEAR(moved.GetNS(), 70, 1e-4);
    EXPECT_EQ(C2DPoint(*key.GetLeftControlPoint()), C2DPoint(7, 50)) << "the opposite handle stays";
    // Id 2 is the left handle of the same key. Frame 12 lies to the right of the key, so the
    // handle stops at the key's own frame, 10.
    spline->MoveControlPoint(2, CFunctionBase::ePointModeG0, 12, 40);
    EXPECT_EQ(key.GetLeftControlPoint()->GetEW(), 10) << "a left handle stays left of its key";
}

// The outer handles of the end keys have no neighbour: they stay on their side of their key and the move is defined.
TEST(CSpline, OuterHandlesOfTheEndKeysMoveOnTheirSideOfTheKey)
{
    for (auto mode : {CFunctionBase::ePointModeG0, CFunctionBase::ePointModeG1, CFunctionBase::ePointModeC1}) {
        CSpline spline(0, 0, 10, 10, false);
        // Id 0 is the left handle of the first key. Frame 5 is on the wrong side and is cut to the
        // key's frame 0, while -4 below is accepted because no neighbour limits it.
        C2DPoint const left = spline.MoveControlPoint(0, mode, 5, 3);
        EXPECT_EQ(left.GetEW(), 0);
        EXPECT_NEAR(left.GetNS(), 3, 1e-5);
        C2DPoint const farLeft = spline.MoveControlPoint(0, mode, -4, 2);
        EXPECT_EQ(farLeft.GetEW(), -4);
        // Id 3 is the right handle of the last key, so the request for frame 2 is held at the
        // key's frame 10.
        C2DPoint const right = spline.MoveControlPoint(3, mode, 2, 12);
        EXPECT_EQ(right.GetEW(), 10);
        EXPECT_EQ(C2DPoint(*spline.GetPointList()[1]->GetRightControlPoint()), right);
    }
}

TEST(CSpline, HandleDraggedOntoItsKeyStaysANumber)
{
    for (auto mode : {CFunctionBase::ePointModeG0, CFunctionBase::ePointModeG1, CFunctionBase::ePointModeC1}) {
        auto spline = MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 3, 0}, {20, 100, -3, 0, 0, 0}});
        // Dropped on its key, the handle has no direction and no length. A mode that lines up the
        // opposite handle would divide by zero without a special case, and the NaN would then
        // spread to the curve.
        C2DPoint const moved = spline->MoveControlPoint(3, mode, 10, 50);
        EXPECT_EQ(moved, C2DPoint(10, 50));
        for (const auto& key : spline->GetPointList()) {
            EXPECT_FALSE(std::isnan(key->GetLeftControlPoint()->GetNS()));
            EXPECT_FALSE(std::isnan(key->GetRightControlPoint()->GetNS()));
        }
    }
}

TEST(CSpline, MovingAnUnknownHandleChangesNothing)
{
    CSpline spline(0, 0, 10, 10, false);
    EXPECT_EQ(spline.MoveControlPoint(9, CFunctionBase::ePointModeG0, 1, 1), C2DPoint(-1, -1));
    // Handle 1 does exist, so here it is the unknown mode alone that makes the call fail. Both
    // refusals answer (-1, -1) and leave the handle at (3, 0).
    EXPECT_EQ(spline.MoveControlPoint(1, static_cast<CFunctionBase::enPointMode>(7), 1, 1), C2DPoint(-1, -1));
    EXPECT_EQ(C2DPoint(*spline.GetPointList()[0]->GetRightControlPoint()), C2DPoint(3, 0));
}

TEST(CSpline, HandlesArePickedWithinATenthOfAFrameAndValue)
{
    CSpline spline(0, 0, 10, 10, false); // key 1's left handle, id 2, at (7, 10)
    EXPECT_EQ(spline.GetControlPointID(7, 10), 2);
    // Both coordinates are off by 0.09 and still hit. The next two calls miss by 0.11 in one
    // coordinate each and return 0.
    EXPECT_EQ(spline.GetControlPointID(7.09, 9.91), 2);
    EXPECT_EQ(spline.GetControlPointID(7.11, 10), 0);
    EXPECT_EQ(spline.GetControlPointID(7, 9.89), 0);
    EXPECT_EQ(spline.GetControlPoint(2), spline.GetPointList()[1]->GetLeftControlPoint());
    // Two keys have the ids 0 to 3, so 4 is the first unknown id and gives null.
    EXPECT_EQ(spline.GetControlPoint(4), nullptr);
}

TEST(CSpline, TangentIsTheUnitDirectionOfTheCurve)
{
    auto spline = WavySpline();
    auto& keys = spline->GetPointList();
    C2DPoint const inside = spline->GetTangentAtFrame(23.0);
    C2DPoint const expected = ControlsOf(*spline, 2).DirectionAtFrame(23.0);
    EXPECT_NEAR(inside.GetEW(), expected.GetEW(), 0.02);
    EXPECT_NEAR(inside.GetNS(), expected.GetNS(), 0.02);

    BezierControls const first = ControlsOf(*spline, 0);
    // The derivative at the start of the curve points along the first handle, (3, 25), and is
    // divided by its length because the tangent has unit length. That gives roughly (0.12, 0.99).
    double const startLength = std::hypot(first.DX(0), first.DY(0));
    C2DPoint const start = spline->GetTangentAtFrame(0.0);
    EXPECT_NEAR(start.GetEW(), first.DX(0) / startLength, 0.05);
    EXPECT_NEAR(start.GetNS(), first.DY(0) / startLength, 0.05);

    BezierControls const last = ControlsOf(*spline, keys.size() - 2);
    double const endLength = std::hypot(last.DX(1), last.DY(1));
    // The last key opens no segment, so its tangent has to come from the end of the segment before
    // it.
    C2DPoint const end = spline->GetTangentAtFrame(30.0);
    EXPECT_NEAR(end.GetEW(), last.DX(1) / endLength, 0.05);
    EXPECT_NEAR(end.GetNS(), last.DY(1) / endLength, 0.05);

    // Beyond either end there is no curve to follow, and the result is a default point rather than
    // a direction.
    EXPECT_EQ(spline->GetTangentAtFrame(31.0), C2DPoint());
    EXPECT_EQ(spline->GetTangentAtFrame(-1.0), C2DPoint());
}

TEST(CSpline, SamplesHoldConstantSegmentsAndEndOnTheNextKey)
{
    auto spline = MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 3, 0, true}, {20, 100, -3, 0, 0, 0}});
    CDiscretizedCurve curve;
    spline->DiscretizeCurve(curve, 5);
    // Five steps in each of two segments plus the starting sample make 11. Samples 0 to 5 belong
    // to the curved segment and 6 to 10 to the held one.
    ASSERT_EQ(curve.GetCurveLength(), 1 + 5 * 2);
    CCurvePoint sample;
    // The held samples keep 50 and carry the constant mark, but the last sample is left out of the
    // loop. It lies on the next key and takes that key's value of 100.
    for (int i = 6; i < 10; ++i) {
        curve.GetCurvePoint(i, sample);
        EXPECT_EQ(sample.GetNS(), 50);
        EXPECT_TRUE(sample.IsConstant());
    }
    curve.GetCurvePoint(10, sample);
    EXPECT_EQ(C2DPoint(sample), C2DPoint(20, 100));
    curve.GetCurvePoint(3, sample);
    EXPECT_NEAR(sample.GetNS(), BezierValue(*spline, sample.GetEW()), 1e-9);
}

TEST(CSpline, SamplesPullOverlongHandlesInsideTheirSegment)
{
    // Each handle reaches 25 frames into a segment of 10. Taken as they are, the frame would climb
    // to about 8.6 at a quarter of the curve and be back at 5 halfway, so samples in order would
    // go back in time.
    auto spline = MakeSpline({{0, 0, 0, 0, 25, 10}, {10, 10, -25, 0, 0, 0}});
    CDiscretizedCurve curve;
    spline->DiscretizeCurve(curve, 10);
    CCurvePoint previous;
    curve.GetCurvePoint(0, previous);
    for (int i = 1; i < curve.GetCurveLength(); ++i) {
        CCurvePoint sample;
        curve.GetCurvePoint(i, sample);
        EXPECT_GE(sample.GetEW(), previous.GetEW()) << "samples run forward in frame";
        previous = sample;
    }
}

TEST(CSpline, ConvertFollowsTheSlopesOfTheSource)
{
    // The line rises by 10 a frame, and the handles must take over that slope for the spline to
    // give 45 at frame 4.5. The source key is set not to hold, since a held segment would not rise
    // at all.
    CInterpolation line(0, 0, 9, 90);
    line.SetConstantKeyFrame(0, false);
    CSpline spline;
    spline.Convert(line);
    EXPECT_EQ(KeyFrames(spline), (std::vector<double>{0, 9}));
    for (double frame : {1.0, 4.5, 7.0})
        EXPECT_NEAR(spline.ValueAt(frame), 10 * frame, 0.01);
    EXPECT_EQ(spline.GetPointList()[0]->GetRightControlPointID(), 1);
    EXPECT_EQ(spline.GetPointList()[1]->GetLeftControlPointID(), 2);
    EXPECT_EQ(spline.GetPointList()[1]->GetRightControlPointID(), 3);
}

TEST(CSpline, MakeCopyFromValuesThenStraightReshapeJoinsTheValues)
{
    std::vector<double> values{3, 7, 2, 9, 4};
    CSpline spline;
    // The arguments after the list are the first frame and the number of values, so the keys land
    // on frames 10 to 14.
    spline.MakeCopyFromValues(values, 10, 5, false);
    EXPECT_EQ(KeyFrames(spline), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_EQ(KeyValues(spline), values);
    // Straightening makes the values between keys predictable: frame 12.5 lies midway between 2
    // and 9, which is 5.5.
    spline.Reshape(0);
    EXPECT_NEAR(spline.ValueAt(12.5), 5.5, 1e-9);
}

TEST(CSpline, DuplicatePointCarriesTheHandlesAlong)
{
    ScenePreferencesGuard preferences(true, false);
    auto spline = MakeSpline({{0, 0, 0, 0, 2, 0}, {5, 40, -2, -6, 1, 3}, {20, 100, -3, 0, 0, 0}});
    // The key at frame 5 is copied to frame 12 with its value of 40 and its number is returned.
    // The handles keep their offsets, so (-2, -6) puts the left one at (10, 34) and (1, 3) puts
    // the right one at (13, 43).
    int const number = spline->DuplicatePoint(5, 12, false);
    ASSERT_EQ(number, 2);
    CFunctionPoint& copy = *spline->GetPointList()[2];
    EXPECT_EQ(C2DPoint(copy), C2DPoint(12, 40));
    EXPECT_EQ(C2DPoint(*copy.GetLeftControlPoint()), C2DPoint(10, 34));
    EXPECT_EQ(C2DPoint(*copy.GetRightControlPoint()), C2DPoint(13, 43));
    EXPECT_EQ(copy.GetLeftControlPointID(), 4);
}

} // namespace

namespace {

// Splines whose segments the lookup must read exactly as the spline does: handles neither flat nor symmetric, a
// constant key, handles reaching beyond their segment (the frames fold back along the curve), one key, none.
std::vector<std::unique_ptr<CSpline>> CSplineTest_LookupCases()
{
    std::vector<std::unique_ptr<CSpline>> cases;
    cases.push_back(WavySpline());
    cases.push_back(std::make_unique<CSpline>(0, 0, 1999, 100, false));
    cases.push_back(MakeSpline({{0, 0, 0, 0, 4, 10}, {8, 30, -2, 0, 2, 0, true}, {20, 50, -3, 5, 0, 0}}));
    // Both handles are longer than the segment of 10 frames, so one frame can be met at several
    // points of the curve. The lookup has to settle on the same point as the spline.
    cases.push_back(MakeSpline({{0, 0, 0, 0, 14, 60}, {10, 40, -15, -30, 0, 0}}));
    cases.push_back(MakeSpline({{5, 7}}));
    cases.push_back(std::make_unique<CSpline>());
    return cases;
}

// Equal, or both not a number (a frame that is not a number gives no number either way).
bool CSplineTest_Same(double a, double b)
{
    // A NaN never equals itself, so a plain comparison would report a difference where both sides
    // agree.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// The lookup remembers where its last answer lay: frames asked in order, backwards and at random give the same.
TEST(CSpline, LookupAnswersBitForBitAsTheSpline)
{
    std::vector<double> ascending{-3.0};
    // Steps of a sixteenth cover the short splines closely and are exact in binary, so they fall
    // on whole frames too. From 40 on, wider steps are enough to cross the spline of 1999 frames
    // and pass its end.
    for (double frame = -2.0; frame < 2005.0; frame += frame < 40.0 ? 0.0625 : 7.3)
        ascending.push_back(frame);
    std::vector<double> descending(ascending.rbegin(), ascending.rend());
    std::vector<double> scattered = ascending;
    // The fixed seed repeats the same order on every run with the same library, so a failure can
    // be reproduced.
    std::shuffle(scattered.begin(), scattered.end(), std::mt19937(7));
    for (const auto& spline : CSplineTest_LookupCases()) {
        for (const std::vector<double>* order : {&ascending, &descending, &scattered}) {
            // Each order gets a fresh lookup, so nothing remembered from one order can help or
            // spoil the next.
            CSpline::Lookup lookup(*spline);
            std::vector<double> frames = *order;
            for (const auto& key : spline->GetPointList())
                frames.push_back(key->GetEW());
            // The odd frames come last, and 3.0 closes the list to show that the lookup still
            // answers properly after a NaN and both infinities.
            for (double odd :
                 {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 3.0})
                frames.push_back(odd);
            for (double frame : frames) {
                EXPECT_TRUE(CSplineTest_Same(lookup.ValueAt(frame), spline->ValueAt(frame))) << frame;
                // The segment number starts one below the first key and ends one past the last, so
                // pairs that are not segments must also agree. The size is cast to int because
                // comparing -1 with an unsigned size would end the loop at once.
                for (int left = -1; left <= static_cast<int>(spline->GetPointList().size()); ++left) {
                    EXPECT_TRUE(CSplineTest_Same(lookup.CurveValue(left, left + 1, frame),
                                                 spline->CurveValue(left, left + 1, frame)))
                        << frame << " segment " << left;
                }
                EXPECT_EQ(lookup.CurveValue(0, 2, frame), 0.0);
            }
        }
    }
}

TEST(CSpline, FrameLookupThroughTheLookupFindsTheSameFrames)
{
    for (const auto& spline : CSplineTest_LookupCases()) {
        CSpline::Lookup lookup(*spline);
        // The reader holds the lookup by reference, so the searches below share one lookup along
        // with what it remembers. It must not outlive that lookup.
        auto reader = [&lookup](int left, int right, double frame) { return lookup.CurveValue(left, right, frame); };
        // Each way of searching fills its own curve, so neither can hide a difference by using the
        // samples of the other.
        CDiscretizedCurve plain;
        CDiscretizedCurve through;
        for (double start : {0.0, 3.5, 9.0}) {
            // The values run past both ends of the curves, so searches that find no frame are
            // compared as well. The frames must be equal to the last bit.
            for (double value = -5.0; value <= 105.0; value += 0.7) {
                EXPECT_EQ(spline->FrameFromValueThrough(through, value, start, reader),
                          spline->FrameFromValue(plain, value, start))
                    << value << " from " << start;
            }
        }
    }
}
