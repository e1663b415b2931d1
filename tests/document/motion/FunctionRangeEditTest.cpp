/*
 * Checks how the motion functions behave when their range of frames is changed: grown, cut,
 * stretched, offset, cleared, copied from one function to another, or repaired at the ends. The
 * tests build a function from a short key list, run one or more edits on it, and then compare key
 * frames, key values, handles or sampled values with numbers worked out by hand or with an
 * independent Bezier evaluation. Frames start at 0, so a function of duration n has its last key
 * on frame n - 1, and much of the arithmetic below rests on that. Some edits are followed by an
 * explicit Resequence before the keys are read.
 */
#include "MotionTestSupport.h"

#include "document/motion/CFunctionBox.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CInterpolationPoint.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"

#include <gtest/gtest.h>

namespace {

using namespace MotionTest;

// Takes the keys as (frame, value) pairs and numbers them once all are inserted. The callers rely
// on straight lines between keys, so that a value at a cut can be worked out in the head.
std::unique_ptr<CInterpolation> FunctionRangeEditLinear(const std::vector<std::pair<double, double>>& keys)
{
    auto function = std::make_unique<CInterpolation>();
    for (const auto& [frame, value] : keys) {
        auto key = std::make_unique<CInterpolationPoint>();
        key->SetPoint(frame, value);
        function->InsertPoint(std::move(key));
    }
    function->Resequence();
    return function;
}

// Every key between its neighbours' values and every handle between the values of its segment's keys.
void ExpectVelocityRules(CFunctionBase& function)
{
    // The list is held by reference, so the checks read the function's own keys and not copies.
    // The size assertion guards front() and back(); when it fails it leaves this helper, but the
    // calling test goes on.
    auto& keys = function.GetPointList();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys.front()->GetNS(), 0);
    EXPECT_EQ(keys.back()->GetNS(), 100);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        double const low = keys[i - 1]->GetNS();
        double const high = keys[i]->GetNS();
        EXPECT_LE(low, high) << i;
        EXPECT_GE(keys[i]->GetLeftControlPoint()->GetNS(), low) << i;
        EXPECT_LE(keys[i]->GetLeftControlPoint()->GetNS(), high) << i;
        EXPECT_GE(keys[i - 1]->GetRightControlPoint()->GetNS(), low) << i;
        EXPECT_LE(keys[i - 1]->GetRightControlPoint()->GetNS(), high) << i;
    }
}

TEST(FunctionRangeEdit, GrowingAtTheEndHoldsTheLastValue)
{
    // Growing creates a key, and new keys read the Scene preferences. Both are set to off here so
    // that the expected curve does not depend on settings left by something else.
    ScenePreferencesGuard preferences(false, false);
    CSpline spline(0, 5, 9, 8, false);
    // The values are sampled before the edit because ChangeDuration alters the spline in place.
    std::vector<double> before;
    for (int frame = 0; frame <= 9; ++frame)
        before.push_back(spline.ValueAt(frame));
    // Duration 20 puts the new last key on frame 19. The old end key stays on 9, so the added
    // stretch from 9 to 19 has the value 8 at both ends and must stay flat between them.
    spline.ChangeDuration(20, false, false, false);
    EXPECT_EQ(KeyFrames(spline), (std::vector<double>{0, 9, 19}));
    EXPECT_EQ(spline.GetDuration(), 20);
    for (int frame = 0; frame <= 9; ++frame)
        EXPECT_NEAR(spline.ValueAt(frame), before[static_cast<std::size_t>(frame)], 1e-9) << frame;
    for (double frame = 9; frame <= 19; frame += 0.5)
        EXPECT_NEAR(spline.ValueAt(frame), 8, 1e-9) << frame;
}

TEST(FunctionRangeEdit, GrowingAtTheStartHoldsTheFirstValueThenRunsAsBefore)
{
    ScenePreferencesGuard preferences(false, false);
    auto original = MakeSpline({{0, 5, 0, 0, 3, 2}, {9, 8, -2, 1, 0, 0}});
    // The edit runs on a duplicate so that the original stays available as the reference curve.
    auto grown = original->Duplicate(true);
    // Growing from 10 frames to 15 at the start moves the old keys by 5: 0 becomes 5 and 9 becomes
    // 14. A key on frame 0 then holds the first value, 5, up to frame 5.
    ASSERT_TRUE(grown->ExtendDuration(15, true));
    EXPECT_EQ(KeyFrames(*grown), (std::vector<double>{0, 5, 14}));
    for (double frame = 0; frame <= 5; frame += 0.5)
        EXPECT_NEAR(grown->ValueAt(frame), 5, 1e-9) << frame;
    // An old frame f is found at f + 5. The tolerance is wider here because ValueAt is compared
    // with a separate bisection on the handles, not with an exact constant.
    for (double frame = 0; frame <= 9; frame += 0.25)
        EXPECT_NEAR(grown->ValueAt(frame + 5), BezierValue(*original, frame), 0.02) << frame;
}

TEST(FunctionRangeEdit, ShrinkingKeepsTheKeysOfTheFramesKeptAndTheValueWhereItIsCut)
{
    // A cut at the end keeps frames 0 to duration - 1. A cut at the start drops the first (old -
    // new) frames and moves the rest back to 0: with 10 frames cut to 5, old frame 5 becomes 0
    // with the interpolated value 5, and the keys on 6 and 9 become 1 and 4. When the cut meets a
    // key, that key serves as the end and no second one appears.
    struct Case
    {
        char const* name;
        std::vector<std::pair<double, double>> keys;
        short duration;
        bool atStart;
        std::vector<double> frames;
        std::vector<double> values;
    } const cases[] = {
        {"cut between keys", {{0, 0}, {3, 3}, {6, 6}, {9, 9}}, 5, false, {0, 3, 4}, {0, 3, 4}},
        {"cut on a key", {{0, 0}, {4, 8}, {19, 0}}, 5, false, {0, 4}, {0, 8}},
        {"cut at the start", {{0, 0}, {3, 3}, {6, 6}, {9, 9}}, 5, true, {0, 1, 4}, {5, 6, 9}},
        {"cut at the start on a key", {{0, 0}, {4, 8}, {9, 2}}, 6, true, {0, 5}, {8, 2}},
    };
    for (const Case& c : cases) {
        auto function = FunctionRangeEditLinear(c.keys);
        function->ChangeDuration(c.duration, false, false, c.atStart);
        EXPECT_EQ(KeyFrames(*function), c.frames) << c.name;
        EXPECT_EQ(KeyValues(*function), c.values) << c.name;
        EXPECT_EQ(function->GetDuration(), c.duration) << c.name;
        // The test calls no Resequence after the edit, so this shows that the shrink itself leaves
        // the last key's number equal to its index.
        EXPECT_EQ(function->GetPointList().back()->GetPointNumber(), static_cast<short>(c.frames.size() - 1)) << c.name;
    }
}

TEST(FunctionRangeEdit, ShrinkingABezierFunctionKeepsTheCurveOverTheFramesKept)
{
    ScenePreferencesGuard preferences(false, false);
    // The original has 20 frames. Keeping 12 at the end side cuts at frame 11, inside the segment
    // from 8 to 19, so new handles are needed to keep the curve's shape. Keeping 12 at the start
    // side cuts at frame 8, exactly on a key.
    auto const original = MakeSpline({{0, 0, -1, 0, 3, 10}, {8, 40, -3, 5, 4, -2}, {19, 10, -5, 3, 1, 0}});
    for (bool const atStart : {false, true}) {
        auto function = original->Duplicate(true);
        ASSERT_TRUE(function->ExtendDuration(12, atStart));
        EXPECT_EQ(function->GetDuration(), 12);
        // Cutting the start drops 20 - 12 = 8 frames, so new frame f is compared with old frame f
        // + 8.
        int const shift = atStart ? 8 : 0;
        for (double frame = 0; frame <= 11; frame += 0.25)
            EXPECT_NEAR(BezierValue(*function, frame), BezierValue(*original, frame + shift), 1e-3)
                << (atStart ? "start " : "end ") << frame;
    }
}

TEST(FunctionRangeEdit, ShrinkingInsideAConstantSegmentHoldsItsValue)
{
    // The first key is constant: its value 5 holds until the key on frame 10, where the value
    // jumps to 9. Either cut from 11 frames to 6 falls inside that segment.
    auto const original = MakeSpline({{0, 5, 0, 0, 2, 0, true}, {10, 9, -2, 0, 0, 0}});
    for (bool const atStart : {false, true}) {
        auto function = original->Duplicate(true);
        ASSERT_TRUE(function->ExtendDuration(6, atStart));
        // The loop stops short of frame 5 because, after a cut at the start, frame 5 is the old
        // key on 10 and has the value 9.
        for (double frame = 0; frame < 5; frame += 0.5)
            EXPECT_NEAR(function->ValueAt(frame), 5, 1e-9) << (atStart ? "start " : "end ") << frame;
    }
}

TEST(FunctionRangeEdit, ExtendingRefusesWhatCannotBeDone)
{
    auto one = FunctionRangeEditLinear({{0, 4}});
    EXPECT_FALSE(one->ExtendDuration(5, true)) << "a one-frame function cannot grow at its start";
    auto function = FunctionRangeEditLinear({{0, 0}, {9, 9}});
    // A duration of 0 is refused from both sides, and the key check that follows shows that a
    // refused call leaves the keys as they were.
    EXPECT_FALSE(function->ExtendDuration(0, false));
    EXPECT_FALSE(function->ExtendDuration(0, true));
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 9}));
    EXPECT_FALSE(function->ExtendDurationAndScale(10, false)) << "same duration";
}

TEST(FunctionRangeEdit, StretchingScalesFramesAndHandleDistances)
{
    auto original = MakeSpline({{0, 0, -1, 0, 2, 10}, {5, 40, -1, -3, 2, 5}, {10, 20, -2, 4, 1, 0}});
    auto stretched = original->Duplicate(true);
    // The scale is the ratio of last frames, 20 / 10 = 2, and not of durations, 21 / 11. The
    // middle key goes from 5 to 10. Its left handle, 1 frame before it, ends 2 frames before it at
    // 8, and its right handle goes from 7 to 14. The handle values 37 and 45 do not change.
    stretched->ChangeDuration(21, false, true, false);
    auto& keys = stretched->GetPointList();
    EXPECT_EQ(KeyFrames(*stretched), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(C2DPoint(*keys[1]->GetLeftControlPoint()), C2DPoint(8, 37));
    EXPECT_EQ(C2DPoint(*keys[1]->GetRightControlPoint()), C2DPoint(14, 45));
    for (double frame = 0; frame <= 10; frame += 0.25)
        EXPECT_NEAR(stretched->ValueAt(2 * frame), BezierValue(*original, frame), 0.02) << frame;
}

TEST(FunctionRangeEdit, StretchingMergesKeysThatMeetOnAFrame)
{
    auto function = FunctionRangeEditLinear({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // The scale is 2 / 4, which takes the keys to 0, 0.5, 1, 1.5 and 2 before they settle on whole
    // frames. Where keys meet, the expected values show that frame 1 keeps the key from old frame
    // 1 and frame 2 keeps the last key, so both ends of the function survive.
    function->StretchDuration(3);
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(KeyValues(*function), (std::vector<double>{0, 1, 4}));
    function->StretchDuration(1);
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 1, 2})) << "too short to stretch to";
}

TEST(FunctionRangeEdit, StretchingAVelocityBasedFunctionKeepsItsShare)
{
    // The reference runs evenly from 0 at frame 0 to 100 at frame 20, which makes shares of its
    // travel easy to work out.
    CFunctionBox box(std::make_unique<CInterpolation>(0, 0, 20, 100));
    CVelocityBased function(0, 0, 10, 10);
    function.AddPoint(false, false, 4, 2, false);
    function.StretchDuration(21);
    EXPECT_EQ(KeyFrames(function), (std::vector<double>{0, 8, 20}));
    function.SetReferenceFunction(&box);
    // Between the keys on 0 and 8 the reference travels from 0 to 40. At frame 4 it stands at 20,
    // half of that, so the function gives half of the way from 0 to 2.
    EXPECT_NEAR(function.ValueAt(4), 1, 1e-9);
}

// The interior value is scaled by old over new duration, 10 / 20, measured from the end that stays
// in place. Growing at the end gives 40 * 0.5 = 20. Growing at the start moves the key from 5 to
// 15 and scales its distance from 100: 100 - 60 * 0.5 = 70.
TEST(FunctionRangeEdit, ScalingExtensionMovesInteriorValuesTowardTheFixedEnd)
{
    struct Case
    {
        std::vector<std::pair<double, double>> keys;
        short duration;
        bool atStart;
        std::vector<double> frames;
        std::vector<double> values;
    } const cases[] = {
        {{{0, 0}, {5, 40}, {9, 100}}, 20, false, {0, 5, 19}, {0, 20, 100}},
        {{{0, 0}, {5, 40}, {9, 100}}, 20, true, {0, 15, 19}, {0, 70, 100}},
    };
    for (const Case& c : cases) {
        std::vector<KeySpec> specs;
        for (const auto& [frame, value] : c.keys)
            specs.push_back({frame, value, -1, 0, 1, 0});
        auto velocity = MakeSpline(specs);
        EXPECT_TRUE(velocity->ExtendDurationAndScale(c.duration, c.atStart));
        EXPECT_EQ(KeyFrames(*velocity), c.frames);
        EXPECT_EQ(KeyValues(*velocity), c.values);
        // The handles are level with their key, so the left handle must move by the same amount as
        // the key to stay level.
        EXPECT_EQ(velocity->GetPointList()[1]->GetLeftControlPoint()->GetNS(), c.values[1]);
    }
}

TEST(FunctionRangeEdit, ShrinkingAVelocityFunctionKeepsItsTimingAsAShareOfTheFramesKept)
{
    // Linear handles: the velocity runs 0, 40, 100 at frames 0, 5, 19, so at frame 9 it stands at 40 + 4 * 60 / 14.
    auto velocity = MakeSpline({{0, 0, 0, 0, 0, 0}, {5, 40, 0, 0, 0, 0}, {19, 100, 0, 0, 0, 0}});
    ASSERT_TRUE(velocity->ExtendDurationAndScale(10, false));
    EXPECT_EQ(KeyFrames(*velocity), (std::vector<double>{0, 5, 9}));
    double const atNine = 40 + 4 * 60.0 / 14;
    std::vector<double> const values = KeyValues(*velocity);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0);
    // The velocity at the cut is about 57.14 and has to become 100 again, so the kept values are
    // multiplied by 100 / 57.14. The interior key goes from 40 to 70.
    EXPECT_NEAR(values[1], 40 * 100 / atNine, 1e-9);
    EXPECT_EQ(values[2], 100);
    ExpectVelocityRules(*velocity);
}

TEST(FunctionRangeEdit, OffsetPointsDeletesKeysLandingBeforeTheFrame)
{
    auto function = FunctionRangeEditLinear({{0, 0}, {4, 4}, {6, 6}, {12, 12}});
    // The keys from frame 5 on move by -3. The key on 12 lands on 9 and stays, while the key on 6
    // would pass the start frame and is deleted.
    function->OffsetPoints(5, -3);
    function->Resequence();
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 4, 9})) << "6 would land on 3, before 5";
    // A negative start frame and an offset of 0 are both accepted and leave the keys alone.
    function->OffsetPoints(-1, 5);
    function->OffsetPoints(2, 0);
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 4, 9}));
}

TEST(FunctionRangeEdit, InsertingARangeShiftsTheKeysAfterIt)
{
    auto target = FunctionRangeEditLinear({{0, 0}, {10, 10}, {20, 20}});
    auto source = FunctionRangeEditLinear({{0, 100}, {2, 200}, {4, 300}});
    // Five source frames go in at target frame 10, so source keys 0, 2 and 4 land on 10, 12 and
    // 14. The target's own keys from 10 on move by 5 to make room: 10 becomes 15 and 20 becomes
    // 25.
    target->InsertFunctionRange(source.get(), 0, 5, 10, false, true, 7.0f, 2.0f);
    target->Resequence();
    EXPECT_EQ(KeyFrames(*target), (std::vector<double>{0, 10, 12, 14, 15, 25}));
    EXPECT_EQ(KeyValues(*target), (std::vector<double>{0, 100, 200, 300, 10, 20}));
}

// Source and target are the same object, so the range must be taken before the keys shift. In the
// first case the key on 10 moves to 15 when room is made, and a later read of frames 10 to 14
// would find no key. In the second case the end key on 9 takes the interpolated value 9.
TEST(FunctionRangeEdit, InsertingARangeOfTheSameFunctionCopiesItAsItWasBefore)
{
    struct Case
    {
        const char* name;
        int sourceStart;
        int length;
        int targetStart;
        bool endKeys;
        std::vector<double> frames;
        std::vector<double> values;
    } const cases[] = {
        {"a later range copied earlier", 10, 5, 5, false, {0, 5, 15, 25}, {0, 10, 10, 20}},
        {"a range copied onto its own start", 0, 10, 0, true, {0, 9, 10, 20, 30}, {0, 9, 0, 10, 20}},
    };
    for (const Case& c : cases) {
        auto function = FunctionRangeEditLinear({{0, 0}, {10, 10}, {20, 20}});
        function->InsertFunctionRange(function.get(), c.sourceStart, c.length, c.targetStart, c.endKeys, true, 0.0f,
                                      1.0f);
        function->Resequence();
        EXPECT_EQ(KeyFrames(*function), c.frames) << c.name;
        EXPECT_EQ(KeyValues(*function), c.values) << c.name;
    }
}

TEST(FunctionRangeEdit, OverwritingARangeWithEndKeys)
{
    auto target = FunctionRangeEditLinear({{0, 0}, {5, 50}, {20, 0}});
    auto source = FunctionRangeEditLinear({{0, 0}, {5, 50}, {10, 100}});
    // Source frames 3 to 6 replace target frames 4 to 7, and the target key on 5 goes. The source
    // rises 10 a frame, so the end keys get 30 and 60, while the copied key on 5 lands on 6 with
    // 50 + 1.
    target->InsertFunctionRange(source.get(), 3, 4, 4, true, false, 1.0f, 1.0f);
    target->Resequence();
    EXPECT_EQ(KeyFrames(*target), (std::vector<double>{0, 4, 6, 7, 20}));
    EXPECT_EQ(KeyValues(*target), (std::vector<double>{0, 30, 51, 60, 0})) << "the offset reaches copied keys only";
}

TEST(FunctionRangeEdit, CopiedHandlesStayWithinTheirNeighbours)
{
    auto target = MakeSpline({{0, 0, 0, 0, 30, 0}, {40, 0, -30, 0, 0, 0}});
    auto source = MakeSpline({{0, 5, -8, 0, 8, 0}, {10, 5, -8, 0, 8, 0}});
    // The copied keys land on 10 and 20, between handles that were set for a 40-frame segment. The
    // first key's right handle is pulled in from 30 to 10 and the last key's left handle from 10
    // to 20. The copied left handle at 10 - 8 = 2 already fits.
    target->InsertFunctionRange(source.get(), 0, 11, 10, false, false, 0.0f, 1.0f);
    auto& keys = target->GetPointList();
    ASSERT_EQ(KeyFrames(*target), (std::vector<double>{0, 10, 20, 40}));
    EXPECT_EQ(keys[0]->GetRightControlPoint()->GetEW(), 10);
    EXPECT_EQ(keys[1]->GetLeftControlPoint()->GetEW(), 2);
    EXPECT_EQ(keys[3]->GetLeftControlPoint()->GetEW(), 20);
}

TEST(FunctionRangeEdit, ClearingARangeReturnsTheDurationLeft)
{
    auto function = FunctionRangeEditLinear({{0, 0}, {3, 3}, {6, 6}, {9, 9}});
    // An end frame before the start clears nothing and returns the whole duration, 10. The next
    // call removes the keys on 6 and 9, which leaves the last key on 3 and a duration of 4.
    EXPECT_EQ(function->ClearPoints(3, 0), 10);
    EXPECT_EQ(function->ClearPoints(5, 10), 4);
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 3}));
}

TEST(FunctionRangeEdit, FixingVelocityEndsMakesItRunFromZeroToHundred)
{
    // The keys begin after frame 0 and end before frame 9, so both ends must be added. The middle
    // key's handles, at -20 and 180, lie outside the values of their segments and must be brought
    // in.
    auto velocity = MakeSpline({{2, 3, -1, 0, 1, 2}, {5, 60, -1, -80, 1, 120}, {7, 80, -1, -5, 1, 0}});
    velocity->FixFunctionEnds(10, true);
    EXPECT_EQ(KeyFrames(*velocity), (std::vector<double>{0, 2, 5, 7, 9}));
    ExpectVelocityRules(*velocity);
    auto& keys = velocity->GetPointList();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i]->GetPointNumber(), static_cast<short>(i));
}

TEST(FunctionRangeEdit, FixingEndsOfAnEmptyFunctionMakesTwoKeys)
{
    CSpline spline;
    // Even with a duration of 1 an empty function gets two keys, on frames 0 and 1, not one.
    spline.FixFunctionEnds(1, false);
    EXPECT_EQ(KeyFrames(spline), (std::vector<double>{0, 1}));
    auto function = FunctionRangeEditLinear({{3, 7}, {6, 8}});
    // The missing ends take the value of the nearest key: 7 at frame 0 and 8 at frame 11.
    function->FixFunctionEnds(12, false);
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 3, 6, 11}));
    EXPECT_EQ(KeyValues(*function), (std::vector<double>{7, 7, 8, 8}));
}

TEST(FunctionRangeEdit, FixingVelocityScaleLeavesAValidFunctionAlone)
{
    auto velocity = MakeSpline({{0, 0, 0, 0, 2, 5}, {6, 30, -2, -5, 2, 20}, {10, 100, -2, 0, 0, 0}});
    // The repair works in place, so a duplicate keeps the state to compare with.
    auto copy = velocity->Duplicate(true);
    velocity->FixVelocityScale();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(C2DPoint(*velocity->GetPointList()[i]), C2DPoint(*copy->GetPointList()[i]));
        EXPECT_EQ(C2DPoint(*velocity->GetPointList()[i]->GetRightControlPoint()),
                  C2DPoint(*copy->GetPointList()[i]->GetRightControlPoint()));
    }
}

TEST(FunctionRangeEdit, FixingVelocityScaleRepairsADecreasingFunction)
{
    auto velocity = MakeSpline({{0, 0, 0, 0, 2, 5}, {6, 70, -2, 50, 2, 80}, {8, 40, -1, -5, 1, 3}, {10, 100, -2, 0}});
    velocity->FixVelocityScale();
    // The value falls from 70 to 40, which a velocity may not do. The repaired interior values
    // match each key's share of the run: frame 6 of 10 gives 60 and frame 8 of 10 gives 80.
    EXPECT_EQ(KeyValues(*velocity), (std::vector<double>{0, 60, 80, 100}));
    ExpectVelocityRules(*velocity);
}

TEST(FunctionRangeEdit, OffsetFunctionMovesValuesOnly)
{
    auto spline = MakeSpline({{0, 1, -1, 0, 1, 0}, {4, 2, -1, 0, 1, 0}});
    spline->OffsetFunction(10);
    EXPECT_EQ(KeyValues(*spline), (std::vector<double>{11, 12}));
    // Handles hold their own positions, not offsets from the key. This one stays at 1 while its
    // key goes from 1 to 11.
    EXPECT_EQ(spline->GetPointList()[0]->GetRightControlPoint()->GetNS(), 1);
}

} // namespace
