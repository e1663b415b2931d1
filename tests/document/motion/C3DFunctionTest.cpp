/*
 * Exercises the key editing that C3DFunction offers, mostly through C3DInterpolation, with
 * CCatmullCurve used where the shape of the curve matters. A test typically sets keys with
 * SetKeys, makes one or more edits, and compares the remaining key frames, positions and numbers.
 * A duration counts frames from 0, so a path of duration d has its last key at frame d - 1; many
 * of the expected values follow from that.
 */
#include "Path3DTestSupport.h"

#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"

#include <gtest/gtest.h>

using PathTest::KeyFrames;
using PathTest::PathKeySpec;
using PathTest::SetKeys;

namespace {

// Puts the original frame into x, so that after an edit a key's x still tells where it came from.
std::vector<PathKeySpec> KeysAt(const std::vector<double>& frames)
{
    std::vector<PathKeySpec> keys;
    for (double frame : frames)
        keys.push_back({frame, C3DPoint(static_cast<float>(frame), 0, 0)});
    return keys;
}

// Reads the numbers stored in the keys, which must match their positions in the list after keys
// are added or removed.
std::vector<short> Numbers(const C3DFunction& path)
{
    std::vector<short> numbers;
    for (const auto& key : path.GetPointList())
        numbers.push_back(key->GetPointNumber());
    return numbers;
}

} // namespace

TEST(C3DFunctionTest, StretchDuration)
{
    struct Case
    {
        std::vector<double> frames;
        short duration;
        std::vector<double> expected;
    };
    // Frames are scaled by (duration - 1) / last frame and rounded. For duration 3 the factor is 2
    // / 10, so 1 and 2 become 0.2 and 0.4 and land on 0. For duration 6 it is 5 / 10, so 5 becomes
    // 2.5 and rounds up to 3, where 6 lands as well.
    const Case cases[] = {
        {{0, 5, 10}, 11, {0, 5, 10}},  // already that long
        {{0, 5, 10}, 1, {0, 5, 10}},   // too short to stretch
        {{0, 5, 10}, 21, {0, 10, 20}}, // doubled
        {{0, 1, 2, 10}, 3, {0, 2}},    // 1 and 2 meet the first key, which stays
        {{0, 5, 6, 10}, 6, {0, 3, 5}}, // 5 and 6 meet on 3: the later key stays
    };
    for (const Case& c : cases) {
        C3DInterpolation path;
        SetKeys(path, KeysAt(c.frames));
        path.StretchDuration(c.duration);
        EXPECT_EQ(KeyFrames(path), c.expected) << c.duration;
    }
    C3DInterpolation merged;
    SetKeys(merged, KeysAt({0, 5, 6, 10}));
    merged.StretchDuration(6);
    // An x of 6 shows that the key on frame 3 is the one that stood at frame 6, not the one from
    // frame 5.
    EXPECT_EQ(merged.GetPointList()[1]->GetX(), 6.0f);
}

TEST(C3DFunctionTest, ExtendDurationCutsAtTheEndKeepingTheKeyOnTheNewLastFrame)
{
    C3DInterpolation path;
    SetKeys(path, KeysAt({0, 10, 14, 15, 16, 18, 19}));
    // Duration 15 ends at frame 14, so the key there is kept as it is and those from 15 on are
    // dropped.
    path.ExtendDuration(15, false);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 10, 14}));
    EXPECT_EQ(Numbers(path), (std::vector<short>{0, 1, 2}));
    EXPECT_EQ(static_cast<C3DPoint>(*path.GetPointList().back()), C3DPoint(14, 0, 0));
}

// A path keyed at 0, 5 and 19 (the middle key moved down) cut to 10 frames, at the end and at the start: the keys
// kept stay, and the new end stands where the path stood on that frame.
TEST(C3DFunctionTest, CuttingAPathKeepsItsKeysAndItsPositionWhereItIsCut)
{
    std::vector<PathKeySpec> const keys = {{0, C3DPoint(0, 0, 0)}, {5, C3DPoint(50, -40, 0)}, {19, C3DPoint(0, 0, 0)}};
    for (bool const atStart : {false, true}) {
        // An uncut copy is kept because the expected position has to be read from the curve as it
        // was before the cut.
        CCatmullCurve original;
        SetKeys(original, keys);
        CCatmullCurve path;
        SetKeys(path, keys);
        // The path has 20 frames, 0 to 19. Cutting at the end keeps 0 to 9, so the new end is old
        // frame 9; cutting at the start keeps 10 to 19, so the new start is old frame 10.
        int const edge = atStart ? 10 : 9;
        C3DPoint const there = original.ValueAt(edge);
        ASSERT_TRUE(path.CutDuration(10, atStart));
        EXPECT_EQ(path.GetDuration(), 10);
        auto const& kept = path.GetPointList();
        if (atStart) {
            // Key 5 lies in the part removed, key 19 moves to 19 - 10 = 9, and a new key at 0
            // takes the position of old frame 10.
            EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 9}));
            PathTest::ExpectNear(*kept.front(), there, 1e-4);
        } else {
            EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 5, 9}));
            EXPECT_EQ(static_cast<C3DPoint>(*kept[1]), C3DPoint(50, -40, 0));
            PathTest::ExpectNear(*kept.back(), there, 1e-4);
            PathTest::ExpectNear(path.ValueAt(5), C3DPoint(50, -40, 0), 1e-4);
        }
        for (const auto& key : kept)
            EXPECT_TRUE(key->GetLockedInTime());
    }
    CCatmullCurve path;
    SetKeys(path, keys);
    // The path already lasts 20 frames, so this cut would remove nothing. Both refused calls must
    // leave the keys as they were.
    EXPECT_FALSE(path.CutDuration(20, false)) << "not longer than the duration";
    EXPECT_FALSE(path.CutDuration(0, false));
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 5, 19}));
}

TEST(C3DFunctionTest, ExtendDurationHoldsTheFirstPositionOverAddedFrames)
{
    C3DInterpolation path;
    SetKeys(path, {{0, C3DPoint(1, 2, 3)}, {10, C3DPoint(5, 5, 5)}});
    // Growing from 11 to 15 frames at the start shifts the keys by 4, from 0 and 10 to 4 and 14,
    // and a new key at 0 repeats the first position.
    path.ExtendDuration(15, true);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 4, 14}));
    EXPECT_EQ(static_cast<C3DPoint>(*path.GetPointList()[1]), C3DPoint(1, 2, 3));
    EXPECT_EQ(path.GetDuration(), 15);
}

TEST(C3DFunctionTest, FixFunctionEndsAddsLockedEndKeys)
{
    C3DInterpolation empty;
    // Even for a duration of 1 an empty path gets two keys, at frames 0 and 1, so it still has a
    // distinct start and end.
    empty.FixFunctionEnds(1);
    EXPECT_EQ(KeyFrames(empty), (std::vector<double>{0, 1}));
    EXPECT_TRUE(empty.GetPointList()[0]->GetLockedInSpace());

    C3DInterpolation path;
    SetKeys(path, {{0, C3DPoint(1, 1, 1), false}, {6, C3DPoint(2, 2, 2)}});
    path.FixFunctionEnds(10);
    // The key at frame 0 is not locked in time and so does not count as an end: a locked key is
    // put in front of it, which leaves two keys on frame 0. The end key goes on 10 - 1 = 9 and
    // copies the last position.
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 0, 6, 9}));
    EXPECT_TRUE(path.GetPointList()[0]->GetLockedInTime());
    EXPECT_FALSE(path.GetPointList()[1]->GetLockedInTime());
    EXPECT_EQ(static_cast<C3DPoint>(*path.GetPointList()[3]), C3DPoint(2, 2, 2));
    EXPECT_EQ(Numbers(path), (std::vector<short>{0, 1, 2, 3}));
}

TEST(C3DFunctionTest, KeyLookupsCompareFramesExactly)
{
    C3DInterpolation path;
    SetKeys(path, {{0, C3DPoint()}, {4.5, C3DPoint(), false}, {7.8, C3DPoint(), false}, {10, C3DPoint()}});
    EXPECT_EQ(path.GetKeyPointNumber(4.5), 1);
    EXPECT_EQ(path.GetKeyPointNumber(4), -1);
    EXPECT_EQ(path.GetKeyPointNumber(5), -1);
    // The two searches differ on a frame that has a key: the next point lies strictly after it,
    // while the previous point may be the key itself.
    EXPECT_EQ(path.GetNextPoint(4.5), 2);
    EXPECT_EQ(path.GetPreviousPoint(4.5), 1);
    EXPECT_EQ(path.GetNextPoint(10), -1);
    // The key at 4.5 is nearer to frame 6, but it is not locked in time, so the segment belongs to
    // the key at 0.
    EXPECT_EQ(path.GetSegmentKeyPoint(6), path.GetPointList()[0].get());
    EXPECT_EQ(path.GetSegmentKeyPoint(-1), nullptr);

    path.SetLockedInTime(2, 7.8, true);
    // Locking in time cuts the frame down to a whole number: 7.8 becomes 7, not 8. Locking in
    // space, below, keeps the fraction.
    EXPECT_EQ(path.GetPointList()[2]->GetFrame(), 7.0);
    EXPECT_EQ(path.GetSegmentKeyPoint(8), path.GetPointList()[2].get());
    path.SetLockedInSpace(1, 4.25, true);
    EXPECT_EQ(path.GetPointList()[1]->GetFrame(), 4.25);
}

TEST(C3DFunctionTest, RemovePointKeepsTheEnds)
{
    C3DInterpolation path;
    SetKeys(path, KeysAt({0, 3, 6, 9}));
    // Removing the first or the last key is silently ignored, so all four keys remain.
    path.RemovePoint(0);
    path.RemovePoint(3);
    EXPECT_EQ(path.GetPointList().size(), 4u);
    EXPECT_TRUE(path.ClearKeyPoint(3));
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 6, 9}));
    EXPECT_EQ(Numbers(path), (std::vector<short>{0, 1, 2}));
    EXPECT_FALSE(path.ClearKeyPoint(4));
}

TEST(C3DFunctionTest, OffsetAndClearPoints)
{
    C3DInterpolation path;
    SetKeys(path, KeysAt({0, 3, 6, 9, 12}));
    // Keys from frame 6 on move by 4; those before it stay.
    path.OffsetPoints(6, 4);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 3, 10, 13, 16}));
    path.OffsetPoints(10, -5);
    // The negative offset acts like taking five frames out from 10 on: the keys at 10 and 13
    // disappear, and 16 moves to 11.
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 3, 11}));
    EXPECT_EQ(path.ClearPoints(3, 6), 12);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 11}));
}

TEST(C3DFunctionTest, InsertFunctionRangeCopiesKeysWithEndKeys)
{
    C3DInterpolation source;
    SetKeys(source, {{0, C3DPoint(0, 0, 0)}, {4, C3DPoint(4, 0, 0)}, {10, C3DPoint(10, 0, 0)}});
    C3DInterpolation target;
    SetKeys(target, KeysAt({0, 5, 20}));

    target.InsertFunctionRange(&source, 2, 6, 5, true, false, 0, 1, 0);
    target.Resequence();
    // Keys 5 .. 10 are replaced by the range 2 .. 7 of the source, shifted to 5 .. 10; the copied key is offset, the
    // added end keys carry the source's own values.
    EXPECT_EQ(KeyFrames(target), (std::vector<double>{0, 5, 7, 10, 20}));
    EXPECT_EQ(static_cast<C3DPoint>(*target.GetPointList()[1]), C3DPoint(2, 0, 0));
    EXPECT_EQ(static_cast<C3DPoint>(*target.GetPointList()[2]), C3DPoint(4, 1, 0));
    EXPECT_EQ(static_cast<C3DPoint>(*target.GetPointList()[3]), C3DPoint(7, 0, 0));

    C3DInterpolation shifted;
    SetKeys(shifted, KeysAt({0, 5, 20}));
    // Here one source frame, 4, is inserted at 5 and the target's later keys make room: 5 moves to
    // 6 and 20 to 21.
    shifted.InsertFunctionRange(&source, 4, 1, 5, false, true, 0, 0, 0);
    EXPECT_EQ(KeyFrames(shifted), (std::vector<double>{0, 5, 6, 21}));
}

TEST(C3DFunctionTest, DuplicatePointKeysBothFrames)
{
    C3DInterpolation path;
    SetKeys(path, {{0, C3DPoint(0, 0, 0)}, {10, C3DPoint(10, 0, 0)}});
    path.DuplicatePoint(3, 8, true);
    EXPECT_EQ(KeyFrames(path), (std::vector<double>{0, 3, 8, 10}));
    // Frame 8 now has the position of frame 3, where it stood at (8, 0, 0) before.
    EXPECT_EQ(path.ValueAt(8), C3DPoint(3, 0, 0));
    EXPECT_EQ(path.ValueAt(3), C3DPoint(3, 0, 0));
}

TEST(C3DFunctionTest, SizeCountsKeysAndCache)
{
    C3DInterpolation path(0, C3DPoint(), 24, C3DPoint(1, 1, 1), false);
    // Comparing against the same path before the edit cancels out the parts of the size that do
    // not depend on the added key.
    int const before = path.GetSize();
    short number = -1;
    path.AddPoint(false, C3DPoint(5, 5, 5), 12, number, true, false, 0.0);
    EXPECT_EQ(path.GetSize() - before, static_cast<int>(sizeof(C3DFunctionPoint)) + 32);
}
