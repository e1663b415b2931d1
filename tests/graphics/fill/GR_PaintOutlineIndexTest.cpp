/*
 * Checks that an outline index answers a point by the grid cell it falls in, not by exact
 * containment, and names the outlines of that cell from the last added to the first. Reset lays
 * out the grid, Add enters an outline's box into the cells it overlaps, and At reads one cell
 * back. Both tests compare whole lists, so a wrong order fails as a missing outline does.
 */
#include "../support/DrawingTestSupport.h"

#include "graphics/fill/GR_PaintOutlineIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using DrawingTestSupport::MakeClosedBox;

namespace {

std::vector<uint32_t> Listed(const GR_PaintOutlineIndex& index, const GR_Point2d& point)
{
    std::vector<uint32_t> outlines;
    for (uint32_t outline : index.At(point))
        outlines.push_back(outline);
    return outlines;
}

// A grid of 10 x 10 cells of 10 units over (0, 0)-(100, 100), with outline 0 over cells 0..2 of both axes, outline 1
// over cells 2..3, outline 2 far beyond the area and outline 3 empty.
GR_PaintOutlineIndex FourOutlines()
{
    GR_PaintOutlineIndex index;
    index.Reset(MakeClosedBox({0, 0}, {100, 100}), 100);
    index.Add(0, MakeClosedBox({5, 5}, {25, 25}));
    index.Add(1, MakeClosedBox({22, 22}, {35, 35}));
    index.Add(2, MakeClosedBox({150, 150}, {200, 200}));
    index.Add(3, GR_Box2d());
    return index;
}

TEST(PaintOutlineIndexTest, APointMeetsTheOutlinesWhoseBoxesShareItsCellNewestFirst)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        GR_Point2d point;
        std::vector<uint32_t> expected;
    };
    // Point (21, 29) lies in neither box, yet both boxes reach cell (2, 2), so both are expected.
    // Coordinates beyond the area are held to the edge cells: (-40, -1000) reads cell (0, 0), and
    // outline 2 is found in cell (9, 9).
    const Case cases[] = {
        {"a cell of both", {21, 29}, {1, 0}},
        {"a cell of the first only", {5, 15}, {0}},
        {"a cell of the second only", {31, 31}, {1}},
        {"a cell of none", {55, 55}, {}},
        {"the far corner holds what lies beyond", {95, 99}, {2}},
        {"beyond the area", {-40, -1000}, {0}},
        {"beyond the far side", {1000, 1000}, {2}},
        {"not a number", {nan, nan}, {0}},
    };
    const GR_PaintOutlineIndex index = FourOutlines();
    for (const Case& c : cases)
        EXPECT_EQ(Listed(index, c.point), c.expected) << c.name;
}

TEST(PaintOutlineIndexTest, ResetForgetsEveryOutline)
{
    GR_PaintOutlineIndex index = FourOutlines();
    index.Reset(MakeClosedBox({0, 0}, {100, 100}), 100);
    EXPECT_TRUE(Listed(index, {21, 29}).empty());
    index.Add(7, MakeClosedBox({20, 20}, {21, 21}));
    EXPECT_EQ(Listed(index, {21, 29}), std::vector<uint32_t>{7});
    // An index that was never Reset has no grid and must still answer with an empty list.
    EXPECT_TRUE(Listed(GR_PaintOutlineIndex(), {21, 29}).empty());
}

} // namespace
