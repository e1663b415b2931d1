/*
 * Builds small point collections through BeginPath, AddPoint and EndPath, then reads back the
 * links that join the points by index. Two structures run through the same points: a ring for each
 * path and one list over all paths, sorted by height. Add and AddPath feed the points, and
 * ExpectConsistentOrder compares the whole sorted list with a brute-force check. Points are
 * numbered from 0 in the order they are kept, so the literal indices in the tests depend on which
 * repeats are skipped.
 */
#include "graphics/fill/GR_TriangulationPointCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Passes on AddPoint's result: the index of the new point, or 0 for a skipped repeat. The first
// point also has index 0, so a test of skipping has to look at Size() too.
int Add(GR_TriangulationPointCollection& collection, double x, double y)
{
    GR_TriangulationPoint point(x, y);
    return collection.AddPoint(point);
}

void AddPath(GR_TriangulationPointCollection& collection, const std::vector<std::pair<double, double>>& path)
{
    // EndPath links the last point back to the first one added since BeginPath, so each path needs
    // its own pair of calls.
    collection.BeginPath();
    for (const auto& [x, y] : path)
        Add(collection, x, y);
    collection.EndPath();
}

// Checks every invariant of the ascending list: it holds each point once, head to tail in ascending order, with
// mirrored links, and the coincident flag set exactly on points that share their position.
void ExpectConsistentOrder(const GR_TriangulationPointCollection& collection)
{
    std::vector<int> seen(static_cast<std::size_t>(collection.Size()), 0);
    int previous = -1;
    int count = 0;
    for (int i = collection.Head(); i >= 0; i = collection[i].m_nextAscending) {
        // Without this bound a cycle would keep the loop running forever. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_LT(count, collection.Size()) << "cycle in the ascending list";
        ++seen[static_cast<std::size_t>(i)];
        EXPECT_EQ(collection[i].m_previousAscending, previous);
        if (previous >= 0) {
            // Asks only that the later point is not before the earlier one, so points at the same
            // position may stand in either order.
            EXPECT_FALSE(GR_TriangulationPointCollection::IsBefore(collection[i], collection[previous]))
                << previous << " then " << i;
        }
        previous = i;
        ++count;
    }
    // For an empty collection the loop never runs and previous stays -1, which Tail() must then
    // return as well.
    EXPECT_EQ(previous, collection.Tail());
    EXPECT_EQ(count, collection.Size());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), collection.Size());
    // Compares all pairs instead of list neighbours, so the flag is checked independently of the
    // list order.
    for (int i = 0; i < collection.Size(); ++i) {
        bool shared = false;
        for (int j = 0; j < collection.Size(); ++j)
            shared =
                shared || (i != j && GR_TriangulationPointCollection::IsAtSamePosition(collection[i], collection[j]));
        EXPECT_EQ(collection[i].m_coincident, shared ? 1 : 0) << "point " << i;
    }
}

TEST(GR_TriangulationPointCollectionTest, RepeatOfPreviousPointIsSkipped)
{
    GR_TriangulationPointCollection collection;
    collection.BeginPath();
    EXPECT_EQ(Add(collection, 0, 0), 0);
    EXPECT_EQ(Add(collection, 1, 0), 1);
    EXPECT_EQ(Add(collection, 1, 0), 0);
    EXPECT_EQ(collection.Size(), 2);
    // The skipped repeat used up no index, so the third distinct point gets 2.
    EXPECT_EQ(Add(collection, 1, 1), 2);
    collection.EndPath();
    EXPECT_EQ(collection[2].m_nextOnPath, 0);
    EXPECT_EQ(collection[0].m_previousOnPath, 2);
    // Skipping a repeat must not flag the point that was kept.
    EXPECT_EQ(collection[1].m_coincident, 0);
}

TEST(GR_TriangulationPointCollectionTest, PointEqualToFirstPointOfPathIsKeptAndFlagged)
{
    GR_TriangulationPointCollection collection;
    collection.BeginPath();
    Add(collection, 2, 3);
    // This point repeats the previous one and also equals the first of the path. The second fact
    // wins: it is kept as index 1, not skipped.
    EXPECT_EQ(Add(collection, 2, 3), 1);
    collection.EndPath();
    EXPECT_EQ(collection.Size(), 2);
    EXPECT_EQ(collection[0].m_coincident, 1);
    EXPECT_EQ(collection[1].m_coincident, 1);
}

TEST(GR_TriangulationPointCollectionTest, SamePositionInTwoPathsGivesAdjacentCoincidentPoints)
{
    GR_TriangulationPointCollection collection;
    AddPath(collection, {{0, 0}, {4, 0}, {4, 4}});
    AddPath(collection, {{4, 4}, {8, 4}, {8, 8}});
    ASSERT_EQ(collection.Size(), 6);
    EXPECT_EQ(collection[2].m_coincident, 1);
    EXPECT_EQ(collection[3].m_coincident, 1);
    // Indices 2 and 3 both lie at (4, 4). Their mutual order is open, but no other point may come
    // between them.
    const bool adjacent = collection[2].m_nextAscending == 3 || collection[3].m_nextAscending == 2;
    EXPECT_TRUE(adjacent);
    // Each path is its own ring.
    EXPECT_EQ(collection[2].m_nextOnPath, 0);
    EXPECT_EQ(collection[3].m_previousOnPath, 5);
    ExpectConsistentOrder(collection);
}

TEST(GR_TriangulationPointCollectionTest, CoordinatesAreSnappedToTheGrid)
{
    struct Case
    {
        double in;
        double out;
    };
    // Values round to the nearest multiple of 1/1024 and halves go up: 0.0006 * 1024 = 0.61 gives
    // 1, and -0.5 gives 0, not -1. Such multiples are exact in a double, so the test can compare
    // with ==.
    const Case cases[] = {
        {0.0004, 0.0},          {0.0006, 1.0 / 1024}, {0.5 / 1024, 1.0 / 1024},        {-0.5 / 1024, 0.0},
        {-0.0006, -1.0 / 1024}, {3.0, 3.0},           {1e6 + 0.3, 1e6 + 307.0 / 1024},
    };
    for (const Case& c : cases) {
        GR_TriangulationPointCollection collection;
        GR_TriangulationPoint point(c.in, c.in);
        collection.AddPoint(point);
        // The caller's own point must hold the snapped value after the call, not just the stored
        // copy.
        EXPECT_EQ(point.m_x, c.out) << c.in;
        EXPECT_EQ(collection[0].m_y, c.out) << c.in;
    }
    GR_TriangulationPointCollection collection;
    // The cases above use one value for both axes; different values here would reveal swapped
    // coordinates.
    Add(collection, 0.0004, 0.0006);
    EXPECT_EQ(collection[0].m_x, 0.0);
    EXPECT_EQ(collection[0].m_y, 1.0 / 1024);
}

TEST(GR_TriangulationPointCollectionTest, EqualHeightsAreOrderedByDecreasingX)
{
    GR_TriangulationPointCollection collection;
    // Index 3 is lowest at y = 1; the three at y = 5 follow with x = 3, 2, 1, which are indices 1,
    // 2, 0.
    AddPath(collection, {{1, 5}, {3, 5}, {2, 5}, {0, 1}});
    // Ascending: the lowest first; at equal y the greater x first, so the sweep meets the left one first.
    std::vector<int> ascending;
    for (int i = collection.Head(); i >= 0; i = collection[i].m_nextAscending)
        ascending.push_back(i);
    EXPECT_EQ(ascending, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(collection.Tail(), 0);
    EXPECT_EQ(collection.Head(), 3);
}

TEST(GR_TriangulationPointCollectionTest, PathOfOnePointIsClosedOntoItself)
{
    GR_TriangulationPointCollection collection;
    AddPath(collection, {{0, 0}, {1, 0}, {0, 1}});
    // The first path takes indices 0 to 2, so the single point is 3 and has to link to itself, not
    // into the other ring.
    AddPath(collection, {{5, 5}});
    EXPECT_EQ(collection[3].m_previousOnPath, 3);
    EXPECT_EQ(collection[3].m_nextOnPath, 3);
}

TEST(GR_TriangulationPointCollectionTest, ClearEmptiesAndEndPathAfterClearChangesNothing)
{
    GR_TriangulationPointCollection collection;
    AddPath(collection, {{0, 0}, {1, 0}, {0, 1}});
    collection.Clear();
    // No path is open here, and EndPath must not try to link points that are gone.
    collection.EndPath();
    EXPECT_TRUE(collection.IsEmpty());
    EXPECT_EQ(collection.LastAdded(), -1);
    EXPECT_EQ(collection.Head(), -1);
    EXPECT_EQ(collection.Tail(), -1);
    EXPECT_EQ(collection.PathStart(), 0);
    // Numbering starts again at 0, so the new ring closes from index 2 to index 0.
    AddPath(collection, {{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(collection.Size(), 3);
    EXPECT_EQ(collection[0].m_previousOnPath, 2);
}

TEST(GR_TriangulationPointCollectionTest, FirstPointReservesRoomAndFullCollectionDoubles)
{
    GR_TriangulationPointCollection collection;
    Add(collection, 0, 0);
    EXPECT_GE(collection.Capacity(), 4096u);
    // x differs at every step, so nothing is skipped and all 5000 points count. That is more than
    // 4096, and doubling gives 8192.
    for (int i = 1; i < 5000; ++i)
        Add(collection, i, i % 7);
    EXPECT_EQ(collection.Size(), 5000);
    EXPECT_GE(collection.Capacity(), 8192u);
}

TEST(GR_TriangulationPointCollectionTest, AscendingListStaysSortedForScatteredInput)
{
    // Many ties in y and repeated positions, added in an order that starts the search from every one of the three
    // starting points.
    GR_TriangulationPointCollection collection;
    // A fixed seed makes a failure repeatable. The unsigned arithmetic wraps by definition, and
    // next() uses the high bits because the low bits of such a generator repeat quickly.
    uint32_t state = 12345;
    const auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    };
    for (int path = 0; path < 20; ++path) {
        collection.BeginPath();
        const int count = 1 + next(30);
        // Only 6 * 40 = 240 positions exist for up to 600 points. Steps of 0.5 and 0.25 lie on the
        // grid, so snapping changes nothing.
        for (int i = 0; i < count; ++i)
            Add(collection, next(6) * 0.5, next(40) * 0.25);
        collection.EndPath();
    }
    ExpectConsistentOrder(collection);
    // Every path is a ring.
    for (int i = 0; i < collection.Size(); ++i) {
        // Also holds for a path of one point, whose links both lead to itself.
        EXPECT_EQ(collection[collection[i].m_nextOnPath].m_previousOnPath, i);
    }
}

TEST(GR_TriangulationPointCollectionTest, PathsOnlyKeepsThePointsAndPathLinksOfTheAscendingOrder)
{
    // Two rings, one with a repeated point and one coming back to its start.
    const std::vector<std::vector<std::pair<double, double>>> rings{
        {{0, 0}, {4.0004, 1}, {4.0004, 1}, {2, 5}},
        {{1, 1}, {3, 1.5}, {2, 3}, {1, 1}},
    };
    GR_TriangulationPointCollection ascending;
    GR_TriangulationPointCollection pathsOnly;
    ascending.Clear();
    pathsOnly.Clear(GR_TriangulationPointCollection::Order::PathsOnly);
    for (const auto& ring : rings) {
        AddPath(ascending, ring);
        AddPath(pathsOnly, ring);
    }
    // The first ring keeps 3 of its 4 points and the second all 4, since its last equals its
    // first. The loop below uses the same index in both collections, so a difference in size has
    // to stop the test.
    ASSERT_EQ(pathsOnly.Size(), ascending.Size());
    for (int i = 0; i < ascending.Size(); ++i) {
        EXPECT_EQ(pathsOnly[i].m_x, ascending[i].m_x) << i;
        EXPECT_EQ(pathsOnly[i].m_y, ascending[i].m_y) << i;
        EXPECT_EQ(pathsOnly[i].m_nextOnPath, ascending[i].m_nextOnPath) << i;
        EXPECT_EQ(pathsOnly[i].m_previousOnPath, ascending[i].m_previousOnPath) << i;
        // The sorted list is not built in this mode, so its links keep the value that means none.
        EXPECT_EQ(pathsOnly[i].m_nextAscending, -1) << i;
    }
    // A later Clear goes back to the ascending order.
    pathsOnly.Clear();
    AddPath(pathsOnly, rings[0]);
    ExpectConsistentOrder(pathsOnly);
}

} // namespace
