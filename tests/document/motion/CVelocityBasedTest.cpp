/*
 * Tests a keyed function whose pace between two keys is borrowed from a second function, the
 * reference. Within a segment it covers the same share of its value change as the reference covers
 * of its own over those frames. The reference sits in a CFunctionBox passed by address, so the box
 * has to outlive the function using it. Without a reference, or with a flat one, segments run
 * straight.
 */
#include "MotionTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CVelocityBased.h"

#include <gtest/gtest.h>

namespace {

using namespace MotionTest;

// Stores one value per frame from frame 0, so {0, 10, 20, 60, 100} spans frames 0 to 4 with uneven
// speed.
CFunctionBox LinearBox(std::vector<double> values)
{
    auto reference = std::make_unique<CInterpolation>();
    reference->MakeCopyFromValues(values, 0, static_cast<int>(values.size()), false);
    return CFunctionBox(std::move(reference));
}

TEST(CVelocityBased, ALinearReferenceGivesStraightSegments)
{
    // The reference climbs 5 per frame. At frame 5 it has done 25 of 100, so the function adds a
    // quarter of its 40 to 10.
    auto reference = std::make_unique<CInterpolation>(0, 0, 20, 100);
    CFunctionBox box(std::move(reference));
    CVelocityBased function(0, 10, 20, 50);
    function.SetReferenceFunction(&box);
    for (double frame : {0.0, 5.0, 12.5, 20.0})
        EXPECT_NEAR(function.ValueAt(frame), 10 + 2 * frame, 1e-9);
}

TEST(CVelocityBased, AFlatReferenceGivesAStraightSegment)
{
    // A reference that stays at 40 has no travel to take a share of, so progress follows the
    // frame: 10 + 40 * 5 / 20 = 20.
    CFunctionBox box(std::make_unique<CInterpolation>(0, 40, 20, 40));
    CVelocityBased function(0, 10, 20, 50);
    function.SetReferenceFunction(&box);
    EXPECT_NEAR(function.ValueAt(5), 20, 1e-9);
    CVelocityBased unreferenced(0, 10, 20, 50);
    EXPECT_NEAR(unreferenced.ValueAt(5), 20, 1e-9) << "without a reference segments run straight";
}

TEST(CVelocityBased, SegmentsMoveInProportionToTheReference)
{
    CFunctionBox box(std::make_unique<CInterpolation>());
    std::vector<double> values{0, 15, 30, 45, 60, 75, 80, 85, 90, 95, 100};
    box.Get()->MakeCopyFromValues(values, 0, 11, false);
    CVelocityBased function(0, 1, 10, 2);
    function.SetReferenceFunction(&box);
    // Frame 5 reads 75 of the reference's 100, hence 1 + 0.75 * (2 - 1); a straight segment would
    // give 1.5.
    EXPECT_NEAR(function.ValueAt(5), 1.75, 1e-12);
}

// The share of the reference's travel, found by integrating the reference's slope from its own controls.
TEST(CVelocityBased, ValuesMatchTheIntegratedReferenceSpeed)
{
    CFunctionBox box(MakeSpline({{0, 0, 0, 0, 6, 0}, {20, 100, -4, 0, 0, 0}}));
    CVelocityBased function(0, 1, 20, 2);
    function.AddPoint(false, false, 8, 3, false);
    function.SetReferenceFunction(&box);
    BezierControls const controls = ControlsOf(*box.Get(), 0);
    auto const speed = [&](double frame) {
        double const t = controls.ParameterAt(frame);
        return controls.DY(t) / controls.DX(t);
    };
    struct Segment
    {
        double frame0, value0, frame1, value1;
    } const segments[] = {{0, 1, 8, 3}, {8, 3, 20, 2}};
    for (const Segment& s : segments) {
        double const whole = Integrate(speed, s.frame0, s.frame1);
        for (double frame = s.frame0 + 0.5; frame < s.frame1; frame += 1.25) {
            // Dividing by the integral over the whole segment gives a share from 0 to 1, which
            // starts again at the key on frame 8.
            double const expected = s.value0 + Integrate(speed, s.frame0, frame) / whole * (s.value1 - s.value0);
            EXPECT_NEAR(function.ValueAt(frame), expected, 0.01) << frame;
        }
    }
}

TEST(CVelocityBased, SamplesFollowTheReference)
{
    CFunctionBox box = LinearBox({0, 10, 20, 60, 100});
    CVelocityBased function(0, 0, 4, 8);
    function.SetReferenceFunction(&box);
    CDiscretizedCurve curve;
    function.DiscretizeCurve(curve, 4);
    ASSERT_EQ(curve.GetCurveLength(), 5);
    for (int i = 0; i < 5; ++i) {
        CCurvePoint sample;
        curve.GetCurvePoint(i, sample);
        EXPECT_DOUBLE_EQ(sample.GetEW(), i);
        EXPECT_NEAR(sample.GetNS(), function.ValueAt(i), 1e-12);
    }
}

TEST(CVelocityBased, ChangingTheDurationAlsoExtendsTheReference)
{
    CFunctionBox box(std::make_unique<CSpline>(0, 0, 9, 100, false));
    CVelocityBased function(0, 1, 9, 2);
    function.SetReferenceFunction(&box);
    // A duration counts frames from 0, so 20 makes 19 the last frame. The reference in the box
    // must be lengthened by the same call.
    function.ChangeDuration(20);
    EXPECT_EQ(function.GetDuration(), 20);
    EXPECT_EQ(box.Get()->GetDuration(), 20);
    EXPECT_EQ(function.ValueAt(19), 2);
}

TEST(CVelocityBased, KeysComeAndGoBetweenTheEndsAndAreNumberedInOrder)
{
    CVelocityBased function(0, 0, 10, 10);
    function.AddPoint(false, true, 5, 1, false);
    function.AddPoint(false, false, 2, 1, false);
    // Frame 0 already belongs to the first key and 12 lies past the last, so neither call adds a
    // key.
    function.AddPoint(false, false, 0, 1, false);
    function.AddPoint(false, false, 12, 1, false);
    EXPECT_EQ(KeyFrames(function), (std::vector<double>{0, 2, 5, 10}));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(function.GetPointList()[i]->GetPointNumber(), static_cast<short>(i));
    EXPECT_TRUE(function.GetFunctionPoint(2)->GetConstantKeyFrame());
    function.RemovePoint(1);
    EXPECT_EQ(KeyFrames(function), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(function.GetPointList()[2]->GetPointNumber(), 2);
}

TEST(CVelocityBased, ALoadedFunctionWaitsForItsReference)
{
    CFunctionBox box = LinearBox({0, 90, 100});
    CVelocityBased function(0, 0, 2, 10);
    function.SetReferenceFunction(&box);
    std::unique_ptr<CPersistentObjBase> read = LoadObject(StoredObject(function));
    auto* const loaded = dynamic_cast<CVelocityBased*>(read.get());
    ASSERT_NE(loaded, nullptr);
    // The keys are stored but the link to the reference is not, so it must be set again after
    // loading. Until then frame 1 gives the halfway 5; afterwards 90 of 100 gives 9.
    EXPECT_EQ(loaded->GetReferenceFunction(), nullptr);
    EXPECT_EQ(KeyValues(*loaded), (std::vector<double>{0, 10}));
    EXPECT_NEAR(loaded->ValueAt(1), 5, 1e-9);
    loaded->SetReferenceFunction(&box);
    EXPECT_NEAR(loaded->ValueAt(1), 9, 1e-9);
}

} // namespace
