/*
 * Tests the adapters through which functions of different meaning are edited. An adapter finds the
 * function in its CFunctionBox at the time of the call, limits the requested value and passes it
 * on. Field of view is held to 10 to 150 and peg values to 10000 either way, while velocity keys
 * run from 0 to 100 without falling and keep their handles inside their segments. The scale
 * adapter can also replace the function in its box with one of another kind, using a second box as
 * the velocity reference.
 */
#include "MotionTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFOVFunctionAdapter.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CRotationFunctionAdapter.h"
#include "document/motion/CScaleFunctionAdapter.h"
#include "document/motion/CShearingFunctionAdapter.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "document/motion/CVelocityFunctionAdapter.h"

#include <gtest/gtest.h>

namespace {

using namespace MotionTest;

TEST(FunctionAdapter, FieldOfViewStaysWithinItsRange)
{
    CFunctionBox box(std::make_unique<CSpline>(0, 50, 10, 60, false));
    CFOVFunctionAdapter adapter(&box);
    double frame = 0;
    struct Case
    {
        double request;
        double result;
    } const cases[] = {{200, 150}, {5, 10}, {70, 70}};
    for (const Case& c : cases) {
        double value = c.request;
        adapter.MovePoint(0, value, frame);
        EXPECT_EQ(box.Get()->ValueAt(0), c.result) << c.request;
    }
    C2DPoint const moved = adapter.MoveControlPoint(1, CFunctionBase::ePointModeG0, 3, 300);
    EXPECT_NEAR(moved.GetNS(), 150, 1e-4);
    EXPECT_LE(box.Get()->GetControlPoint(1)->GetNS(), 150);
    EXPECT_TRUE(adapter.AllowReshapeConstant());
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveBezier);
}

TEST(FunctionAdapter, PegValuesAndTheirHandlesStopAtTenThousand)
{
    CFunctionBox rotation(MakeSpline({{0, 0, -2, 5, 2, 50}, {10, 100, -2, -50, 2, 50}}));
    CFunctionBox skew(MakeSpline({{0, 0, -2, 5, 2, 50}, {10, 100, -2, -50, 2, 50}}));
    CFunctionBox scale(MakeSpline({{0, 0, -2, 5, 2, 50}, {10, 100, -2, -50, 2, 50}}));
    CRotationFunctionAdapter rotationAdapter(&rotation);
    CShearingFunctionAdapter skewAdapter(&skew);
    CScaleFunctionAdapter scaleAdapter(&scale, nullptr);
    for (CFunctionAdapter* adapter :
         std::initializer_list<CFunctionAdapter*>{&rotationAdapter, &skewAdapter, &scaleAdapter}) {
        double value = 19990;
        double frame = 0;
        adapter->MovePoint(1, value, frame);
        CFunctionPoint& key = *adapter->GetKeyPoint(1);
        // The frame goes in as 0 and comes back as the moved key's own frame.
        EXPECT_EQ(frame, 10);
        EXPECT_EQ(key.GetNS(), 10000);
        // This handle started 50 below its key. Had it followed the limited key it would stand at
        // 9950, so 10000 means it was carried by the requested distance and then limited by
        // itself.
        EXPECT_EQ(key.GetLeftControlPoint()->GetNS(), 10000);
        EXPECT_EQ(key.GetRightControlPoint()->GetNS(), 10000);
        value = -20000;
        adapter->MovePoint(0, value, frame);
        EXPECT_EQ(adapter->GetKeyPoint(0)->GetNS(), -10000);
    }
}

TEST(FunctionAdapter, AdaptersForwardToTheFunctionHeldAtEachCall)
{
    CFunctionBox box(std::make_unique<CSpline>(0, 0, 10, 10, true));
    CRotationFunctionAdapter adapter(&box);
    EXPECT_EQ(adapter.GetDuration(), 11);
    // The box gets a new function while the adapter still points at the box. An adapter that
    // remembered the function between calls would fail from here on.
    box.Set(std::make_unique<CInterpolation>(0, 0, 20, 40));
    EXPECT_EQ(adapter.GetDuration(), 21);
    EXPECT_DOUBLE_EQ(adapter.ValueAt(5), 10);
    EXPECT_EQ(&adapter.GetPointList(), &box.Get()->GetPointList());
    EXPECT_FALSE(adapter.IsKeyPoint(0)) << "the adapter's own list is empty";
    CDiscretizedCurve curve;
    // The line rises 2 per frame, so 30 is reached at frame 15.
    EXPECT_NEAR(adapter.FrameFromValue(curve, 30, 0), 15, 1e-9);
    adapter.SetConstantKeyFrame(0, true);
    EXPECT_TRUE(box.Get()->GetPointList()[0]->GetConstantKeyFrame());
    adapter.ChangeDuration(31);
    EXPECT_EQ(box.Get()->GetDuration(), 31);
}

TEST(FunctionAdapter, AnAdapterWithoutAFunctionDoesNothing)
{
    CVelocityFunctionAdapter velocity;
    CScaleFunctionAdapter scale;
    // Without a box, edits do nothing and queries give neutral results. Callers must be ready for
    // null from Duplicate and (-1, -1) from MoveControlPoint.
    for (CFunctionAdapter* adapter : std::initializer_list<CFunctionAdapter*>{&velocity, &scale}) {
        double value = 5;
        double frame = -1;
        adapter->MovePoint(0, value, frame);
        adapter->AddPoint(false, false, 3, 3, true);
        adapter->ChangeCurveType(eSPCurveVelocityBased);
        EXPECT_EQ(frame, -1);
        EXPECT_EQ(adapter->ValueAt(3), 0);
        EXPECT_EQ(adapter->MoveControlPoint(1, CFunctionBase::ePointModeG0, 1, 1), C2DPoint(-1, -1));
        EXPECT_TRUE(adapter->GetPointList().empty());
        EXPECT_EQ(adapter->Duplicate(true), nullptr);
    }
}

TEST(FunctionAdapter, VelocityKeysKeepTheEndsAndTheirOrder)
{
    CFunctionBox box(MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 2, 0}, {15, 70, -2, 0, 2, 0}, {20, 100, -2, 0}}));
    CVelocityFunctionAdapter adapter(&box);
    double frame = 0;
    // The end keys stay at 0 and 100 whatever is asked. Inner keys stop at their neighbours: key 2
    // may come down level with key 1 at 50, but it stays 0.01 short of 100, and key 1 stays 0.01
    // above 0.
    struct Case
    {
        short number;
        double request;
        double result;
    } const cases[] = {{0, 30, 0}, {3, 50, 100}, {2, 30, 50}, {2, 99.995, 99.99}, {1, -5, 0.01}};
    for (const Case& c : cases) {
        // Each case works on its own copy, so a key moved in one does not shift the limits in the
        // next.
        auto copy = box.Get()->Duplicate(true);
        CFunctionBox fresh(std::move(copy));
        CVelocityFunctionAdapter freshAdapter(&fresh);
        double value = c.request;
        freshAdapter.MovePoint(c.number, value, frame);
        EXPECT_DOUBLE_EQ(fresh.Get()->GetKeyPoint(c.number)->GetNS(), c.result) << c.number << " to " << c.request;
    }
    EXPECT_FALSE(adapter.AllowReshapeConstant());
    adapter.ReshapeConstant(40);
    EXPECT_EQ(KeyValues(*box.Get()), (std::vector<double>{0, 50, 70, 100}));
}

TEST(FunctionAdapter, MovingAVelocityKeyBringsItsHandlesIntoTheirSegments)
{
    // Moving key 1 to 90 puts two handles out of range: its own right one would land at 120, and
    // the left one of key 2, at 55, is now below the segment's start. Limiting only the moved
    // key's handles would therefore not be enough.
    CFunctionBox box(MakeSpline({{0, 0, 0, 0, 3, 20}, {10, 50, -3, -30, 3, 30}, {20, 100, -3, -45, 0, 0}}));
    CVelocityFunctionAdapter adapter(&box);
    double value = 90;
    double frame = 0;
    adapter.MovePoint(1, value, frame);
    auto& keys = box.Get()->GetPointList();
    EXPECT_EQ(keys[1]->GetNS(), 90);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        EXPECT_GE(keys[i]->GetLeftControlPoint()->GetNS(), keys[i - 1]->GetNS()) << i;
        EXPECT_LE(keys[i]->GetLeftControlPoint()->GetNS(), keys[i]->GetNS()) << i;
        EXPECT_GE(keys[i - 1]->GetRightControlPoint()->GetNS(), keys[i - 1]->GetNS()) << i;
        EXPECT_LE(keys[i - 1]->GetRightControlPoint()->GetNS(), keys[i]->GetNS()) << i;
    }
}

TEST(FunctionAdapter, VelocityHandlesStayWithinTheirSegment)
{
    CFunctionBox box(MakeSpline({{0, 0, 0, 0, 3, 0}, {10, 50, -3, 0, 3, 0}, {20, 100, -3, 0}}));
    CVelocityFunctionAdapter adapter(&box);
    // Number 2 is the left handle of key 1 and 3 the right one. The right handle's segment runs
    // from 50 to 100, so a request of 130 gives 100 and the later 20 gives 50.
    C2DPoint const right = adapter.MoveControlPoint(3, CFunctionBase::ePointModeG0, 13, 130);
    EXPECT_NEAR(right.GetNS(), 100, 1e-4);
    C2DPoint const left = adapter.MoveControlPoint(2, CFunctionBase::ePointModeG0, 7, -40);
    EXPECT_NEAR(left.GetNS(), 0, 1e-4);
    C2DPoint const low = adapter.MoveControlPoint(3, CFunctionBase::ePointModeG0, 13, 20);
    EXPECT_NEAR(low.GetNS(), 50, 1e-4);
}

TEST(FunctionAdapter, NewVelocityKeysAreNeverConstantAndKeepTheirHandlesInside)
{
    ScenePreferencesGuard preferences(false, true);
    CFunctionBox box(std::make_unique<CSpline>(0, 0, 20, 100, false));
    CVelocityFunctionAdapter adapter(&box);
    // Keys exist at frames 0 and 20, so one at 12 becomes number 1. Its handles must fit 0 to 40
    // and 40 to 100.
    int const number = adapter.MakeKeyPoint(12, 40, true, 0.01, false);
    ASSERT_EQ(number, 1);
    CFunctionPoint& key = *box.Get()->GetKeyPoint(1);
    EXPECT_EQ(C2DPoint(key), C2DPoint(12, 40));
    EXPECT_FALSE(key.GetConstantKeyFrame());
    EXPECT_GE(key.GetLeftControlPoint()->GetNS(), 0);
    EXPECT_LE(key.GetLeftControlPoint()->GetNS(), 40);
    EXPECT_GE(key.GetRightControlPoint()->GetNS(), 40);
    EXPECT_LE(key.GetRightControlPoint()->GetNS(), 100);
}

TEST(FunctionAdapter, ScaleFunctionsChangeKindInTheirHolder)
{
    // The velocity-based function made below refers to this box by address. Locals are destroyed
    // in reverse order, so declaring it before the scale box lets it outlive that function.
    CFunctionBox velocity(MakeSpline({{0, 0, 0, 0, 6, 0}, {20, 100, -4, 0, 0, 0}}));
    CFunctionBox scale(MakeSpline({{0, 1, 0, 0, 3, 0}, {10, 2, -3, 0, 3, 0}, {20, 3, -3, 0, 0, 0}}));
    CScaleFunctionAdapter adapter(&scale, &velocity);
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveBezier);

    adapter.ChangeCurveType(eSPCurveVelocityBased);
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveVelocityBased);
    auto* const velocityBased = dynamic_cast<CVelocityBased*>(scale.Get());
    ASSERT_NE(velocityBased, nullptr);
    EXPECT_EQ(velocityBased->GetReferenceFunction(), &velocity);
    EXPECT_EQ(KeyFrames(*scale.Get()), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(KeyValues(*scale.Get()), (std::vector<double>{1, 2, 3}));
    double const v0 = velocity.Get()->ValueAt(0);
    double const v10 = velocity.Get()->ValueAt(10);
    // The scale goes from 1 to 2 between frames 0 and 10, so the added part is simply the share of
    // the velocity's travel up to frame 10, not of its full 100.
    EXPECT_NEAR(adapter.ValueAt(4), 1 + (velocity.Get()->ValueAt(4) - v0) / (v10 - v0), 1e-12);

    // This kind can be reported but not asked for: the request leaves the function as it is, while
    // the interpolation set at the end does report it.
    adapter.ChangeCurveType(eSPCurveOther);
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveVelocityBased);
    adapter.ChangeCurveType(eSPCurveBezier);
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveBezier);
    EXPECT_EQ(KeyValues(*scale.Get()), (std::vector<double>{1, 2, 3}));
    scale.Set(std::make_unique<CInterpolation>(0, 1, 5, 2));
    EXPECT_EQ(adapter.GetCurveType(), eSPCurveOther);
}

TEST(FunctionAdapter, OnlyTheScaleAdapterChangesKinds)
{
    CFunctionBox box(std::make_unique<CSpline>(0, 0, 10, 10, false));
    // Comparing addresses also catches a swap for a function with the same keys, which comparing
    // values would miss.
    CFunctionBase* const before = box.Get();
    CRotationFunctionAdapter rotation(&box);
    CVelocityFunctionAdapter velocity(&box);
    rotation.ChangeCurveType(eSPCurveVelocityBased);
    velocity.ChangeCurveType(eSPCurveVelocityBased);
    EXPECT_EQ(box.Get(), before);
}

} // namespace
