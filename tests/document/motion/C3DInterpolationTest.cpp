/*
 * Checks the values and cached frame samples of C3DInterpolation, the path that runs straight
 * between its keys. Most tests start from the same two-key diagonal and edit it through AddPoint,
 * MovePoint or ChangeDuration. Positions are read in two ways, by ValueAt, which also answers
 * outside the path, and by GetFramePoint and GetBracketedFramePoint, which report failure through
 * their result; the tests check that both agree after edits.
 */
#include "Path3DTestSupport.h"

#include "document/motion/C3DInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>

using PathTest::ExpectNear;
using PathTest::KeyFrames;

namespace {

// The path advances by (1, 2, 0) per frame, so the expected position at frame f is (f, 2f, 0) for
// f from 0 to 10.
C3DInterpolation MakeDiagonal()
{
    return C3DInterpolation(0, C3DPoint(0, 0, 0), 10, C3DPoint(10, 20, 0), false);
}

} // namespace

TEST(C3DInterpolationTest, RunsStraightBetweenKeysAndHoldsTheEnds)
{
    C3DInterpolation path = MakeDiagonal();
    EXPECT_EQ(path.ValueAt(5), C3DPoint(5, 10, 0));
    EXPECT_EQ(path.ValueAt(12), C3DPoint(10, 20, 0));
    EXPECT_EQ(path.ValueAt(-3), C3DPoint(0, 0, 0));
    EXPECT_EQ(path.GetFunctionResolution(), 1);
    // NaN compares false with every number, so ordinary range checks do not catch it; the path
    // answers with its first position.
    EXPECT_EQ(path.ValueAt(std::nan("")), C3DPoint(0, 0, 0));
}

// The base class reads frame point f for frame f; the linear path's cache must hold one per whole frame, not one
// per key, or a pivot path of three keys would answer the second key's position at frame 1.
TEST(C3DInterpolationTest, FramePointsAgreeWithValuesAtEveryFrame)
{
    C3DInterpolation path = MakeDiagonal();
    short number = -1;
    // The added key bends the path but keeps x rising, from 0 to 4 and then to 10. The comparisons
    // of x before and after in the loop depend on that.
    path.AddPoint(false, C3DPoint(4, 4, 4), 2, number, true, false, 0.0);
    ASSERT_EQ(number, 1);
    for (int frame = 0; frame <= 10; ++frame) {
        C3DPoint position;
        C3DPoint before;
        C3DPoint after;
        ASSERT_TRUE(path.GetBracketedFramePoint(frame, position, before, after)) << frame;
        EXPECT_EQ(position, path.ValueAt(frame)) << frame;
        EXPECT_LE(before.GetX(), position.GetX()) << frame;
        EXPECT_GE(after.GetX(), position.GetX()) << frame;
    }
    C3DPoint before;
    C3DPoint after;
    C3DPoint position;
    // Exactly on a key, the bracketing points are both the key itself rather than its neighbours.
    path.GetBracketedFramePoint(2, position, before, after);
    EXPECT_EQ(before, C3DPoint(4, 4, 4));
    EXPECT_EQ(after, C3DPoint(4, 4, 4));
}

TEST(C3DInterpolationTest, FramesOutsideThePathAreRefused)
{
    C3DInterpolation path = MakeDiagonal();
    // A recognisable starting value shows that a refused lookup leaves the caller's point
    // untouched. Frame 40000 is also beyond the range of a short, which ends at 32767.
    C3DPoint position(7, 7, 7);
    EXPECT_FALSE(path.GetFramePoint(11, position));
    EXPECT_FALSE(path.GetFramePoint(-1, position));
    EXPECT_FALSE(path.GetFramePoint(40000, position));
    EXPECT_EQ(position, C3DPoint(7, 7, 7));
}

TEST(C3DInterpolationTest, RefusesKeysOnExistingFramesAndAtTheEnds)
{
    // Frames 0 and 10 hold the end keys, 11 and -1 lie outside the path, and 5 is refused because
    // a key is put there first.
    for (double frame : {0.0, 10.0, 5.0, 11.0, -1.0}) {
        C3DInterpolation path = MakeDiagonal();
        if (frame == 5.0) {
            short first = -1;
            path.AddPoint(false, C3DPoint(1, 1, 1), 5, first, true, false, 0.0);
        }
        // AddPoint writes the number of a new key here, so an unchanged 42 means that no key was
        // added.
        short number = 42;
        path.AddPoint(false, C3DPoint(9, 9, 9), frame, number, true, false, 0.0);
        EXPECT_EQ(number, 42) << frame;
        EXPECT_EQ(path.GetPointList().size(), frame == 5.0 ? 3u : 2u) << frame;
    }
}

TEST(C3DInterpolationTest, ToleranceKeepsKeysThatChangeNothing)
{
    C3DInterpolation path = MakeDiagonal();
    short number = -1;
    // At frame 5 the path is already at (5, 10, 0). A difference of 0.001 is within the tolerance
    // of 0.01 and adds no key; the next call differs by 1 in z and does.
    path.AddPoint(false, C3DPoint(5.001f, 10, 0), 5, number, true, true, 0.01);
    EXPECT_EQ(path.GetPointList().size(), 2u);
    path.AddPoint(false, C3DPoint(5, 10, 1), 5, number, true, true, 0.01);
    EXPECT_EQ(path.GetPointList().size(), 3u);
}

TEST(C3DInterpolationTest, ChangeDurationRescalesKeyFrames)
{
    C3DInterpolation path = MakeDiagonal();
    short number = -1;
    path.AddPoint(false, C3DPoint(1, 1, 1), 5, number, true, false, 0.0);
    // Going from 11 to 21 frames doubles the key frames, so 5 becomes 10 and 10 becomes 20.
    path.ChangeDuration(21);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 10, 20}));

    // Scaling by 1 / 20 would put the middle key at 0.5, between the only two whole frames left.
    // It is dropped, and the last key is renumbered from 2 to 1.
    path.ChangeDuration(2);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 1}));
    EXPECT_EQ(path.GetPointList().back()->GetPointNumber(), 1);
}

TEST(C3DInterpolationTest, MovePointReportsMissingKeys)
{
    C3DInterpolation path = MakeDiagonal();
    double frame = 3.0;
    // There is no key 7, which is reported by setting the frame to -1. A move that succeeds
    // returns the key's own frame instead, 10 below.
    path.MovePoint(7, C3DPoint(1, 1, 1), frame);
    EXPECT_EQ(frame, -1.0);
    path.MovePoint(1, C3DPoint(0, 0, 10), frame);
    EXPECT_EQ(frame, 10.0);
    ExpectNear(path.ValueAt(5), C3DPoint(0, 0, 5), 1e-6);
}

TEST(C3DInterpolationTest, DuplicateWithoutPointsIsEmptyWithDefaultResolution)
{
    C3DInterpolation path = MakeDiagonal();
    std::unique_ptr<C3DFunction> empty = path.Duplicate(false);
    EXPECT_TRUE(empty->GetPointList().empty());
    // The empty copy does not take over the source's resolution of 1, while the copy with points
    // does.
    EXPECT_EQ(empty->GetFunctionResolution(), 40);

    std::unique_ptr<C3DFunction> full = path.Duplicate(true);
    EXPECT_EQ(full->ValueAt(5), C3DPoint(5, 10, 0));
    EXPECT_EQ(full->GetFunctionResolution(), 1);
}

// The samples are kept between lookups, so an edit that only marks the path changed must still be seen by the next
// lookup.
TEST(C3DInterpolationTest, LookupsAfterAnEditSeeTheEditedPath)
{
    struct Case
    {
        char const* edit;
        void (*apply)(C3DInterpolation&);
        int frame;
        C3DPoint expected;
    };
    Case const cases[] = {
        {"offset", [](C3DInterpolation& path) { path.OffsetFunction(C3DPoint(1, 2, 3)); }, 5, C3DPoint(6, 12, 3)},
        {"stretched", [](C3DInterpolation& path) { path.ChangeDuration(21, true, false); }, 10, C3DPoint(5, 10, 0)},
    };
    for (Case const& c : cases) {
        C3DInterpolation path = MakeDiagonal();
        C3DPoint position;
        // This first lookup fills the samples before the edit; without it the second lookup would
        // compute them afresh and could not reveal stale ones.
        ASSERT_TRUE(path.GetFramePoint(c.frame, position)) << c.edit;
        c.apply(path);
        ASSERT_TRUE(path.GetFramePoint(c.frame, position)) << c.edit;
        EXPECT_EQ(position, c.expected) << c.edit;
    }
}
