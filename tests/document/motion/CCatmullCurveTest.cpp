/*
 * Exercises a keyed 3D path: how its segments are sampled, how a velocity function times those
 * samples, and how the path is stored and read back. A path gets its keys and a velocity, then
 * fills a cache of samples and frame points, either on the first frame query or when
 * DiscretizeCurve(true) is called. Tests that look at the cache directly therefore sample first.
 * The expected figures are worked out from the velocity function or from the curve's own formula.
 * The stream tests edit the stored bytes by offset, so they depend on the exact layout of a key.
 */
#include "MotionTestSupport.h"
#include "Path3DTestSupport.h"

#include "document/motion/CCatmullCurve.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using PathTest::ExpectNear;
using PathTest::KeyFrames;
using PathTest::PathKeySpec;
using PathTest::SetKeys;

namespace {

// A velocity function running from 0 at frame 0 to 100 at frame last: straight, or easing in and out.
std::unique_ptr<CFunctionBase> MakeVelocity(int last, bool eased)
{
    // The last frame is narrowed to a short here, so the straight form only suits runs that fit 16
    // bits.
    if (!eased)
        return std::make_unique<CInterpolation>(0, 0.0, static_cast<short>(last), 100.0);
    // The handles lie a third of the run out and level with their keys, so the curve starts and
    // ends with no slope. For last = 20 the frame then grows evenly with the curve parameter, and
    // frame 5 has the value 100 * (3 * 0.25^2 - 2 * 0.25^3) = 15.6 where the straight form has 25.
    double const third = last / 3.0;
    return MotionTest::MakeSpline({{0.0, 0.0, 0, 0, third, 0}, {double(last), 100.0, -third, 0, 0, 0}});
}

// Owns the velocity for one test. A path is given the address of this box, so the fixture is
// declared before the path and is destroyed after it.
struct Fixture
{
    explicit Fixture(int last, bool eased = false) : velocity(MakeVelocity(last, eased)) {}

    CFunctionBox velocity;
};

// The share of a straight run travelled at a frame: the samples of a straight path lie on the line, so the
// position divided by the run's length is the share the velocity function asks for.
double Travelled(CCatmullCurve& path, int frame, float length)
{
    // The check is EXPECT, not ASSERT, because ASSERT returns without a value and this function
    // must return a double.
    C3DPoint position;
    EXPECT_TRUE(path.GetFramePoint(frame, position));
    return position.GetX() / length;
}

} // namespace

TEST(CCatmullCurveTest, TwoKeysTravelAStraightLineAtTheVelocityFunctionsPace)
{
    for (bool eased : {false, true}) {
        Fixture fixture(20, eased);
        CCatmullCurve path(0, C3DPoint(0, 0, 0), 20, C3DPoint(100, 0, 0), &fixture.velocity, false);
        for (int frame = 0; frame <= 20; ++frame) {
            // The velocity runs from 0 to 100, so dividing by 100 turns its value into the share
            // of the run. On the eased run frame 5 expects 0.156, which is x = 15.6 on this path.
            double const expected = fixture.velocity.Get()->ValueAt(frame) / 100.0;
            EXPECT_NEAR(Travelled(path, frame, 100.0f), expected, 0.002) << frame << " eased " << eased;
            C3DPoint position;
            path.GetFramePoint(frame, position);
            EXPECT_EQ(position.GetY(), 0.0f);
        }
        // Zero end tangents: the samples crowd at both ends of the curve.
        CDiscretized3DCurve& cache = path.GetDiscretizedCurve();
        C3DCurvePoint second;
        C3DCurvePoint middle;
        cache.GetCurvePoint(1, second);
        // Sample 0 lies at x = 0, so the x of sample 1 is the length of the first step, and it is
        // compared with one step at the middle. With zero tangents x is 100 * (3u^2 - 2u^3): going
        // from u = 0 to 0.05 covers 0.7 units, while 0.5 to 0.55 covers 7.5.
        cache.GetCurvePoint(cache.GetCurveLength() / 2 + 1, middle);
        C3DCurvePoint middleBefore;
        cache.GetCurvePoint(cache.GetCurveLength() / 2, middleBefore);
        EXPECT_LT(second.GetX(), middle.GetX() - middleBefore.GetX());
    }
}

TEST(CCatmullCurveTest, SegmentStepsFollowFramesUpToTheResolution)
{
    struct Case
    {
        short last;
        int samples;
    };
    // The counts fit two steps a frame plus the starting sample: 10 frames give 2 * 10 + 1 = 21
    // and one frame gives 3. Thirty frames would give 61 by that rule but stop at 41, where the
    // resolution takes over.
    for (Case c : {Case{10, 21}, Case{30, 41}, Case{1, 3}}) {
        Fixture fixture(c.last);
        CCatmullCurve path(0, C3DPoint(0, 0, 0), c.last, C3DPoint(10, 5, 1), &fixture.velocity, false);
        // The count is read straight from the cache, which stays empty until the path is sampled.
        path.DiscretizeCurve(true);
        EXPECT_EQ(path.GetDiscretizedCurve().GetCurveLength(), c.samples) << c.last;
        // Frame points cover both end frames, so a run ending at frame 10 has 11 of them, however
        // many samples there are.
        EXPECT_EQ(path.GetDiscretizedCurve().GetNumberOfFramePoints(), c.last + 1) << c.last;
    }
}

// The samples inside a segment lie on the cubic Hermite curve whose tangents the Kochanek-Bartels weights give.
TEST(CCatmullCurveTest, SamplesLieOnTheKochanekBartelsCurve)
{
    Fixture fixture(20);
    CCatmullCurve path;
    path.SetVelocityFunction(&fixture.velocity);
    C3DPoint const p0(0, 0, 0);
    C3DPoint const p1(10, 10, 0);
    C3DPoint const p2(20, 0, 5);
    float const t = 0.5f, c = -0.25f, b = 0.4f;
    // After the frame and position a key gives its lock in time, its constant flag, then tension,
    // continuity and bias. Only the middle key has weights, and the three differ in size and sign
    // so that swapping two of them would change the tangent.
    SetKeys(path, {{0, p0}, {10, p1, true, false, t, c, b}, {20, p2}});
    path.DiscretizeCurve(true);

    // Outgoing tangent of p1 (second segment): p1 has a key on each side, at equal chord lengths here or not.
    double const dp = p1.Distance(&p0);
    double const d12 = p2.Distance(&p1);
    // The incoming chord is weighted by the length of the outgoing one, so the shorter side counts
    // for more. Here dp is 14.14 and d12 is 15, which gives a0 = 15 / 29.14 = 0.515 for the
    // incoming chord.
    double const a0 = d12 / (d12 + dp);
    auto axis = [](const C3DPoint& p, int i) { return i == 0 ? p.GetX() : i == 1 ? p.GetY() : p.GetZ(); };
    for (int s = 1; s < 20; ++s) {
        double const u = s / 20.0;
        C3DCurvePoint sample;
        // The first segment spans 10 frames in 20 steps, so sample 20 is p1 itself and 20 + s is
        // step s of the second segment. The steps are even in the curve parameter, which is why u
        // is simply s / 20.
        path.GetDiscretizedCurve().GetCurvePoint(20 + s, sample);
        for (int i = 0; i < 3; ++i) {
            double const k0 = axis(p1, i), k1 = axis(p2, i);
            // The weights come to 0.5 * 0.75 * 1.4 = 0.525 for the incoming chord and 0.5 * 1.25 *
            // 0.6 = 0.375 for the outgoing one. Both chords run 10 in x, so the x tangent is 0.515
            // * 5.25 + 0.485 * 3.75 = 4.52.
            double const m0 = a0 * (1 - t) * (1 + c) * (1 + b) * (k0 - axis(p0, i)) +
                              (1 - a0) * (1 - t) * (1 - c) * (1 - b) * (k1 - k0);
            // At u = 0.5 the three factors are 0.5, 0.125 and 0.5, so x is 5 + 0.125 * 4.52 + 10 =
            // 15.57, a little beyond the midpoint of 15 because of the tangent.
            double const h00 = 2 * u * u * u - 3 * u * u + 1, h10 = u * u * u - 2 * u * u + u;
            double const h01 = -2 * u * u * u + 3 * u * u;
            double const expected = h00 * k0 + h10 * m0 + h01 * k1; // the last tangent is zero
            EXPECT_NEAR(axis(sample, i), expected, 1e-4) << s << " axis " << i;
        }
    }
}

TEST(CCatmullCurveTest, ConstantIntervalHoldsUntilTheNextLockedKey)
{
    Fixture fixture(20);
    CCatmullCurve path;
    path.SetVelocityFunction(&fixture.velocity);
    SetKeys(path, {{0, C3DPoint(1, 2, 3), true, true}, {10, C3DPoint(5, 5, 5)}, {20, C3DPoint(9, 9, 9)}});
    // The loop stops at frame 9 because a key takes over on its own frame. The held position is
    // compared exactly, since no interpolation may touch it.
    for (int frame = 0; frame < 10; ++frame) {
        C3DPoint position;
        ASSERT_TRUE(path.GetFramePoint(frame, position));
        EXPECT_EQ(position, C3DPoint(1, 2, 3)) << frame;
    }
    C3DPoint position;
    path.GetFramePoint(10, position);
    EXPECT_EQ(position, C3DPoint(5, 5, 5));
    path.GetFramePoint(20, position);
    EXPECT_EQ(position, C3DPoint(9, 9, 9));
}

TEST(CCatmullCurveTest, ConstantZKeepsTheRunsFirstDepth)
{
    Fixture fixture(20);
    CCatmullCurve path;
    path.SetVelocityFunction(&fixture.velocity);
    SetKeys(path, {{0, C3DPoint(0, 0, 2)}, {10, C3DPoint(10, 0, 8)}, {20, C3DPoint(20, 0, -4)}});
    path.SetConstantZ(true);
    for (int frame = 0; frame <= 20; ++frame) {
        C3DPoint position;
        ASSERT_TRUE(path.GetFramePoint(frame, position));
        // Each stretch keeps the depth of the key that opens it: frame 9 still has 2, frame 10
        // jumps to 8, and -4 shows up on the last frame alone. Without the flag the depth would
        // slide between the keys.
        float const expected = frame < 10 ? 2.0f : frame < 20 ? 8.0f : -4.0f;
        EXPECT_EQ(position.GetZ(), expected) << frame;
    }
}

TEST(CCatmullCurveTest, FlatVelocityTimesSamplesByArcLength)
{
    // A velocity that stays at 50 never advances, so it gives no pace to follow. The samples are
    // then timed by distance along the path: the one at x = 25 gets frame 5 of 20.
    CFunctionBox flat(std::make_unique<CInterpolation>(0, 50.0, 20, 50.0));
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 20, C3DPoint(100, 0, 0), &flat, false);
    path.DiscretizeCurve(true);
    CDiscretized3DCurve& cache = path.GetDiscretizedCurve();
    for (int i = 1; i < cache.GetCurveLength(); ++i) {
        C3DCurvePoint sample;
        cache.GetCurvePoint(i, sample);
        EXPECT_NEAR(sample.GetFrame(), sample.GetX() / 100.0 * 20.0, 1e-4) << i;
    }
    // Frames take the sample at or before them.
    for (int frame = 0; frame < 20; ++frame) {
        C3DPoint position;
        path.GetFramePoint(frame, position);
        // The cache answers with the index of a sample, and the frame's position must equal that
        // sample exactly, with no blending towards the next one.
        unsigned const before = cache.GetFramePointBefore(frame);
        C3DCurvePoint sample;
        cache.GetCurvePoint(static_cast<int>(before), sample);
        EXPECT_EQ(position, static_cast<C3DPoint>(sample)) << frame;
    }
}

TEST(CCatmullCurveTest, UnlockedKeysAreTimedAlongThePath)
{
    Fixture fixture(20);
    CCatmullCurve path;
    path.SetVelocityFunction(&fixture.velocity);
    // Three keys on a line, the middle one a quarter of the way and free in time.
    SetKeys(path, {{0, C3DPoint(0, 0, 0)}, {3, C3DPoint(25, 0, 0), false}, {20, C3DPoint(100, 0, 0)}});
    path.DiscretizeCurve(true);
    // Sampling rewrites the frame of a key that is not locked in time. The middle key was set at
    // frame 3, but a quarter of the length is reached when the even velocity stands at 25 of 100,
    // which is frame 5.
    EXPECT_NEAR(path.GetPointList()[1]->GetFrame(), 5.0, 0.05);
    ExpectNear(path.ValueAt(path.GetPointList()[1]->GetFrame()), C3DPoint(25, 0, 0), 0.05);
}

TEST(CCatmullCurveTest, ValueAtAKeyNeedsNoSampling)
{
    Fixture fixture(20);
    CCatmullCurve path;
    path.SetVelocityFunction(&fixture.velocity);
    SetKeys(path, {{0, C3DPoint(0, 0, 0)}, {7, C3DPoint(3, 4, 5)}, {20, C3DPoint(9, 9, 9)}});
    // A frame that holds a key is answered from the key, and a NaN frame gives the origin. Neither
    // call may sample, which the dirty flag and the empty cache confirm below.
    EXPECT_EQ(path.ValueAt(7), C3DPoint(3, 4, 5));
    EXPECT_EQ(path.ValueAt(std::nan("")), C3DPoint(0, 0, 0));
    EXPECT_TRUE(path.IsDirty());
    EXPECT_EQ(path.GetDiscretizedCurve().GetCurveLength(), 0);
    // No key lies at 7.5, so this call has to sample the path, and the dirty flag clears. The
    // answer must then lie between the positions of the two whole frames around it.
    C3DPoint const between = path.ValueAt(7.5);
    EXPECT_FALSE(path.IsDirty());
    C3DPoint at7, at8;
    path.GetFramePoint(7, at7);
    path.GetFramePoint(8, at8);
    EXPECT_GE(between.GetX(), std::min(at7.GetX(), at8.GetX()));
    EXPECT_LE(between.GetX(), std::max(at7.GetX(), at8.GetX()));
}

TEST(CCatmullCurveTest, WithoutVelocityFunctionThePegTravelsEvenly)
{
    // With no velocity function the share travelled is simply the frame over the run, so frame 3
    // lies at x = 3.
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(10, 0, 0), nullptr, false);
    for (int frame = 0; frame <= 10; ++frame)
        EXPECT_NEAR(Travelled(path, frame, 10.0f), frame / 10.0, 0.002) << frame;
}

TEST(CCatmullCurveTest, AddPointRenumbersAndRefusesWithinTolerance)
{
    Fixture fixture(20);
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 20, C3DPoint(100, 0, 0), &fixture.velocity, false);
    // Starts at -1, a number no key can have, so a refused key shows by leaving it untouched.
    short number = -1;
    // The new position is taken from the path itself, so it is no distance away and within the
    // tolerance of 0.01. No key is added.
    path.AddPoint(false, path.ValueAt(10), 10, number, true, true, 0.01);
    EXPECT_EQ(number, -1);
    // This position is 30 units off the path, far beyond the tolerance. It becomes key 1, and the
    // old end key moves up from 1 to 2.
    path.AddPoint(true, C3DPoint(50, 30, 0), 10, number, true, true, 0.01);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(path.GetPointList()[2]->GetPointNumber(), 2);
    EXPECT_TRUE(path.GetPointList()[1]->GetConstantKeyFrame());
}

// Paths longer than 32767 frames: frame points are not limited to 16-bit indexes.
TEST(CCatmullCurveTest, LongPathsAnswerEveryFrame)
{
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 30000, C3DPoint(1, 0, 0), nullptr, false);
    // SetKeys replaces the keys given to the constructor and carries the run on to frame 40000.
    // Frame 35000 falls halfway through the last segment, where only z changes, so its depth must
    // lie strictly between 0 and 7.
    SetKeys(path, {{0, C3DPoint(0, 0, 0)}, {30000, C3DPoint(1, 0, 0)}, {40000, C3DPoint(1, 0, 7)}});
    C3DPoint position;
    ASSERT_TRUE(path.GetFramePoint(35000, position));
    EXPECT_GT(position.GetZ(), 0.0f);
    EXPECT_LT(position.GetZ(), 7.0f);
    ASSERT_TRUE(path.GetFramePoint(40000, position));
    EXPECT_EQ(position, C3DPoint(1, 0, 7));
    // Frames 0 to 40000 make 40001 frame points, and the first frame past them is refused.
    EXPECT_EQ(path.GetDiscretizedCurve().GetNumberOfFramePoints(), 40001);
    EXPECT_FALSE(path.GetFramePoint(40001, position));
}

TEST(CCatmullCurveTest, StoresAndLoadsEveryField)
{
    CCatmullCurve path;
    // The first key gives every shape field its own value, and the second has a fractional frame
    // and no lock in time, so a field that is dropped or swapped shows up after loading.
    SetKeys(path, {{0, C3DPoint(1, 2, 3), true, true, 0.5f, -0.5f, 0.25f},
                   {9.5, C3DPoint(4, 5, 6), false},
                   {20, C3DPoint(7, 8, 9)}});
    path.GetPointList()[1]->SetLockInSpace(true);
    path.SetConstantZ(true);
    path.SetFunctionResolution(12);
    std::unique_ptr<CPersistentObjBase> loaded = MotionTest::LoadObject(MotionTest::StoredObject(path));
    // The loader returns the base type. The cast also checks that the stored type id brought back
    // a CCatmullCurve.
    auto* const copy = dynamic_cast<CCatmullCurve*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsConstantZ());
    EXPECT_EQ(copy->GetFunctionResolution(), 12);
    EXPECT_EQ(KeyFrames(*copy), (std::vector<double>{0, 9.5, 20}));
    const auto& first = static_cast<const CCatmullPoint&>(*copy->GetPointList()[0]);
    EXPECT_EQ(first.GetTension(), 0.5f);
    EXPECT_EQ(first.GetContinuity(), -0.5f);
    EXPECT_EQ(first.GetBias(), 0.25f);
    EXPECT_TRUE(first.GetConstantKeyFrame());
    EXPECT_TRUE(copy->GetPointList()[1]->GetLockedInSpace());
    EXPECT_FALSE(copy->GetPointList()[1]->GetLockedInTime());
    EXPECT_EQ(static_cast<C3DPoint>(*copy->GetPointList()[2]), C3DPoint(7, 8, 9));
}

TEST(CCatmullCurveTest, OlderVersionsLackConstantFlagsAndConstantZ)
{
    CCatmullCurve path;
    SetKeys(path, {{0, C3DPoint(1, 2, 3), true, true}, {20, C3DPoint(7, 8, 9)}});
    path.SetConstantZ(true);
    std::vector<unsigned char> bytes = MotionTest::StoredObject(path);
    // Version 51: no constant byte after each key (the last of its 27 bytes + 12 shape bytes) and no constant z.
    std::vector<unsigned char> older;
    std::size_t const header = 2 + 4;
    // A key takes 12 bytes of position, 2 of number, 8 of frame, 3 of flags and 12 of shape, 37 in
    // all. The constant flag is the third flag byte, at offset 24.
    std::size_t const keyBytes = 3 * 4 + 2 + 8 + 3 + 12;
    older.insert(older.end(), bytes.begin(), bytes.begin() + header);
    for (std::size_t k = 0; k < 2; ++k) {
        auto const key = bytes.begin() + static_cast<std::ptrdiff_t>(header + k * keyBytes);
        // Copying bytes 0 to 23 and then 25 to 36 leaves out the constant flag alone, so each key
        // shrinks from 37 to 36 bytes.
        older.insert(older.end(), key, key + 24);
        older.insert(older.end(), key + 25, key + static_cast<std::ptrdiff_t>(keyBytes));
    }
    // The fields after the keys are copied except for the final byte, which holds the constant z
    // flag.
    older.insert(older.end(), bytes.begin() + static_cast<std::ptrdiff_t>(header + 2 * keyBytes), bytes.end() - 1);
    // The version has to be passed along with the bytes: a reader expecting the newer layout would
    // take the shape bytes for flags. Both flags were set before storing, so reading false shows
    // that the missing fields fall back to false.
    std::unique_ptr<CPersistentObjBase> loaded = MotionTest::LoadObject(older, 51);
    auto* const copy = dynamic_cast<CCatmullCurve*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsConstantZ());
    EXPECT_FALSE(copy->GetPointList()[0]->GetConstantKeyFrame());
    EXPECT_EQ(static_cast<C3DPoint>(*copy->GetPointList()[1]), C3DPoint(7, 8, 9));
}

TEST(CCatmullCurveTest, TruncatedOrDamagedStreamsThrow)
{
    CCatmullCurve path;
    SetKeys(path, {{0, C3DPoint(1, 2, 3)}, {20, C3DPoint(7, 8, 9)}});
    std::vector<unsigned char> const bytes = MotionTest::StoredObject(path);
    // Every proper prefix is tried, from no bytes at all to one byte short, so the cut falls
    // inside each field in turn.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::vector<unsigned char> const cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(MotionTest::LoadObject(cut), DB_Exception) << length;
    }
    std::vector<unsigned char> huge = bytes;
    huge[2] = huge[3] = huge[4] = huge[5] = 0xFF; // key count
    EXPECT_THROW(MotionTest::LoadObject(huge), DB_Exception);
    std::vector<unsigned char> notAFrame = bytes;
    // The frame starts after the 6 header bytes and the 14 bytes of position and number. With all
    // 64 bits set the double is a NaN, which cannot be ordered among the other keys.
    for (std::size_t i = 0; i < 8; ++i)
        notAFrame[6 + 14 + i] = 0xFF; // the first key's frame becomes a NaN
    EXPECT_THROW(MotionTest::LoadObject(notAFrame), DB_Exception);
}

namespace {

// A spline of another type: the timing reads it through the function's own operations, not through a lookup.
class CCatmullCurveTest_PlainSpline : public CSpline
{
};

// Every sample (position and frame) and every frame point of the two paths, bit for bit.
void CCatmullCurveTest_ExpectSameSampling(CCatmullCurve& a, CCatmullCurve& b)
{
    const CDiscretized3DCurve& x = a.GetDiscretizedCurve();
    const CDiscretized3DCurve& y = b.GetDiscretizedCurve();
    // The sizes are compared first with ASSERT, which leaves this helper on a mismatch, so the
    // loops below can index both caches by the length of the first.
    ASSERT_EQ(x.GetCurveLength(), y.GetCurveLength());
    ASSERT_EQ(x.GetNumberOfFramePoints(), y.GetNumberOfFramePoints());
    for (int i = 0; i < x.GetCurveLength(); ++i) {
        C3DCurvePoint p, q;
        x.GetCurvePoint(i, p);
        y.GetCurvePoint(i, q);
        ASSERT_EQ(p.GetFrame(), q.GetFrame()) << "sample " << i;
        ASSERT_TRUE(p.GetX() == q.GetX() && p.GetY() == q.GetY() && p.GetZ() == q.GetZ()) << "sample " << i;
    }
    for (int i = 0; i < x.GetNumberOfFramePoints(); ++i) {
        C3DPoint p, q;
        x.GetFramePoint(i, p);
        y.GetFramePoint(i, q);
        ASSERT_TRUE(p.GetX() == q.GetX() && p.GetY() == q.GetY() && p.GetZ() == q.GetZ()) << "frame " << i;
    }
}

} // namespace

// A peg's velocity is a spline, which the timing reads through a lookup of the same values: the path it samples is
// the one that reading the spline itself gives, for an eased velocity and one with a held stretch.
TEST(CCatmullCurveTest, TimingThroughTheVelocitySplinesLookupSamplesTheSamePath)
{
    std::vector<std::unique_ptr<CFunctionBase>> velocities;
    velocities.push_back(MakeVelocity(199, true));
    // The key at frame 70 is constant and the next one has the same value, so the velocity stands
    // at 30 from frame 70 to 120. Over that stretch many frames share one value.
    velocities.push_back(MotionTest::MakeSpline(
        {{0, 0, 0, 0, 20, 5}, {70, 30, -10, -8, 10, 0, true}, {120, 30, -5, 0, 25, 30}, {199, 100, -40, 0, 0, 0}}));
    for (auto& function : velocities) {
        auto copy = std::make_unique<CCatmullCurveTest_PlainSpline>();
        // The copy is taken before the function is moved into its box below. Its keys are the
        // same, but its dynamic type is the derived class, and that is what steers the timing away
        // from the lookup.
        copy->MakeCopy(function.get(), true);
        CFunctionBox viaLookup(std::move(function));
        CFunctionBox plain(std::move(copy));
        CCatmullCurve a(0, C3DPoint(-2000, 10, -5), 199, C3DPoint(2000, 300, 5), &viaLookup, false);
        CCatmullCurve b(0, C3DPoint(-2000, 10, -5), 199, C3DPoint(2000, 300, 5), &plain, false);
        for (CCatmullCurve* path : {&a, &b}) {
            short number = 0;
            // An extra key off the straight line bends both paths in the same way, so the samples
            // are unevenly spaced and the timing has real work to do.
            path->AddPoint(false, C3DPoint(30, 600, 0), 100, number, false, false, 0.0);
            // The comparison reads only the caches, so both paths must be sampled before it runs.
            path->DiscretizeCurve(true);
        }
        CCatmullCurveTest_ExpectSameSampling(a, b);
    }
}
