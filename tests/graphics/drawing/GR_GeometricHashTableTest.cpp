/*
 * Checks a grid index of strokes: how the grid is laid out and sized, which cells shapes meet, and
 * how strokes are inserted, found, erased and reindexed when the grid grows. Shape queries yield
 * runs, each naming a cell and a half-open range of curve numbers. Inserting a stroke stores its
 * runs as records in the lists of those cells, and queries for strokes read the lists back, so
 * answers go by shared cells rather than exact geometry. Many expected values come from a grid
 * cornered at the origin, where a coordinate divided by 64 gives its column or row.
 */
#include "../support/DrawingTestSupport.h"
#include "../vector/GeometryFixtures.h"

#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;
using Table = GR_GeometricHashTable;

namespace {

// Passing the same point twice gives a box without size, which is how some grids below are placed
// by their centre alone.
GR_Box2d Box(const GR_Point2d& min, const GR_Point2d& max)
{
    return MakeClosedBox(min, max);
}

// A 128 x 128 grid of 64-unit cells whose minimum corner is the origin.
Table GridFromOrigin()
{
    // The grid is centred on the box: half of 128 * 64 is 4096, so a centre of (4096, 4096) puts
    // the corners at (0, 0) and (8192, 8192).
    return Table(Box({4096, 4096}, {4096, 4096}), 128, 64.0);
}

using Cell = std::pair<int, int>; // column, row

// Cells are numbered row by row, so the remainder by the column count is the column and the
// quotient the row: with 128 columns, cell 130 is (2, 1). The order of the runs is kept, so
// comparing the result also checks the order of the walk.
std::vector<Cell> CellsOf(const Table& table, const Table::RunVector& runs)
{
    std::vector<Cell> cells;
    for (const Table::IndexStrokeSegment& run : runs)
        cells.emplace_back(run.m_cell % table.GetColumns(), run.m_cell / table.GetColumns());
    return cells;
}

// Gives each test a drawing with one layer to put strokes in. The tables receive plain pointers to
// these strokes, and a table declared in a test body is destroyed before the fixture's drawing.
class GridTest : public ::testing::Test
{
protected:
    GR_VectorStroke* MakeStroke(const GR_BezierPath2d& path)
    {
        // The check is the non-fatal kind because gtest's ASSERT macros return without a value and
        // so cannot stand in a function that returns one. A null stroke would still reach the
        // caller.
        GR_VectorStroke* stroke = AddStroke(*m_layer, MakeStrokeData(path));
        EXPECT_NE(stroke, nullptr);
        return stroke;
    }

    // Must stay declared before m_layer, whose initializer already uses the drawing; members are
    // initialized in the order of declaration.
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = AddLayerOnTop(m_drawing);
};

TEST(GridShapeTest, GridIsCentredOnTheBoxWithSixtyFourUnitCells)
{
    // The box's centre is (50, 50) and half the grid is 4096, which gives -4046 and 4146. The
    // box's own size plays no part here.
    const Table table(Box({0, 0}, {100, 100}), 128, 64.0);
    EXPECT_EQ(table.GetGridBox().GetMin(), GR_Point2d(-4046, -4046));
    EXPECT_EQ(table.GetGridBox().GetMax(), GR_Point2d(4146, 4146));
    // The maximum edge is open because a point on it would fall in column 8192 / 64 = 128, one
    // past the last column, 127.
    EXPECT_FALSE(table.GetGridBox().IsMaxXClosed());
    EXPECT_TRUE(table.GetGridBox().IsMinXClosed());
    EXPECT_EQ(table.GetCellWidth(), 64.0);
    EXPECT_EQ(table.GetCellHeight(), 64.0);
    EXPECT_EQ(table.GetCurveThreshold(), 1024.0);
}

TEST(GridShapeTest, GridWithoutExtentIsRefused)
{
    const GR_Box2d box = Box({0, 0}, {1, 1});
    // Each line breaks one condition: too few cells a side, then a cell size that is zero,
    // negative or not a number. NaN needs its own case since it compares false with everything, so
    // a plain test for "not above zero" written as a comparison would let it pass.
    EXPECT_THROW(Table(box, 1, 64.0), std::invalid_argument);
    EXPECT_THROW(Table(box, 128, 0.0), std::invalid_argument);
    EXPECT_THROW(Table(box, 128, -1.0), std::invalid_argument);
    EXPECT_THROW(Table(box, 128, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    // 100,000 cells a side make 10,000,000,000 cells, more than a 32-bit int can number.
    EXPECT_THROW(Table(box, 100000, 64.0), std::invalid_argument);
}

TEST_F(GridTest, AFittedGridKeepsSmallCellsOverALongThinDrawing)
{
    // A band as an imported zigzag of 65,535 points makes it: a square grid as wide would have cells of 5184 units.
    const GR_Box2d band = Box({-1480, -453}, {313082, 26});
    // The band is 314,562 by 479 units. At 64 units a cell that takes 4917 * 9 = 44,253 cells with
    // the margin, well below the 262,144 allowed, so the cell size asked for is kept and only the
    // rows are few.
    const Table table(band, 64.0, 262144.0);
    EXPECT_EQ(table.GetCellWidth(), 64.0);
    EXPECT_EQ(table.GetCellHeight(), 64.0);
    EXPECT_EQ(table.GetColumns(), 4917);
    EXPECT_EQ(table.GetRows(), 9);
    EXPECT_TRUE(table.GetGridBox().IsContaining(band));

    // The two strokes are 200 units apart, more than three cells of 64, so a query around x = 1000
    // meets the left one alone. Cells thousands of units wide could hold both and return the right
    // one too.
    Table grid(band, 64.0, 262144.0);
    GR_VectorStroke* left = MakeStroke(MakePolylinePath({{1000, -400}, {1000, 0}}));
    GR_VectorStroke* right = MakeStroke(MakePolylinePath({{1200, -400}, {1200, 0}}));
    grid.Insert(left);
    grid.Insert(right);
    GR_StrokeSet found;
    grid.RangeQuery(MakePolylinePath({{990, -200}, {1010, -200}}), found);
    EXPECT_EQ(found, GR_StrokeSet{left});
}

TEST(GridShapeTest, AFittedGridTakesLargerCellsWhereItsCellsWouldBeTooMany)
{
    // At 64 units a cell, 300,000 units need about 4688 cells a side, some 22 million in all. The
    // limit of 262,144 is 512 * 512, so the cells must grow to roughly 586 units or more.
    const GR_Box2d square = Box({0, 0}, {300000, 300000});
    const Table table(square, 64.0, 262144.0);
    EXPECT_GT(table.GetCellWidth(), 64.0);
    EXPECT_EQ(table.GetCellWidth(), table.GetCellHeight());
    // 512 x 512 cells, and the margin's column and row on each side.
    EXPECT_LE(table.GetColumns() * table.GetRows(), 514 * 514);
    EXPECT_TRUE(table.GetGridBox().IsContaining(square));
    // A box with no extent gets the square grid.
    const Table empty(GR_Box2d(), 64.0, 262144.0);
    EXPECT_EQ(empty.GetColumns(), 128);
    EXPECT_EQ(empty.GetRows(), 128);
}

TEST_F(GridTest, StrokeBeyondTheGridTriplesItAndReindexesEverything)
{
    // This grid ends at x = 4146, so the first stroke fits and the second, reaching x = 10000,
    // does not.
    Table table(Box({0, 0}, {100, 100}), 128, 64.0);
    GR_VectorStroke* near = MakeStroke(MakePolylinePath({{0, 0}, {100, 0}}));
    table.Insert(near);
    GR_VectorStroke* far = MakeStroke(MakePolylinePath({{0, 1}, {10000, 1}}));
    table.Insert(far);

    const GR_Box2d& grid = table.GetGridBox();
    // Growing keeps the number of cells and widens them: 3 * 8192 = 24576 units over 128 columns
    // gives cells of 192.
    EXPECT_EQ(grid.GetMax().x - grid.GetMin().x, 24576.0);
    EXPECT_EQ(table.GetCellWidth(), 192.0);
    EXPECT_EQ(table.GetColumns(), 128);

    GR_StrokeSet found;
    // The first stroke was indexed under the old cell size; finding it here shows that its records
    // were laid anew in the grown grid. Both strokes come back because y = 0 and y = 1 share a
    // cell.
    table.RangeQuery(GR_Point2d(50, 0), found);
    EXPECT_EQ(found, (GR_StrokeSet{near, far}));
    found.clear();
    table.RangeQuery(GR_Point2d(9000, 1), found);
    EXPECT_EQ(found, GR_StrokeSet{far});
}

TEST(GridRunTest, HorizontalSegmentWalksEveryCellItCrosses)
{
    const Table table = GridFromOrigin();
    Table::RunVector runs;
    table.RangeQuery(GR_Segment2d({10, 10}, {200, 10}, GR_Constants::Closed, GR_Constants::Closed), runs, 0);
    // x runs from 10 to 200, and 200 / 64 = 3.1, so the walk ends in column 3.
    EXPECT_EQ(CellsOf(table, runs), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    for (const Table::IndexStrokeSegment& run : runs) {
        // The segment was given number 0, so its half-open range of curves is [0, 1). The stroke
        // is null because these runs come from a bare shape and not from an indexed stroke.
        EXPECT_EQ(run.m_first, 0);
        EXPECT_EQ(run.m_end, 1);
        EXPECT_EQ(run.m_stroke, nullptr);
    }
}

// One segment and the cells it should meet, in the order the walk should record them. Swapping the
// ends is a different case, since the walk then starts from the other side.
struct WalkCase
{
    const char* name;
    GR_Point2d from;
    GR_Point2d to;
    std::vector<Cell> cells;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of WalkCase.
void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridWalkTest : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(GridWalkTest, SegmentThroughACellCorner)
{
    const WalkCase& c = GetParam();
    const Table table = GridFromOrigin();
    Table::RunVector runs;
    // Three of the cases pass exactly through the corner (64, 64). As minimum edges belong to a
    // cell, that point lies in cell (1, 1): the falling line y = 128 - x therefore records (1, 1)
    // between its end cells in both directions, while the rising diagonal goes from (0, 0)
    // straight to it.
    table.RangeQuery(GR_Segment2d(c.from, c.to, GR_Constants::Closed, GR_Constants::Closed), runs, 0);
    EXPECT_EQ(CellsOf(table, runs), c.cells) << c.name;
}

// The tests are named by index because the case names contain spaces, which gtest does not accept
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    Corners, GridWalkTest,
    ::testing::Values(WalkCase{"both steps positive go diagonally", {10, 10}, {100, 100}, {{0, 0}, {1, 1}}},
                      WalkCase{
                          "right and down record the side cell in x", {10, 118}, {118, 10}, {{0, 1}, {1, 1}, {1, 0}}},
                      WalkCase{"left and up record the side cell in y", {118, 10}, {10, 118}, {{1, 0}, {1, 1}, {0, 1}}},
                      WalkCase{"outside cells are skipped", {-100, 10}, {100, 10}, {{0, 0}, {1, 0}}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::to_string(info.index); });

TEST(GridRunTest, ConsecutiveSegmentsInOneCellShareOneRun)
{
    const Table table = GridFromOrigin();
    Table::RunVector runs;
    table.RangeQuery(MakePolylinePath({{10, 10}, {20, 10}, {20, 20}, {30, 20}}), runs);
    // All points lie between 10 and 30, inside cell (0, 0). The three segments have numbers 0, 1
    // and 2 and follow one another, so the run is extended to [0, 3) instead of being repeated.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].m_first, 0);
    EXPECT_EQ(runs[0].m_end, 3);
}

// A path's runs are those of its curves in turn, each numbered by its place: its lines walked cell by cell as segments
// are, its curves boxed or halved as curves are, and a run of one cell carried on across consecutive curves.
struct PathRunCase
{
    // Becomes the test's name as it stands, so it may hold only letters, digits and underscores.
    const char* name;
    // Points with whether each is a boundary (an end of a curve) rather than a control point.
    std::vector<std::pair<GR_Point2d, bool>> points;
};

// Shared by two tests, so each path is checked both as it is and grown by a distance.
class GridPathRunTest : public ::testing::TestWithParam<PathRunCase>
{
};

TEST_P(GridPathRunTest, AreTheRunsOfItsCurvesInTurn)
{
    // The flags decide the degree of each curve: no control point between two boundaries makes a
    // line, one a quadratic and two a cubic.
    GR_BezierPath2d path;
    for (const auto& [point, boundary] : GetParam().points)
        path.Append(point, boundary);
    const Table table = GridFromOrigin();
    // One vector collects the runs of all the curves. The queries add to what is there, which lets
    // a run of the last cell be carried on by the next curve; a fresh vector for each curve would
    // split such runs and the counts would differ.
    Table::RunVector expected;
    for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
        // Made as a cubic, but GetBezier puts the k-th curve in it, so the degree is read only
        // after that call.
        GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
        path.GetBezier(k, curve);
        if (curve.GetDegree() == 1) {
            table.RangeQuery(
                GR_Segment2d(curve.GetFirstPoint(), curve.GetLastPoint(), GR_Constants::Closed, GR_Constants::Closed),
                expected, static_cast<int>(k));
        } else {
            table.RangeQuery(curve, expected, static_cast<int>(k));
        }
    }
    Table::RunVector runs;
    table.RangeQuery(path, runs);
    // Stops the test when the counts differ, because the loop below indexes both vectors by the
    // same i.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].m_cell, expected[i].m_cell) << "run " << i;
        EXPECT_EQ(runs[i].m_first, expected[i].m_first) << "run " << i;
        EXPECT_EQ(runs[i].m_end, expected[i].m_end) << "run " << i;
    }
}

// Grown by a distance, the same: each curve's grown cells in turn, lines read from the path's points included.
TEST_P(GridPathRunTest, AreTheGrownRunsOfItsCurvesInTurn)
{
    GR_BezierPath2d path;
    for (const auto& [point, boundary] : GetParam().points)
        path.Append(point, boundary);
    const Table table = GridFromOrigin();
    // The distances go from a small part of a 64-unit cell to more than a whole one, so 70 reaches
    // past a neighbouring cell.
    for (const double distance : {0.5, 5.0, 70.0}) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        Table::RunVector expected;
        for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
            GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
            path.GetBezier(k, curve);
            // Lines go through the curve overload here, unlike in the ungrown test, so the path
            // query must treat the lines it reads from its points exactly as that overload does.
            table.RangeQuery(curve, distance, expected, static_cast<int>(k));
        }
        Table::RunVector runs;
        table.RangeQuery(path, distance, runs);
        ASSERT_EQ(runs.size(), expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].m_cell, expected[i].m_cell) << "run " << i;
            EXPECT_EQ(runs[i].m_first, expected[i].m_first) << "run " << i;
            EXPECT_EQ(runs[i].m_end, expected[i].m_end) << "run " << i;
        }
    }
}

// The first path ends a line on the corner (64, 64) and then leaves the grid at x = 0. In the
// third, the small curve's control box of 90 x 50 is below the threshold of 1024 and is boxed,
// whereas the large one, 500 x 390 with a perimeter of 1780, is halved.
INSTANTIATE_TEST_SUITE_P(
    Paths, GridPathRunTest,
    ::testing::Values(
        PathRunCase{"LinesThroughCornersAndOutTheGrid",
                    {{{10, 10}, true}, {{200, 10}, true}, {{200, 200}, true}, {{64, 64}, true}, {{-100, 30}, true}}},
        PathRunCase{"LinesInOneCell", {{{10, 10}, true}, {{20, 10}, true}, {{20, 20}, true}, {{30, 20}, true}}},
        PathRunCase{"LinesAroundASmallAndALargeCurve",
                    {{{10, 10}, true},
                     {{90, 10}, true},
                     {{120, 60}, false},
                     {{150, 60}, false},
                     {{180, 10}, true},
                     {{260, 10}, true},
                     {{300, 400}, false},
                     {{700, 400}, false},
                     {{760, 10}, true},
                     {{700, 300}, true}}},
        PathRunCase{
            "AQuadraticBetweenLines",
            {{{500, 500}, true}, {{500, 300}, true}, {{400, 250}, false}, {{300, 300}, true}, {{310, 500}, true}}}),
    [](const ::testing::TestParamInfo<PathRunCase>& info) { return info.param.name; });

TEST(GridRunTest, PointHalfACellOutsideTheMinimumEdgeCountsAsTheFirstColumn)
{
    const Table table = GridFromOrigin();
    // Starts from a value that is no column, so a query that reported success without writing its
    // results would fail the checks.
    int column = -1;
    int row = -1;
    // -32 / 64 is -0.5, which a conversion to int cuts to 0; callers must not take success as
    // proof that the point lies inside the grid box.
    EXPECT_TRUE(table.RangeQuery(GR_Point2d(-32, 10), column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    // 8192 / 64 is 128, one past the last column, so the maximum edge has no such allowance.
    EXPECT_FALSE(table.RangeQuery(GR_Point2d(8192, 10), column, row));
    EXPECT_FALSE(table.RangeQuery(GR_Point2d(std::numeric_limits<double>::quiet_NaN(), 10), column, row));
}

TEST(GridRunTest, CurveJustBelowTheThresholdIsIndexedByItsControlBox)
{
    const Table table = GridFromOrigin();
    // Control box 300 x 211.9: perimeter 1023.8, below 8 * (64 + 64).
    const GR_Bezier2d curve = GeometryFixtures::Curve({{10, 10}, {100, 221.9}, {210, 221.9}, {310, 10}});
    ASSERT_LT(curve.GetSize(), table.GetCurveThreshold());
    Table::RunVector runs;
    table.RangeQuery(curve, runs, 0);
    // The box spans x from 10 to 310, columns 0 to 4, and y from 10 to 221.9, rows 0 to 3. All 20
    // cells are recorded, including those the curve itself does not touch.
    EXPECT_EQ(runs.size(), 5u * 4u);

    // A curve as large as the threshold is halved instead, and meets fewer cells than its box.
    const GR_Bezier2d large = GeometryFixtures::Curve({{10, 10}, {100, 300}, {300, 300}, {400, 10}});
    // The control box is 390 x 290, a perimeter of 1360 against the threshold of 1024. It covers 7
    // columns and 5 rows, and the smaller boxes of the halves leave some of those 35 cells out.
    Table::RunVector halves;
    table.RangeQuery(large, halves, 0);
    EXPECT_LT(halves.size(), 7u * 5u);
}

TEST(GridRunTest, GrownPathCellsWidenStraightSegmentsByTheDistance)
{
    const Table table = GridFromOrigin();
    Table::RunVector runs;
    // Growing by 40 gives x from 60 to 160 and y from 60 to 140. Both ranges start in cell 0 and
    // end in cell 2, so nine cells are expected, listed row by row.
    table.RangeQuery(MakePolylinePath({{100, 100}, {120, 100}}), 40.0, runs);
    EXPECT_EQ(CellsOf(table, runs),
              (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(GridTest, BoxQueryVectorFormRepeatsAStrokeOncePerRecord)
{
    Table table = GridFromOrigin();
    GR_VectorStroke* stroke = MakeStroke(MakePolylinePath({{10, 10}, {100, 10}}));
    table.Insert(stroke);
    // The box is closed, so its maximum stops at 127 and 63; 128 and 64 would already touch the
    // next column and row.
    const GR_Box2d box = Box({0, 0}, {127, 63});
    std::vector<GR_VectorStroke*> each;
    table.RangeQuery(box, each);
    // The stroke has one record in cell 0 and one in cell 1, and the vector receives one entry for
    // each. A caller that needs distinct strokes should use the set form.
    EXPECT_EQ(each, (std::vector<GR_VectorStroke*>{stroke, stroke}));
    GR_StrokeSet once;
    table.RangeQuery(box, once);
    EXPECT_EQ(once, GR_StrokeSet{stroke});
}

TEST_F(GridTest, ShapeQueriesFindTheStrokesSharingTheirCells)
{
    Table table = GridFromOrigin();
    GR_VectorStroke* low = MakeStroke(MakePolylinePath({{10, 10}, {300, 10}}));
    GR_VectorStroke* high = MakeStroke(MakeCirclePath({1000, 1000}, 30));
    table.Insert(low);
    table.Insert(high);

    GR_StrokeSet found;
    // The segment starts above the grid at y = -50; the part inside crosses cell (3, 0), which the
    // low stroke occupies since it runs through columns 0 to 4.
    table.RangeQuery(GR_Segment2d({200, -50}, {200, 50}, GR_Constants::Closed, GR_Constants::Closed), found);
    EXPECT_EQ(found, GR_StrokeSet{low});
    found.clear();
    table.RangeQuery(MakePolylinePath({{970, 1000}, {1030, 1000}}), found);
    EXPECT_EQ(found, GR_StrokeSet{high});
    found.clear();
    // Grown by 500, the diagonal from 500 to 600 reaches from 0 to 1100 and so takes in the cells
    // of both strokes.
    table.RangeQuery(MakePolylinePath({{500, 500}, {600, 600}}), 500.0, found);
    EXPECT_EQ(found, (GR_StrokeSet{low, high}));
    found.clear();
    table.RangeQuery(GeometryFixtures::Curve({{0, 0}, {20, 40}, {40, 0}}), found);
    EXPECT_EQ(found, GR_StrokeSet{low});
}

// A crossing search indexes each new stroke with the runs its own query of the grid gave; a stroke that makes the grid
// grow must not keep runs of the grid it queried.
TEST_F(GridTest, QueriedRunsIndexAStrokeAsInsertDoesAlsoWhereTheGridGrows)
{
    Table queried(Box({0, 0}, {100, 100}), 128, 64.0);
    Table inserted(Box({0, 0}, {100, 100}), 128, 64.0);
    GR_VectorStroke* near = MakeStroke(MakePolylinePath({{0, 0}, {100, 0}, {300, 200}}));
    GR_VectorStroke* far = MakeStroke(MakePolylinePath({{0, 1}, {10000, 1}}));
    // The order of the two strokes matters: the near one must already be indexed when the far one
    // makes the grid grow.
    for (GR_VectorStroke* stroke : {near, far}) {
        Table::RunVector runs;
        // The runs are taken from the grid as it is before the insertion. For the far stroke that
        // grid still has 64-unit cells, and the same cell numbers mean other places once the cells
        // are wider.
        queried.RangeQuery(stroke->GetPath(), runs);
        queried.InsertQueried(stroke, runs);
        inserted.Insert(stroke);
    }

    EXPECT_EQ(queried.GetCellWidth(), inserted.GetCellWidth());
    for (GR_VectorStroke* stroke : {near, far}) {
        // Checked fatally first, because the next line dereferences the runs of the stroke.
        ASSERT_TRUE(queried.IsIndexed(stroke));
        EXPECT_EQ(CellsOf(queried, *queried.GetRuns(stroke)), CellsOf(inserted, *inserted.GetRuns(stroke)));
    }
    GR_StrokeSet found;
    queried.RangeQuery(GR_Point2d(9000, 1), found);
    EXPECT_EQ(found, GR_StrokeSet{far});
}

TEST_F(GridTest, InsertingTwiceAndErasingStrangersChangeNothing)
{
    Table table = GridFromOrigin();
    GR_VectorStroke* stroke = MakeStroke(MakePolylinePath({{10, 10}, {100, 10}}));
    GR_VectorStroke* stranger = MakeStroke(MakePolylinePath({{10, 20}, {100, 20}}));
    table.Insert(stroke);
    // A copy rather than a reference, so that the comparison after the second insertion is against
    // the earlier state.
    const Table::RunVector before = *table.GetRuns(stroke);
    table.Insert(stroke);
    table.Erase(stranger);
    EXPECT_EQ(table.GetRuns(stroke)->size(), before.size());
    std::vector<GR_VectorStroke*> found;
    table.RangeQuery(GR_Point2d(50, 50), found);
    // The vector form would list the stroke twice if the second insertion had added records. The
    // point (50, 50) is 40 units from the stroke and finds it only through their common cell.
    EXPECT_EQ(found, std::vector<GR_VectorStroke*>{stroke});

    table.Erase(stroke);
    EXPECT_FALSE(table.IsIndexed(stroke));
    found.clear();
    table.RangeQuery(GR_Point2d(50, 50), found);
    EXPECT_TRUE(found.empty());
    // A cell whose last record is gone has no list head, just like one that was never used.
    EXPECT_EQ(table.GetCell(0), nullptr);
}

TEST(GridEnlargeTest, BoxesThatCannotBeHeldLeaveTheGridAlone)
{
    Table table = GridFromOrigin();
    // The largest double is finite but cannot be held either: a grid around (4096, 4096) reaching
    // that far would be about twice as wide as the largest double, which overflows.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    for (const GR_Box2d& box :
         {Box({0, 0}, {inf, 10}), Box({-inf, 0}, {10, 10}), Box({nan, 0}, {10, 10}), Box({0, 0}, {huge, 10})}) {
        // The same table is used for every box, so a change caused by one of them would show in
        // the checks that follow.
        table.Enlarge(box);
        EXPECT_EQ(table.GetGridBox().GetMin(), GR_Point2d(0, 0));
        EXPECT_EQ(table.GetGridBox().GetMax(), GR_Point2d(8192, 8192));
    }
    // A box the grid already holds, and an empty one, change nothing either.
    table.Enlarge(Box({10, 10}, {20, 20}));
    table.Enlarge(GR_Box2d());
    EXPECT_EQ(table.GetCellWidth(), 64.0);
}

// Far out, the margin around a box without size is lost to its magnitude: a grid laid there would have no size, and
// growing it by its size would add nothing for ever. The grid is laid around the origin instead and grows towards the
// box until it holds it or doubles end; either way it ends with cells of a size, and strokes near the origin are found.
TEST_F(GridTest, GridForAFarBoxWithoutSizeEndsWithCellsOfASize)
{
    const double huge = std::numeric_limits<double>::max();
    GR_VectorStroke* near = MakeStroke(MakePolylinePath({{0, 0}, {100, 0}}));
    // At 1.0e20 neighbouring doubles are 16,384 apart, so adding half a grid, 4096, gives the same
    // number back. The other points are larger still, up to the end of the range of double.
    for (const GR_Point2d& far :
         {GR_Point2d(1.3e230, -1.5e307), GR_Point2d(1.0e300, 1.0e300), GR_Point2d(-huge, 0), GR_Point2d(1.0e20, 5)}) {
        Table table(Box(far, far), 128, 64.0);
        EXPECT_GT(table.GetCellWidth(), 0.0) << far.x;
        // 128 cells of at most this width still add up to a finite grid width.
        EXPECT_LE(table.GetCellWidth(), huge / 128) << far.x;
        EXPECT_EQ(table.GetCellWidth(), table.GetCellHeight()) << far.x;
        table.Insert(near);
        GR_StrokeSet found;
        table.RangeQuery(GR_Point2d(50, 0), found);
        EXPECT_EQ(found, GR_StrokeSet{near}) << far.x;
    }
}

TEST(GridRunTest, ShapesThatAreNotFiniteMeetNoCells)
{
    const Table table = GridFromOrigin();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Table::RunVector runs;
    table.RangeQuery(GR_Segment2d({nan, 0}, {10, 10}, GR_Constants::Closed, GR_Constants::Closed), runs, 0);
    // Without the NaN this curve would be far above the threshold of 1024 and so be halved. Both
    // queries add to the same vector, so its being empty at the end covers the two of them.
    table.RangeQuery(GeometryFixtures::Curve({{0, 0}, {nan, 4000}, {5000, 0}}), runs, 0);
    EXPECT_TRUE(runs.empty());
}

TEST_F(GridTest, RunsGivenByTheCallerMustNameCellsOfTheGrid)
{
    Table table = GridFromOrigin();
    GR_VectorStroke* stroke = MakeStroke(MakePolylinePath({{10, 10}, {100, 10}}));
    Table::RunVector bad(1);
    // Cells are numbered from 0 to 16,383, so 128 * 128 = 16,384 is the first number out of range.
    bad[0].m_cell = 128 * 128;
    EXPECT_THROW(table.Insert(stroke, bad), std::invalid_argument);
    // The stroke's own path runs through cell 0, so an empty cell shows that the refused call did
    // not index it by its path either.
    EXPECT_EQ(table.GetCell(0), nullptr);
    Table::RunVector good(1);
    // The stroke lies in cells 0 and 1, yet cell 5 is accepted: given runs are checked against the
    // range of the grid, not against the path. The caller answers for their being the right cells.
    good[0].m_cell = 5;
    table.Insert(stroke, good);
    ASSERT_NE(table.GetCell(5), nullptr);
    EXPECT_EQ(table.GetCell(5)->m_stroke, stroke);
}

TEST_F(GridTest, CandidatesComeFromTheGivenLayersOnly)
{
    Table table = GridFromOrigin();
    GR_Layer* other = AddLayerOnTop(m_drawing);
    GR_VectorStroke* left = MakeStroke(MakePolylinePath({{20, 0}, {20, 60}}));    // cell (0, 0)
    GR_VectorStroke* right = MakeStroke(MakePolylinePath({{140, 0}, {140, 60}})); // cell (2, 0)
    GR_VectorStroke* theirs = AddStroke(*other, MakeStrokeData(MakePolylinePath({{40, 0}, {40, 60}})));
    for (GR_VectorStroke* stroke : {left, right, theirs})
        table.Insert(stroke);

    // The query crosses cells 0 and 1 with its first segment, 1 and 2 with its second; cell 1 is empty, so the run
    // of cell 2 follows on from that of cell 0 and both form one output run.
    Table::RunVector query;
    table.RangeQuery(MakePolylinePath({{10, 30}, {100, 30}, {150, 30}}), query);
    // Starts with one leftover entry; a size of 1 afterwards shows that the query replaces what
    // the vector held instead of adding to it.
    Table::RunVector output{Table::IndexStrokeSegment()};
    Table::CandidateSet candidates;
    // The stroke of the other layer, at x = 40, shares cell 0 with the left one and is passed over
    // only because its layer is not in the list.
    table.RangeQuery(query, output, candidates, {m_layer});

    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].m_first, 0);
    EXPECT_EQ(output[0].m_end, 2);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates.begin()->m_stroke, left);
    EXPECT_EQ(std::next(candidates.begin())->m_stroke, right);
    for (const Table::StrokeIntersection& candidate : candidates) {
        // m_queryRun is a position in the output runs, not in the query's own, so both candidates
        // name the single joined run. The range [0, 1) counts curves of the candidate stroke,
        // which is one line.
        EXPECT_EQ(candidate.m_queryRun, 0);
        EXPECT_EQ(candidate.m_first, 0);
        EXPECT_EQ(candidate.m_end, 1);
    }
}

TEST_F(GridTest, TouchingRecordsOfOneStrokeBecomeOneCandidate)
{
    Table table = GridFromOrigin();
    // A small cubic whose box spans cells 0 and 1, then a line back inside cell 0: cell 0 holds the records [0, 1)
    // and [1, 2) of the stroke.
    GR_BezierPath2d path;
    // Only the first and last of the four points are boundaries, which makes them one cubic. Its
    // control box is 10 x 30, a perimeter of 80, so it is indexed by that box.
    for (const GR_Point2d& p : {GR_Point2d(60, 10), GR_Point2d(70, 20), GR_Point2d(70, 30), GR_Point2d(60, 40)})
        path.Append(p, p == GR_Point2d(60, 10) || p == GR_Point2d(60, 40));
    path.Append(GR_Point2d(20, 40), true);
    GR_VectorStroke* stroke = MakeStroke(path);
    table.Insert(stroke);
    // The runs come as cell 0, cell 1, then cell 0 again. The line cannot extend the first run
    // because the latest run is that of cell 1.
    ASSERT_EQ(table.GetRuns(stroke)->size(), 3u);

    Table::RunVector query;
    table.RangeQuery(MakePolylinePath({{30, 5}, {30, 60}}), query);
    Table::RunVector output;
    Table::CandidateSet candidates;
    table.RangeQuery(query, output, candidates, {m_layer});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.begin()->m_first, 0);
    // The records [0, 1) and [1, 2) touch at 1 and are joined to [0, 2), so the pair of stroke and
    // query run is looked at once.
    EXPECT_EQ(candidates.begin()->m_end, 2);
}

// The index keeps its strokes in creation order whatever order they come in and however many leave: a grown grid
// indexes them again in that order, so each cell lists them newest first. Eighty strokes share one cell; they are
// indexed in an order of the case, some erased, some of those indexed again, then a stroke far out grows the grid.
struct IndexOrderCase
{
    const char* name;
    // The numbers in the three lists are positions in creation order. The lists are applied one
    // after the other, and in the cases below putBack names only strokes that erased has taken
    // out.
    std::vector<int> insertOrder;
    std::vector<int> erased;
    std::vector<int> putBack;
};

void PrintTo(const IndexOrderCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int kOrderStrokes = 80;

// The end is excluded in both directions: Range(79, -1, -1) counts from 79 down to 0. The step
// must not be 0, since with first above end the loop would never finish.
std::vector<int> Range(int first, int end, int step = 1)
{
    std::vector<int> values;
    for (int i = first; step > 0 ? i < end : i > end; i += step)
        values.push_back(i);
    return values;
}

std::vector<int> Concatenated(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// GridTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GridIndexOrderTest : public GridTest, public ::testing::WithParamInterface<IndexOrderCase>
{
};

TEST_P(GridIndexOrderTest, CellsListTheLiveStrokesNewestFirstOnceTheGridGrows)
{
    const IndexOrderCase& c = GetParam();
    Table table = GridFromOrigin();
    std::vector<GR_VectorStroke*> strokes;
    // Stroke i lies at y = 2 + 0.5 * i, at most 41.5, with x from 2 to 40, so all eighty fit in
    // cell (0, 0). As they are created in this order, a higher index means a newer stroke.
    for (int i = 0; i < kOrderStrokes; ++i)
        strokes.push_back(MakeStroke(MakePolylinePath({{2, 2 + 0.5 * i}, {40, 2 + 0.5 * i}})));
    for (int i : c.insertOrder)
        table.Insert(strokes[static_cast<std::size_t>(i)]);
    for (int i : c.erased)
        table.Erase(strokes[static_cast<std::size_t>(i)]);
    for (int i : c.putBack)
        table.Insert(strokes[static_cast<std::size_t>(i)]);

    // Replays the three lists in the order the table received them, giving the expected state
    // without asking the table.
    std::vector<bool> live(kOrderStrokes, false);
    for (int i : c.insertOrder)
        live[static_cast<std::size_t>(i)] = true;
    for (int i : c.erased)
        live[static_cast<std::size_t>(i)] = false;
    for (int i : c.putBack)
        live[static_cast<std::size_t>(i)] = true;
    std::vector<GR_VectorStroke*> newestFirst;
    // The test compares before the decrement, so the body sees 79 down to 0, newest first.
    for (int i = kOrderStrokes; i-- > 0;) {
        if (live[static_cast<std::size_t>(i)])
            newestFirst.push_back(strokes[static_cast<std::size_t>(i)]);
    }
    // Looks the cell up by a point each time because its number changes when the grid grows, then
    // follows the chain of records from the head. A stroke here has one record in the cell, so it
    // is listed once.
    const auto cellList = [&table]() {
        int column = 0;
        int row = 0;
        EXPECT_TRUE(table.RangeQuery(GR_Point2d(20, 20), column, row));
        std::vector<GR_VectorStroke*> listed;
        for (const Table::IndexStrokeSegment* record = table.GetCell(column + row * table.GetColumns()); record;
             record = record->m_next)
            listed.push_back(record->m_stroke);
        return listed;
    };
    // Besides membership, compares the stored runs with a fresh query of the stroke's path. After
    // growth this would expose runs still numbered for the smaller cells.
    const auto expectIndexedAsLive = [&]() {
        for (int i = 0; i < kOrderStrokes; ++i) {
            const GR_VectorStroke* stroke = strokes[static_cast<std::size_t>(i)];
            EXPECT_EQ(table.IsIndexed(stroke), live[static_cast<std::size_t>(i)]) << "stroke " << i;
            const Table::RunVector* runs = table.GetRuns(stroke);
            if (runs && live[static_cast<std::size_t>(i)]) {
                Table::RunVector expected;
                table.RangeQuery(stroke->GetPath(), expected);
                EXPECT_EQ(CellsOf(table, *runs), CellsOf(table, expected)) << "stroke " << i;
            }
        }
    };
    // Before the grid grows, the list may follow the order of insertion, so both sides are sorted
    // and only their members compared.
    std::vector<GR_VectorStroke*> listed = cellList();
    std::sort(listed.begin(), listed.end());
    std::vector<GR_VectorStroke*> expected = newestFirst;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    expectIndexedAsLive();

    // y = 20000 is beyond the grid's end at 8192, which forces it to grow and index the live
    // strokes again.
    GR_VectorStroke* far = MakeStroke(MakePolylinePath({{0, 20000}, {10, 20000}}));
    table.Insert(far);
    ASSERT_GT(table.GetCellWidth(), 64.0);
    // Compared without sorting: the order itself is what growth must restore. The far stroke is
    // not expected here, being thousands of units away from the cell.
    EXPECT_EQ(cellList(), newestFirst);
    expectIndexedAsLive();
    EXPECT_TRUE(table.IsIndexed(far));

    // Also erases strokes that are already gone, which must do nothing, and must leave the far
    // stroke indexed.
    for (GR_VectorStroke* stroke : strokes)
        table.Erase(stroke);
    EXPECT_TRUE(cellList().empty());
    EXPECT_TRUE(table.IsIndexed(far));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GridIndexOrderTest,
    ::testing::Values(
        IndexOrderCase{"creation order", Range(0, kOrderStrokes), {}, {}},
        IndexOrderCase{"newest first", Range(kOrderStrokes - 1, -1, -1), {}, {}},
        IndexOrderCase{"even then odd", Concatenated(Range(0, kOrderStrokes, 2), Range(1, kOrderStrokes, 2)), {}, {}},
        IndexOrderCase{"most erased", Range(0, kOrderStrokes), Range(0, 60), {}},
        IndexOrderCase{"even then odd, the even and a few odd erased",
                       Concatenated(Range(0, kOrderStrokes, 2), Range(1, kOrderStrokes, 2)),
                       Concatenated(Range(0, kOrderStrokes, 2), Range(1, 21, 2)),
                       {}},
        IndexOrderCase{"erased and put back", Range(0, kOrderStrokes), Range(0, kOrderStrokes, 2),
                       Range(20, kOrderStrokes, 4)},
        IndexOrderCase{"most erased and put back", Range(0, kOrderStrokes), Range(0, 70),
                       Concatenated(Range(69, 40, -1), Range(5, 15))},
        IndexOrderCase{"newest first, most erased and put back", Range(kOrderStrokes - 1, -1, -1), Range(0, 70),
                       Range(5, 15)},
        // Erasures from the back leave gone entries behind live ones until they are dropped in passing.
        IndexOrderCase{"most erased newest first and put back", Range(0, kOrderStrokes),
                       Range(kOrderStrokes - 1, 19, -1), Range(30, kOrderStrokes, 3)}),
    [](const ::testing::TestParamInfo<IndexOrderCase>& info) {
        // Test names allow no spaces or commas, so these turn into underscores; the results must
        // still differ, as gtest refuses duplicate names. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
