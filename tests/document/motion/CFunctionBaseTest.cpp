/*
 * Checks what the kinds of keyed function have in common: reading a value at a frame, finding and
 * editing keys, finding the frame that reaches a value, and storing keys. Small functions are
 * built from literal keys, straight ones through Linear and Bezier ones through MakeSpline.
 * Lookups by frame and lookups by key number are separate operations and are tested as such. The
 * stream tests store a function, change or cut its bytes at fixed offsets, and load it again.
 * Values are doubles in memory but single precision in the stream, which sets how a loaded
 * function is compared.
 */
#include "MotionTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CInterpolationPoint.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using namespace MotionTest;

// Turns pairs of frame and value into a straight-line function. The keys go in one at a time, and
// Resequence runs once after the last of them.
std::unique_ptr<CInterpolation> Linear(const std::vector<std::pair<double, double>>& keys)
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

TEST(CFunctionBase, ValueAtHoldsTheEndsAndConstantKeys)
{
    auto function = Linear({{0, 0}, {10, 100}, {20, 50}});
    // Key 1 now holds 100 up to its successor, so 19.99 still reads 100 and frame 20 jumps to 50.
    // Frames before the first key and after the last take the end values, while the segment from 0
    // to 10 stays a line, with 25 at frame 2.5.
    function->SetConstantKeyFrame(1, true);
    struct Case
    {
        double frame;
        double value;
    } const cases[] = {{-1, 0}, {2.5, 25}, {10, 100}, {15, 100}, {19.99, 100}, {20, 50}, {25, 50}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(function->ValueAt(c.frame), c.value) << c.frame;

    function->SetConstantKeyFrame(0, true);
    EXPECT_DOUBLE_EQ(function->ValueAt(9.99), 0);
    EXPECT_DOUBLE_EQ(function->ValueAt(10), 100) << "a key's own frame gives its value after a constant key";
}

TEST(CFunctionBase, FunctionsWithFewKeysAreFlat)
{
    CInterpolation empty;
    EXPECT_EQ(empty.ValueAt(3), 0);
    EXPECT_EQ(empty.GetDuration(), 0);
    auto one = Linear({{4, 7}});
    for (double frame : {-5.0, 4.0, 40.0})
        EXPECT_EQ(one->ValueAt(frame), 7);
    // The duration counts frames from 0 up to and including the last key, so a single key at frame
    // 4 gives 5. A function without keys gives 0.
    EXPECT_EQ(one->GetDuration(), 5);
}

TEST(CFunctionBase, SegmentKeyIsTheKeyOpeningTheFramesSegment)
{
    auto function = Linear({{2, 0}, {6, 1}, {9, 2}});
    struct Case
    {
        double frame;
        int key; // -1: none
    } const cases[] = {{-1, -1}, {1, -1}, {2, 0}, {5.5, 0}, {6, 1}, {8, 1}, {9, 2}, {9.5, -1}};
    for (const Case& c : cases) {
        CFunctionPoint* const key = function->GetSegmentKeyPoint(c.frame);
        if (c.key < 0)
            EXPECT_EQ(key, nullptr) << c.frame;
        else
            EXPECT_EQ(key, function->GetPointList()[static_cast<std::size_t>(c.key)].get()) << c.frame;
    }
    // GetKeyPointNumber takes a frame and needs an exact match, so 6.5 gives -1. GetKeyPoint takes
    // a key number instead, and a number past the last key gives null.
    EXPECT_EQ(function->GetKeyPointNumber(6), 1);
    EXPECT_EQ(function->GetKeyPointNumber(6.5), -1);
    EXPECT_EQ(function->GetKeyPoint(2), function->GetPointList()[2].get());
    EXPECT_EQ(function->GetKeyPoint(3), nullptr);
}

TEST(CFunctionBase, MakeKeyPointAddsOnlyWhereTheCurveDiffers)
{
    ScenePreferencesGuard preferences(true, false);
    CSpline spline(0, 0, 20, 100, true);
    // The line has the value 25 at frame 5. A request for 25.005 is within the tolerance of 0.01
    // and adds nothing, while the later request for 40 is 15 away and becomes key 1.
    EXPECT_EQ(spline.MakeKeyPoint(5, 25.005, true, 0.01, false), -1);
    EXPECT_EQ(spline.GetPointList().size(), 2u);
    EXPECT_EQ(spline.MakeKeyPoint(25, 3, false, 0.01, false), -1) << "beyond the last key";
    EXPECT_EQ(spline.MakeKeyPoint(5, 40, true, 0.01, false), 1);
    EXPECT_EQ(KeyValues(spline), (std::vector<double>{0, 40, 100}));
    EXPECT_EQ(spline.MakeKeyPoint(20, 90, true, 0.01, false), 2) << "an existing key takes the value";
    EXPECT_EQ(spline.ValueAt(20), 90);
}

TEST(CFunctionBase, NewKeysFollowTheConstantKeyPreferenceUnlessExempt)
{
    // With the second argument true, a new key comes out constant. The exemption set further down
    // belongs to the function and wins over the preference for keys made after it.
    ScenePreferencesGuard preferences(true, true);
    auto function = Linear({{0, 0}, {10, 10}});
    function->MakeKeyPoint(4, 1, false, 0, false);
    EXPECT_TRUE(function->GetKeyPoint(1)->GetConstantKeyFrame());
    function->SetConstantKeyExempt(true);
    function->MakeKeyPoint(6, 1, false, 0, false);
    EXPECT_FALSE(function->GetKeyPoint(2)->GetConstantKeyFrame());
}

TEST(CFunctionBase, ClearingAnEndKeyReportsItButKeepsIt)
{
    auto function = Linear({{0, 0}, {5, 5}, {10, 10}});
    // The result says that a key was found at the frame, not that it was removed. Frame 0 returns
    // true and keeps its key, frame 5 returns true and loses it, and frame 7 has no key and
    // returns false.
    EXPECT_TRUE(function->ClearKeyPoint(0));
    EXPECT_EQ(function->GetPointList().size(), 3u);
    EXPECT_TRUE(function->ClearKeyPoint(5));
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 10}));
    EXPECT_FALSE(function->ClearKeyPoint(7));
}

TEST(CFunctionBase, InsertPointReplacesTheKeyAtItsFrame)
{
    auto function = Linear({{0, 0}, {5, 5}, {10, 10}});
    auto key = std::make_unique<CInterpolationPoint>();
    key->SetPoint(5, 50);
    // Two keys may not share a frame, so this one takes the place of the old key at 5 and the
    // count stays the same. The key at 7 meets no other and is placed in frame order.
    function->InsertPoint(std::move(key));
    auto later = std::make_unique<CInterpolationPoint>();
    later->SetPoint(7, 70);
    function->InsertPoint(std::move(later));
    function->Resequence();
    EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0, 5, 7, 10}));
    EXPECT_EQ(KeyValues(*function), (std::vector<double>{0, 50, 70, 10}));
}

// The frame at which a Bezier function reaches a value, found from its controls alone.
double FrameOfValue(CFunctionBase& function, double value)
{
    double lo = function.GetPointList().front()->GetEW();
    double hi = function.GetPointList().back()->GetEW();
    // Bisection keeps the wanted value between lo and hi, which holds only while the function
    // rises. A hundred halvings shrink a span of 30 frames past the precision of a double, so the
    // search itself adds no visible error.
    for (int i = 0; i < 100; ++i) {
        double const mid = (lo + hi) / 2;
        (BezierValue(function, mid) < value ? lo : hi) = mid;
    }
    return lo;
}

TEST(CFunctionBase, FrameFromValueInvertsARisingCurve)
{
    auto velocity = MakeSpline({{0, 0, 0, 0, 4, 0}, {12, 30, -3, -10, 3, 10}, {30, 100, -6, 0, 0, 0}});
    // One curve serves all the searches below. FrameFromValue fills it with samples, which the
    // length check confirms: two segments plus the starting sample.
    CDiscretizedCurve curve;
    for (double value : {0.5, 10.0, 30.0, 55.5, 99.0})
        EXPECT_NEAR(velocity->FrameFromValue(curve, value, 0), FrameOfValue(*velocity, value), 0.02) << value;
    // From start frame 10 the value 30 is still ahead, as its key lies at frame 12. The value 0.5
    // was passed before frame 10 and gives -1, just like values outside the range of 0 to 100.
    for (double value : {30.0, 55.5, 99.0})
        EXPECT_NEAR(velocity->FrameFromValue(curve, value, 10), FrameOfValue(*velocity, value), 0.02) << value;
    EXPECT_EQ(velocity->FrameFromValue(curve, 0.5, 10), -1) << "reached before the start frame";
    EXPECT_EQ(curve.GetCurveLength(), 1 + 2 * CFunctionBase::kFrameLookupSamples);
    EXPECT_EQ(velocity->FrameFromValue(curve, -1, 0), -1);
    EXPECT_EQ(velocity->FrameFromValue(curve, 101, 0), -1);
    CCurvePoint sample;
    curve.GetCurvePoint(20, sample);
    // A value taken from a stored sample must lead back to that sample's own frame, so the
    // tolerance is tighter here than for values between samples.
    EXPECT_NEAR(velocity->FrameFromValue(curve, sample.GetNS(), 0), sample.GetEW(), 1e-3);
}

// Straight functions sample only their keys; the lookup must refine on the segment the samples lie in.
TEST(CFunctionBase, FrameFromValueOnAStraightFunction)
{
    auto function = Linear({{0, 0}, {10, 20}, {20, 100}});
    CDiscretizedCurve curve;
    // The value 60 lies halfway from 20 to 100, so its frame is halfway from 10 to 20. Refining on
    // the first segment instead would miss it.
    EXPECT_NEAR(function->FrameFromValue(curve, 60, 0), 15, 1e-9);
    EXPECT_NEAR(function->FrameFromValue(curve, 10, 0), 5, 1e-9);
}

// Every kind, written and read back as a typed object.
std::vector<std::unique_ptr<CFunctionBase>> OneOfEachKind()
{
    std::vector<std::unique_ptr<CFunctionBase>> functions;
    // Values such as 1.1 and 3.3 change when narrowed to a float, so the round trip shows whether
    // the comparison allows for it. The middle key is constant, which puts that flag in the stream
    // too.
    auto spline = MakeSpline({{0, 1.1, -2, 0.5, 3, 0.25}, {7, 3.3, -1, 2, 1, -2, true}, {12, -4.7, -2, 0, 2, 0}});
    functions.push_back(std::move(spline));
    auto velocityBased = std::make_unique<CVelocityBased>(0, 1.5, 9, 2.5);
    velocityBased->AddPoint(false, true, 4, 2.1, false);
    functions.push_back(std::move(velocityBased));
    auto linear = Linear({{0, 0.1}, {3, 9.9}, {8, -2.2}});
    linear->SetConstantKeyFrame(1, true);
    functions.push_back(std::move(linear));
    return functions;
}

void ExpectSameKeys(CFunctionBase& read, CFunctionBase& written)
{
    auto& a = read.GetPointList();
    auto& b = written.GetPointList();
    ASSERT_EQ(a.size(), b.size());
    // Only the written side is narrowed, so the order of the arguments matters. A stored 1.1 comes
    // back as the nearest float and would not equal the double it was written from.
    auto const narrowed = [](const C2DPoint& p) {
        return C2DPoint(static_cast<float>(p.GetEW()), static_cast<float>(p.GetNS()));
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(C2DPoint(*a[i]), narrowed(*b[i]));
        EXPECT_EQ(a[i]->GetPointNumber(), b[i]->GetPointNumber());
        EXPECT_EQ(a[i]->GetPointMode(), b[i]->GetPointMode());
        EXPECT_EQ(a[i]->GetConstantKeyFrame(), b[i]->GetConstantKeyFrame());
        // Either both keys have handles or neither has. Straight keys have none, so the handle
        // checks below are skipped for them.
        ASSERT_EQ(a[i]->GetLeftControlPoint() == nullptr, b[i]->GetLeftControlPoint() == nullptr);
        if (a[i]->GetLeftControlPoint()) {
            EXPECT_EQ(C2DPoint(*a[i]->GetLeftControlPoint()), narrowed(*b[i]->GetLeftControlPoint()));
            EXPECT_EQ(C2DPoint(*a[i]->GetRightControlPoint()), narrowed(*b[i]->GetRightControlPoint()));
            EXPECT_EQ(a[i]->GetLeftControlPointID(), b[i]->GetLeftControlPointID());
            EXPECT_EQ(a[i]->GetRightControlPointID(), b[i]->GetRightControlPointID());
        }
    }
}

TEST(CFunctionBase, EveryKindRoundTripsNarrowedToSinglePrecision)
{
    for (auto& function : OneOfEachKind()) {
        std::unique_ptr<CPersistentObjBase> read = LoadObject(StoredObject(*function));
        auto* const loaded = dynamic_cast<CFunctionBase*>(read.get());
        ASSERT_NE(loaded, nullptr);
        CFunctionBase& written = *function;
        // Applied to references, typeid gives the dynamic type, so a function loaded as another
        // kind fails even when its keys agree.
        EXPECT_EQ(typeid(*loaded), typeid(written));
        ExpectSameKeys(*loaded, written);
    }
}

TEST(CFunctionBase, BezierKeysStoreTheRightHandleBeforeTheLeft)
{
    auto spline = MakeSpline({{0, 0, -1, 0, 2, 0}});
    std::vector<unsigned char> const bytes = StoredObject(*spline);
    // type id, count, frame, value, mode, number, constant byte, then the right handle's frame.
    ASSERT_EQ(bytes.size(), 2u + 4 + 4 + 4 + 2 + 2 + 1 + 10 + 10);
    float rightFrame = 0;
    // The type id and count take 6 bytes and the fields common to all keys take 13, so the first
    // handle starts at byte 19. The right handle is at frame 2 and the left at -1, so the number
    // tells which one comes first.
    std::memcpy(&rightFrame, bytes.data() + 2 + 4 + 13, sizeof rightFrame);
    EXPECT_EQ(rightFrame, 2.0f);
}

TEST(CFunctionBase, KeysOfOlderFilesHaveNoConstantByte)
{
    auto linear = Linear({{0, 1}, {5, 2}});
    std::vector<unsigned char> bytes = StoredObject(*linear);
    // Drop each key's constant byte, as files of version 52 have them.
    std::vector<unsigned char> older(bytes.begin(), bytes.begin() + 6);
    for (std::size_t key = 0; key < 2; ++key) {
        // A straight key takes 13 bytes and the constant flag is the last of them, so copying 12
        // bytes from each start drops just the flag.
        auto const start = bytes.begin() + 6 + static_cast<std::ptrdiff_t>(key * 13);
        older.insert(older.end(), start, start + 12);
    }
    std::unique_ptr<CPersistentObjBase> read = LoadObject(older, 52);
    auto* const loaded = dynamic_cast<CFunctionBase*>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(KeyFrames(*loaded), (std::vector<double>{0, 5}));
    EXPECT_FALSE(loaded->GetPointList()[0]->GetConstantKeyFrame());
}

TEST(CFunctionBase, EveryTruncationOfAStoredFunctionThrows)
{
    for (auto& function : OneOfEachKind()) {
        std::vector<unsigned char> const bytes = StoredObject(*function);
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_THROW(LoadObject(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)), DB_Exception)
                << "cut to " << length;
    }
}

TEST(CFunctionBase, KeyCountBeyondTheStreamThrowsBeforeAllocating)
{
    auto linear = Linear({{0, 1}, {5, 2}});
    std::vector<unsigned char> bytes = StoredObject(*linear);
    // The stream holds two keys. A count of 3 is just one too many, and the largest count would
    // ask for an enormous allocation if it were believed before the remaining bytes were checked.
    for (std::int32_t count : {0x7fffffff, 3, 100000}) {
        std::memcpy(bytes.data() + 2, &count, sizeof count);
        EXPECT_THROW(LoadObject(bytes), DB_Exception) << count;
    }
}

TEST(CFunctionBase, KeyFramesThatAreNotFramesAreRejected)
{
    auto linear = Linear({{0, 1}, {5, 2}});
    std::vector<unsigned char> bytes = StoredObject(*linear);
    for (float frame : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        // Offset 19 is the frame of the second key: 6 header bytes and one straight key of 13. The
        // value 1e30 is finite but still far too large to be a frame.
        std::memcpy(bytes.data() + 6 + 13, &frame, sizeof frame);
        EXPECT_THROW(LoadObject(bytes), DB_Exception) << frame;
    }
}

TEST(CFunctionBase, NegativeKeyCountLeavesNoKeys)
{
    auto linear = Linear({{0, 1}, {5, 2}});
    std::vector<unsigned char> bytes = StoredObject(*linear);
    // A negative count is not treated as damage, unlike one that is too large: the function loads
    // and has no keys.
    std::int32_t const count = -2;
    std::memcpy(bytes.data() + 2, &count, sizeof count);
    std::unique_ptr<CPersistentObjBase> read = LoadObject(bytes);
    EXPECT_TRUE(dynamic_cast<CFunctionBase*>(read.get())->GetPointList().empty());
}

TEST(CFunctionBase, SizeCountsEveryKey)
{
    auto linear = Linear({{0, 1}, {5, 2}, {6, 3}});
    // A fixed 20 plus 36 for each key, so three keys give 128.
    EXPECT_EQ(linear->GetSize(), 20 + 3 * 36);
}

} // namespace
