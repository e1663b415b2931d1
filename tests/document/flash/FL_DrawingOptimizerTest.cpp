// The shape optimiser: which quadratics become lines or polylines, which polyline points are dropped, the drawing
// order of a layer's strokes and what its pen moves cost.
#include "graphics/support/DrawingTestSupport.h"

#include "document/flash/FL_DrawingOptimizer.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Merge.h"
#include "graphics/vector/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DrawingTestSupport;

// An optimiser measuring in model units: one output pixel per model unit (20 twips), on a 500-pixel frame.
void OptimizerTestOnePixelPerUnit(FL_DrawingOptimizer& optimizer)
{
    // With a frame of 500 and a scale of 0.002, one model unit comes to 500 × 0.002 = 1 pixel, so
    // the offsets in the tests below can be read directly as pixels.
    optimizer.SetFrameSize(500, 500);
    optimizer.SetScales(0.002, 0.002);
}

// One curve of degree 2 in a path of its own. p1 is the control point and need not lie on the
// curve; p0 and p2 are its ends.
GR_BezierPath2d OptimizerTestQuadratic(GR_Point2d p0, GR_Point2d p1, GR_Point2d p2)
{
    GR_BezierPath2d path;
    GR_Bezier2d bezier(2, GR_Constants::Closed, GR_Constants::Closed);
    bezier.SetPoint(0, p0);
    bezier.SetPoint(1, p1);
    bezier.SetPoint(2, p2);
    path.Append(bezier);
    return path;
}

// Neighbouring curves share their boundary point, so the distance between two boundary indexes is
// the degree of the curve between them. A lone quadratic has boundaries 0 and 2 and gives {2}; a
// polyline of three points has 0, 1 and 2 and gives {1, 1}.
std::vector<unsigned> OptimizerTestDegrees(GR_BezierPath2d const& path)
{
    std::vector<unsigned> degrees;
    for (unsigned curve = 0; curve < path.GetNumBezier(); ++curve)
        degrees.push_back(path.GetBoundaryIndex(curve + 1) - path.GetBoundaryIndex(curve));
    return degrees;
}

// Control points are listed along with the ends of curves, so two paths with the same ends but
// different bends give different lists.
std::vector<GR_Point2d> OptimizerTestPoints(GR_BezierPath2d const& path)
{
    std::vector<GR_Point2d> points;
    for (unsigned index = 0; index < path.GetNumPoints(); ++index)
        points.push_back(path.GetPoint(index));
    return points;
}

// The control point sits on the perpendicular through the middle of the chord (0, 0)–(10, 0); with arms this long
// R and Q are far above 1 and equal.
struct OptimizerLineCase
{
    char const* name;
    GR_BezierPath2d path;
    enum Outcome
    {
        // Line stands for exactly one piece of degree 1, Curve for the input given back unchanged,
        // and Polyline for three or more pieces, all of degree 1.
        Line,
        Curve,
        Polyline
    } expected;
};

} // namespace

TEST(FL_DrawingOptimizer, NearlyStraightQuadraticsBecomeLinesAndUnevenOnesPolylines)
{
    // R/Q of 8 and of 6: arms from (0, 0) up to (0, 30) and on from there.
    auto const uneven = [](double ratio) {
        // r is the squared length of the first arm, 30² = 900. The second arm is (leg, leg) with
        // squared length 2 × leg², so leg follows from r / ratio / 2. A ratio of 8 gives leg =
        // √56.25 = 7.5 and a second arm of 112.5, and 900 / 112.5 is 8 again.
        double const r = 900.0;
        double const leg = std::sqrt(r / ratio / 2.0);
        return OptimizerTestQuadratic({0, 0}, {0, 30}, {leg, 30 + leg});
    };
    std::vector<OptimizerLineCase> const cases = {
        {"control 0.2 px off the chord", OptimizerTestQuadratic({0, 0}, {5, 0.2}, {10, 0}), OptimizerLineCase::Line},
        {"control 0.5 px off the chord", OptimizerTestQuadratic({0, 0}, {5, 0.5}, {10, 0}), OptimizerLineCase::Curve},
        {"control beyond the end, on the line", OptimizerTestQuadratic({0, 0}, {30, 0.1}, {10, 8}),
         OptimizerLineCase::Curve},
        {"first arm under a pixel", OptimizerTestQuadratic({0, 0}, {0.5, 0.6}, {10, 8}), OptimizerLineCase::Line},
        {"R/Q = 8", uneven(8.0), OptimizerLineCase::Polyline},
        {"R/Q = 6", uneven(6.0), OptimizerLineCase::Curve},
        {"R/Q = 1/8", uneven(8.0), OptimizerLineCase::Polyline},
    };
    FL_DrawingOptimizer optimizer(nullptr);
    OptimizerTestOnePixelPerUnit(optimizer);
    for (OptimizerLineCase const& row : cases) {
        SCOPED_TRACE(row.name);
        GR_BezierPath2d path = row.path;
        // The table has no path of its own for the inverse ratio. Reversing the path of ratio 8
        // swaps its arms, so the short one comes first, and the same polyline outcome is expected
        // from either direction.
        if (std::string(row.name) == "R/Q = 1/8")
            path.Reverse();
        GR_BezierPath2d out;
        optimizer.FilterLinearBeziers(path, out, true);
        std::vector<unsigned> const degrees = OptimizerTestDegrees(out);
        ASSERT_FALSE(degrees.empty());
        // Whatever the outcome, both ends must come through exactly: the strokes of a layer meet
        // at their end points, and a shifted end would break the joint.
        EXPECT_EQ(out.GetPoint(0), path.GetPoint(0));
        EXPECT_EQ(out.GetPoint(out.GetNumPoints() - 1), path.GetPoint(path.GetNumPoints() - 1));
        switch (row.expected) {
        case OptimizerLineCase::Line:
            EXPECT_EQ(degrees, std::vector<unsigned>{1});
            break;
        case OptimizerLineCase::Curve:
            EXPECT_EQ(out, path);
            break;
        case OptimizerLineCase::Polyline:
            // Two pieces would be no more than the two arms of the control polygon, so a real
            // subdivision has to give at least three.
            EXPECT_GT(degrees.size(), 2u);
            EXPECT_EQ(std::count(degrees.begin(), degrees.end(), 1u), static_cast<long>(degrees.size()));
            for (std::size_t index = 1; index < out.GetNumPoints(); ++index)
                EXPECT_NE(out.GetPoint(index), out.GetPoint(index - 1)) << "no edge of no length at " << index;
            break;
        }
    }
}

TEST(FL_DrawingOptimizer, ColinearPointsGoOnlyBeyondTheReferenceAndNearIt)
{
    // Each row is a polyline and the points that must survive the filter, end points included. A
    // row whose two lists are equal checks that nothing is dropped, as with {0, 0}, {1, 0}, {2,
    // 0}: lying on one line is not enough to lose the middle point.
    struct Row
    {
        char const* name;
        std::vector<GR_Point2d> points;
        std::vector<GR_Point2d> kept;
    };
    std::vector<Row> const rows = {
        {"points just beyond the reference: the last of them stays",
         {{0, 0}, {10, 0}, {10.05, 0}, {10.08, 0.01}, {20, 5}},
         {{0, 0}, {10.08, 0.01}, {20, 5}}},
        {"zigzag", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
        {"one line, a pixel apart", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"two points", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    };
    FL_DrawingOptimizer optimizer(nullptr);
    OptimizerTestOnePixelPerUnit(optimizer);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        GR_BezierPath2d path;
        for (GR_Point2d const& point : row.points)
            path.Append(point, true);
        GR_BezierPath2d out;
        optimizer.FilterColinearities(path, out);
        std::vector<GR_Point2d> const kept = OptimizerTestPoints(out);
        // The sizes have to match before the loop, which reads row.kept at the indexes of the
        // filtered points.
        ASSERT_EQ(kept.size(), row.kept.size());
        for (std::size_t index = 0; index < kept.size(); ++index) {
            EXPECT_NEAR(kept[index].x, row.kept[index].x, 1e-6);
            EXPECT_NEAR(kept[index].y, row.kept[index].y, 1e-6);
        }
        // The result must still be a plain polyline: n points kept make n − 1 pieces, each of
        // degree 1. The first row keeps 3 points and so expects {1, 1}.
        EXPECT_EQ(OptimizerTestDegrees(out), std::vector<unsigned>(kept.size() - 1, 1u));
    }
}

TEST(FL_DrawingOptimizer, DegreeReductionToleranceFollowsTheDrawingScale)
{
    FL_DrawingOptimizer optimizer(nullptr);
    GR_VectorDrawingObj drawing;
    // Scales 1 and 10 both leave the tolerance at 100, although 100 / ln 10 would be about 43, so
    // the logarithm must not yet apply at 10. At 20 it does.
    for (auto const& [scale, tolerance] :
         {std::pair{1.0, 100.0}, std::pair{10.0, 100.0}, std::pair{20.0, 100.0 / std::log(20.0)}}) {
        optimizer.SetCurrentDrawing(&drawing, scale);
        EXPECT_NEAR(optimizer.GetDegreeReductionTolerance(), tolerance, 1e-9) << scale;
    }
    // The optimiser still holds the value of the last pass, scale 20: ln 20 is about 2.996, and
    // 100 / 2.996 is about 33.38. The literal checks the formula in the table independently.
    EXPECT_NEAR(optimizer.GetDegreeReductionTolerance(), 33.4, 0.05);
    // The drawing is declared after the optimiser and is therefore destroyed first. Letting go of
    // it here means the optimiser holds no pointer to it by then.
    optimizer.SetCurrentDrawing(nullptr, 1.0);
}

namespace {

// A layer of polyline strokes, hair lines of one colour unless a style is given.
class OptimizerOrder : public ::testing::Test
{
protected:
    // The scales are set here once for all tests of the fixture, because the costs they expect are
    // worked out at 20 twips to the model unit.
    OptimizerOrder() : m_optimizer(nullptr)
    {
        m_layer = AddLayerOnTop(m_drawing);
        OptimizerTestOnePixelPerUnit(m_optimizer);
    }

    // Strokes go to whatever layer m_layer points to at the time of the call, so a test can
    // redirect both this and Order by changing that pointer. The stroke is drawn from its first
    // point, FirstEnd, to its last, LastEnd.
    GR_VectorStroke* Add(std::initializer_list<GR_Point2d> points, GR_LineStyle const& style = MakeHairLine(7))
    {
        return AddStroke(*m_layer, MakeStrokeData(MakePolylinePath(points), {}, {}, style));
    }

    // Besides giving the order, this runs the search on the shared optimiser. The tests that ask
    // it for GetLineStyleBits or Cost call this first, after all strokes are added.
    std::vector<GR_StrokeAccess> Order()
    {
        std::vector<GR_StrokeAccess> order;
        m_optimizer.FindOptimalTraversalOrder(m_layer, order);
        return order;
    }

    // Where the access's stroke is left from: the joint at its other end.
    static GR_Point2d Departure(GR_StrokeAccess const& access) { return access.GetOtherEnd().GetJointPosition(); }

    // Members are destroyed in reverse order, so the optimiser goes before the drawing whose layer
    // it has searched.
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    FL_DrawingOptimizer m_optimizer;
};

} // namespace

TEST_F(OptimizerOrder, StrokesMeetingAtAJointFollowWithoutAPenMove)
{
    GR_VectorStroke* const first = Add({{0, 0}, {10, 0}});
    GR_VectorStroke* const second = Add({{10, 0}, {10, 10}});
    std::vector<GR_StrokeAccess> const order = Order();
    ASSERT_EQ(order.size(), 2u);
    // An entry names the end at which the pen leaves the stroke behind. LastEnd here means that
    // the first stroke runs from (0, 0) to (10, 0), and the next one then departs from (10, 0)
    // without a jump.
    EXPECT_EQ(order[0], GR_StrokeAccess(first, GR_StrokeAccess::LastEnd));
    EXPECT_EQ(order[1], GR_StrokeAccess(second, GR_StrokeAccess::LastEnd));
    EXPECT_EQ(Departure(order[1]), order[0].GetJointPosition());
    EXPECT_EQ(m_optimizer.GetLineStyleBits(), 1);
}

TEST_F(OptimizerOrder, AJumpGoesToTheCheapestLooseEndTiesToSmallerYThenSmallerX)
{
    struct Row
    {
        char const* name;
        GR_Point2d a;
        GR_Point2d b;
        int expected; // 0: the stroke from a, 1: the stroke from b
    };
    // From (10, 0) in twips: (12, 1) and (12, −1) are 40 and 20 apart, 6 bits either way; (12.5, −1) and (13, −1)
    // are 50 and 60 across, 6 bits as well; (11, 0) is 20 across, 5 bits.
    std::vector<Row> const rows = {
        {"equal cost, smaller y", {12, 1}, {12, -1}, 1},
        {"equal cost and y, smaller x", {13, -1}, {12.5, -1}, 1},
        {"lower cost wins over smaller y", {11, 0}, {12, -1}, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        GR_VectorDrawingObj drawing;
        // Each row gets a fresh drawing, and m_layer is pointed at its layer so that Add and Order
        // work on it instead of the fixture's own. Strokes of an earlier row can't take part in
        // the choice.
        m_layer = AddLayerOnTop(drawing);
        GR_VectorStroke* const start = Add({{0, 0}, {10, 0}});
        // The far ends lie 40 units away in both directions, which leaves only the near ends in
        // competition. In the first row the far end of a is (52, 41), 840 twips across from (10,
        // 0), against 40 for its near end.
        GR_VectorStroke* const a = Add({row.a, {row.a.x + 40, row.a.y + 40}});
        GR_VectorStroke* const b = Add({row.b, {row.b.x + 40, row.b.y - 40}});
        std::vector<GR_StrokeAccess> const order = Order();
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[0], GR_StrokeAccess(start, GR_StrokeAccess::LastEnd));
        // LastEnd says that the chosen stroke was entered at its near end, the point given in the
        // row, and not merely that the right stroke was picked.
        EXPECT_EQ(order[1], GR_StrokeAccess(row.expected == 0 ? a : b, GR_StrokeAccess::LastEnd));
    }
}

TEST_F(OptimizerOrder, AJumpCostsFiveBitsAndTheLargerDistanceWithOneLineStyle)
{
    GR_VectorStroke* const first = Add({{0, 0}, {10, 0}});
    GR_VectorStroke* const second = Add({{12, -1}, {40, -30}});
    ASSERT_EQ(Order().size(), 2u);
    ASSERT_EQ(m_optimizer.GetLineStyleBits(), 1);
    // For Cost, from is the end where the pen stands and to is the end it has to reach, so the
    // target is the second stroke's FirstEnd. In the traversal order the same stroke would be
    // listed by its other end.
    GR_StrokeAccess from(first, GR_StrokeAccess::LastEnd);
    GR_StrokeAccess to(second, GR_StrokeAccess::FirstEnd);
    // 40 twips across (6 bits), 20 down (5 bits).
    EXPECT_EQ(m_optimizer.Cost(from, to), 5 + 6);
    // Same position and same line style: neither the jump nor a style change is charged.
    GR_StrokeAccess same(first, GR_StrokeAccess::LastEnd);
    EXPECT_EQ(m_optimizer.Cost(from, same), 0);
}

TEST_F(OptimizerOrder, ADifferentLineStyleAddsTheStyleBits)
{
    // Three distinct styles are in play: a hair line of colour 7 and thick lines of colours 7 and
    // 8. The first two share a colour, so the style as a whole has to be told apart, not the
    // colour alone.
    GR_VectorStroke* const first = Add({{0, 0}, {10, 0}});
    GR_VectorStroke* const second = Add({{10, 0}, {10, 10}}, MakeThickLine(7, 4.0f));
    GR_VectorStroke* const third = Add({{10, 0}, {20, 0}}, MakeThickLine(8, 4.0f));
    ASSERT_EQ(Order().size(), 3u);
    EXPECT_EQ(m_optimizer.GetLineStyleBits(), 2);
    GR_StrokeAccess from(first, GR_StrokeAccess::LastEnd);
    // The second stroke starts at (10, 0), where the pen already is, so no move is charged and the
    // 2 style bits are the whole cost.
    GR_StrokeAccess to(second, GR_StrokeAccess::FirstEnd);
    EXPECT_EQ(m_optimizer.Cost(from, to), 2);
    // The far end of the third stroke is (20, 0), 10 units or 200 twips away, which takes 8 bits.
    // With the 2 style bits and the 5 fixed ones the cost is 15.
    GR_StrokeAccess far(third, GR_StrokeAccess::LastEnd);
    EXPECT_EQ(m_optimizer.Cost(from, far), 2 + 5 + 8); // 200 twips across
}

TEST_F(OptimizerOrder, AClosedLoopStartsAtTheFirstJointsRecordedEnd)
{
    // Four sides head to tail: every joint joins two strokes, so there is no loose end for the
    // search to start from and it needs another rule.
    Add({{0, 0}, {10, 0}});
    Add({{10, 0}, {10, 10}});
    Add({{10, 10}, {0, 10}});
    Add({{0, 10}, {0, 0}});
    std::vector<GR_StrokeAccess> const order = Order();
    ASSERT_EQ(order.size(), 4u);
    // The joints are kept in a map, so its first entry depends on the joint positions and not on
    // the order in which the strokes were added. That makes the starting point predictable.
    EXPECT_EQ(order[0], m_layer->GetJoints().begin()->second.GetRepresentative());
    for (std::size_t index = 1; index < order.size(); ++index)
        EXPECT_EQ(Departure(order[index]), order[index - 1].GetJointPosition()) << index;
}

TEST_F(OptimizerOrder, AnEmptyLayerGivesNoOrder)
{
    EXPECT_TRUE(Order().empty());
}

// The copies are mostly asked for in the order they were made; every other order, a stroke without a copy, a copy
// added after the first lookups and a cleared map must still be answered right.
TEST(FL_DrawingOptimizer, SimplifiedCopiesAreFoundByStrokeInAnyOrder)
{
    // Seven strokes for at most six copies: 0 to 4 get theirs before the first lookups, 5 gets one
    // between lookups, and 6 has none until the map has been cleared.
    GR_VectorDrawingObj drawing;
    GR_Layer* const layer = AddLayerOnTop(drawing);
    std::vector<GR_VectorStroke*> strokes;
    for (int index = 0; index < 7; ++index)
        strokes.push_back(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{index * 10.0, 0}, {index * 10.0, 5}}))));
    FL_DrawingOptimizer::SimplifiedMap map;
    auto add = [&](int index) {
        GR_StrokeData data;
        // The colour id tags the copy with its stroke. It is the index plus 1, which leaves 0 free
        // to mean that no copy was found.
        data.m_lineStyle = MakeHairLine(index + 1);
        map.Add(strokes[index], data);
    };
    // The colour id of the copy found, 0 for none.
    auto colourOf = [&](int index) {
        GR_StrokeData const* const copy = map.Find(strokes[index]);
        return copy ? copy->m_lineStyle.GetColorID().Value() : 0;
    };
    for (int index = 0; index < 5; ++index)
        add(index);
    struct Step
    {
        int stroke;
        long long colour;
    };
    // The steps begin in the order of adding, skip stroke 2, go back for it and ask twice, miss on
    // 5, start over at 0 and miss again on 6. A miss must not disturb the lookups after it.
    std::vector<Step> const steps = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {2, 3}, {2, 3}, {5, 0}, {0, 1}, {1, 2}, {6, 0}};
    for (std::size_t step = 0; step < steps.size(); ++step)
        EXPECT_EQ(colourOf(steps[step].stroke), steps[step].colour) << "step " << step;
    add(5);
    EXPECT_EQ(colourOf(5), 6);
    EXPECT_EQ(colourOf(3), 4);
    // Strokes 5 and 6 were both looked up before they had a copy. Six entries, for strokes 0 to 5,
    // show that such a lookup adds nothing.
    EXPECT_EQ(map.Size(), 6u);
    map.Clear();
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(colourOf(index), 0) << index;
    // Stroke 6 is now the first and only entry. Finding it, and then not finding stroke 0, shows
    // that no place from before the clearing is still in use.
    add(6);
    EXPECT_EQ(colourOf(6), 7);
    EXPECT_EQ(colourOf(0), 0);
}

// The index of loose ends must choose exactly what trying every unvisited stroke chooses, ties included.
TEST(FL_DrawingOptimizer, TheLooseEndIndexChoosesAsTheFullScanDoes)
{
    struct Row
    {
        char const* name;
        unsigned seed;
        int strokes;
        double spread; // model units
        double grid;   // positions snap to this step, making ties common
        int styles;
        int clusterSize = 0; // strokes in a group before the next group starts far away (0: one group)
    };
    // Groups far apart make runs of short jumps broken by long ones, so that the search's first box is sometimes far
    // too small and sometimes far too large. Ends spread widely are found through the index's table of cells, ends
    // close together through its grid.
    std::vector<Row> const rows = {
        {"scattered", 1, 300, 5000.0, 0.0, 1},
        {"crowded on a grid, many ties", 2, 300, 40.0, 10.0, 1},
        {"several line styles", 3, 200, 2000.0, 50.0, 3},
        {"chains sharing joints", 4, 150, 200.0, 20.0, 2},
        {"far apart", 5, 60, 1.0e6, 0.0, 2},
        {"groups far apart", 6, 300, 300.0, 0.0, 1, 25},
        {"groups far apart on a grid, two styles", 7, 300, 100.0, 25.0, 2, 40},
        {"many in a small square", 8, 400, 300.0, 0.0, 1},
        {"spread thinly, most cells empty", 9, 400, 1500.0, 0.0, 2},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        GR_VectorDrawingObj drawing;
        GR_Layer* const layer = AddLayerOnTop(drawing);
        std::uint32_t state = row.seed * 2654435761u;
        // The upper 24 bits of the state divided by 2^24 give a value from 0 up to but not
        // including 1, which is stretched to the spread and snapped to the grid if there is one. A
        // spread of 40 on a grid of 10 leaves only 0, 10, 20, 30 and 40 per axis, so the 600 ends
        // of 300 strokes share 25 positions.
        auto next = [&] {
            state = state * 1664525u + 1013904223u;
            double const value = (state >> 8) / static_cast<double>(1u << 24);
            double const position = value * row.spread;
            return row.grid > 0.0 ? std::round(position / row.grid) * row.grid : position;
        };
        for (int index = 0; index < row.strokes; ++index) {
            // Integer division puts clusterSize strokes in a row into one group: with 25, strokes
            // 0 to 24 form group 0 and stroke 30 falls in group 1. The groups take three columns
            // in turn while y keeps growing, so no two have the same origin.
            int const group = row.clusterSize > 0 ? index / row.clusterSize : 0;
            GR_Point2d const origin(group % 3 * 1.0e5, group * 7.0e4);
            GR_Point2d const a(origin.x + next(), origin.y + next());
            GR_Point2d b(origin.x + next(), origin.y + next());
            // On a coarse grid both ends often snap to the same position. Moving one by a unit
            // keeps the stroke from having no length.
            if (a == b)
                b.x += 1.0;
            AddStroke(*layer, MakeStrokeData(MakePolylinePath({a, b}), {}, {},
                                             MakeHairLine(static_cast<std::int64_t>(index % row.styles) + 1)));
        }
        std::vector<std::vector<GR_StrokeAccess>> orders;
        // The full scan runs first and so fills orders[0], the reference; orders[1] comes from the
        // index. Each pass has its own optimiser, so nothing carries over between them.
        for (bool const indexed : {false, true}) {
            FL_DrawingOptimizer optimizer(nullptr);
            optimizer.SetFrameSize(640, 480);
            optimizer.SetScales(0.0002, 0.0002);
            optimizer.SetUseLooseEndIndex(indexed);
            orders.emplace_back();
            optimizer.FindOptimalTraversalOrder(layer, orders.back());
        }
        // Comparing the two orders alone would accept strokes missing from both, so the length is
        // checked against the layer as well.
        EXPECT_EQ(orders[0].size(), static_cast<std::size_t>(layer->GetStrokeCount()));
        EXPECT_TRUE(orders[0] == orders[1]);
    }
}

namespace {

// A drawing's layers as text: per layer its type, then each stroke in list order (points, colour ids of both sides,
// line style, cut flags, marks), then each joint in map order with its ring, ends named by stroke place and end.
std::string OptimizerTestDescribe(GR_VectorDrawingObj const& drawing)
{
    std::ostringstream out;
    auto colour = [](UT_SharedPtr<GR_Color> const& color) {
        return color ? std::to_string(color->GetColorID().Value()) : std::string("none");
    };
    for (GR_Layer const* layer : LayersOf(drawing)) {
        out << "layer " << static_cast<int>(layer->GetLayerType()) << "\n";
        // Strokes are named by their place in the list because their addresses differ between two
        // drawings. The numbering starts again at 0 for each layer, and all strokes have to be
        // numbered before the joints are printed.
        std::map<GR_VectorStroke const*, int> places;
        for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
            places.emplace(stroke, static_cast<int>(places.size()));
            out << " stroke";
            for (GR_Point2d const& point : OptimizerTestPoints(stroke->GetPath()))
                out << " (" << point.x << ", " << point.y << ")";
            GR_LineStyle const& style = stroke->GetLineStyle();
            out << " colours " << colour(stroke->GetColor(GR_VectorStroke::Side0)) << " "
                << colour(stroke->GetColor(GR_VectorStroke::Side1)) << " style "
                << static_cast<int>(style.GetLineType()) << " " << style.GetColorID().Value() << " "
                << style.GetThickness() << " cut " << stroke->GetEndFlag(GR_StrokeAccess::FirstEnd)
                << stroke->GetEndFlag(GR_StrokeAccess::LastEnd) << " marks " << stroke->GetFlags() << "\n";
        }
        for (auto const& [position, joint] : layer->GetJoints()) {
            out << " joint (" << position.x << ", " << position.y << "):";
            // The ring is walked by right turns from the representative until it comes back to it
            // or ends in null. The test comes after the printing, so a joint with a single end
            // still shows that end. Since the walk starts at the representative, two rings with
            // the same turns but another representative give different text.
            GR_StrokeAccess const first = joint.GetRepresentative();
            GR_StrokeAccess end = first;
            do {
                // An end whose stroke is not in the layer's list makes at() throw, which fails the
                // test instead of printing a made-up place.
                out << " " << places.at(end.GetStroke()) << "/" << end.GetExtremity();
                end = end.GetRightTurn();
            } while (!end.IsNull() && end != first);
            out << "\n";
        }
    }
    return out.str();
}

// The optimiser's steps before the merge, as the exporter takes them, on one pixel per model unit.
void OptimizerTestSimplify(FL_DrawingOptimizer& optimizer, GR_VectorDrawingObj& drawing)
{
    optimizer.SetCurrentDrawing(&drawing, 1.0);
    OptimizerTestOnePixelPerUnit(optimizer);
    optimizer.CleanUpInvisibleStrokes();
    // The copies have to exist before the two filters below, which take no paths here and work on
    // the copies in the simplified map. The drawing's own strokes keep their paths until the
    // merge.
    optimizer.ReduceDegreeAndCopyToSimplifiedMap(2, false);
    optimizer.FilterLinearBeziers();
    optimizer.FilterColinearities();
}

} // namespace

// A drawing of one layer whose copies keep their paths is merged without re-creating its strokes: what it gives
// must be what the merger builds from the same copies, on drawings where it applies and where it must not.
TEST(FL_DrawingOptimizer, MergeOfALoneLayerGivesWhatTheMergerBuilds)
{
    auto const red = [] { return MakeColor(3); };
    auto const blue = [] { return MakeColor(4); };
    auto const line = MakeHairLine(7);
    GR_LineStyle const boundary(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    // build fills an empty layer and is called twice per case, so it has to produce the same
    // strokes in the same order each time.
    struct Case
    {
        char const* name;
        std::function<void(GR_Layer&)> build;
    };
    std::vector<Case> const cases = {
        {"loose hair lines",
         [&](GR_Layer& layer) {
             // Each stroke is 10 wide and the next starts 25 further on, so no two share a joint.
             for (int i = 0; i < 6; ++i)
                 AddStroke(layer,
                           MakeStrokeData(MakePolylinePath({{i * 25.0, 0}, {i * 25.0 + 10, 5}, {i * 25.0 + 5, 10}}), {},
                                          {}, line));
         }},
        {"a filled square of four sides, one of them an invisible boundary between equal colours",
         [&](GR_Layer& layer) {
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 0}, {100, 0}}), red(), {}, line));
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{100, 0}, {100, 100}}), red(), {}, line));
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{100, 100}, {0, 100}}), red(), {}, line));
             // The last side has red on both sides and a boundary style, so it separates nothing
             // that can be seen, yet it closes the square.
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 100}, {0, 0}}), red(), red(), boundary));
         }},
        {"a square inside a square, coloured two ways",
         [&](GR_Layer& layer) {
             AddStroke(layer, MakeStrokeData(MakeRectanglePath(0, 0, 100, 100), red(), {}, line));
             // The inner square has red on its second side, matching the fill of the outer one,
             // and blue on its first.
             AddStroke(layer, MakeStrokeData(MakeRectanglePath(25, 25, 75, 75), blue(), red(), line));
         }},
        {"cut ends",
         [&](GR_Layer& layer) {
             // Both ends are marked as cut although the next stroke starts at (50, 0), so one flag
             // sits on a shared joint and the other on a loose end.
             GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 0}, {50, 0}}), {}, {}, line);
             data.m_startFlag = true;
             data.m_endFlag = true;
             AddStroke(layer, data);
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{50, 0}, {50, 50}}), {}, {}, line));
         }},
        {"two strokes of one path at shared joints",
         [&](GR_Layer& layer) {
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 0}, {60, 0}}), red(), {}, line));
             // The same points as the stroke before but other colours and another line style. At
             // (0, 0) and (60, 0) the two leave in the same direction, so the angle can't decide
             // their order in the ring.
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 0}, {60, 0}}), {}, blue(), MakeThickLine(8, 2.0f)));
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{60, 0}, {60, 60}}), {}, {}, line));
         }},
        {"two strokes of one path listed out of creation order",
         [&](GR_Layer& layer) {
             GR_VectorStroke* const first =
                 AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 0}, {60, 0}}), red(), {}, line));
             auto later = std::make_unique<GR_VectorStroke>(
                 MakeStrokeData(MakePolylinePath({{0, 0}, {60, 0}}), {}, blue(), MakeThickLine(8, 2.0f)), &layer);
             // The stroke is made second but listed first. The layer takes it over only if the
             // insertion succeeds; release then gives up ownership, and otherwise the pointer
             // still deletes it.
             if (layer.InsertBefore(later.get(), first))
                 later.release();
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{60, 0}, {60, 60}}), {}, {}, line));
         }},
        {"a curve its copy changes",
         [&](GR_Layer& layer) {
             AddStroke(layer, MakeStrokeData(MakeCirclePath(GR_Point2d(0, 0), 300.0), red(), {}, line));
         }},
        // The reduction keeps these; only a filter changes the copy.
        {"a straight line through a point the colinearity filter drops",
         [&](GR_Layer& layer) {
             // (30, 0) lies midway between (0, 0) and (60, 0). Without it the copy has three
             // points where the stroke has four, so the copy no longer keeps the stroke's path.
             AddStroke(layer, MakeStrokeData(MakePolylinePath({{0, 0}, {30, 0}, {60, 0}, {60, 40}}), {}, {}, line));
         }},
        {"a nearly straight quadratic the linear filter straightens",
         [&](GR_Layer& layer) {
             // The control point is 0.1 pixel off a chord of 100, closer than the 0.2 that already
             // gives a line in the test of the linear filter.
             AddStroke(layer, MakeStrokeData(OptimizerTestQuadratic({0, 0}, {50, 0.1}, {100, 0}), {}, {}, line));
         }},
        {"an empty layer", [](GR_Layer&) {}},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.name);
        // Built twice rather than copied: a copy lists its strokes in creation order.
        auto const merged = std::make_unique<GR_VectorDrawingObj>();
        test.build(*AddLayerOnTop(*merged, GR_Layer::PencilLayer));
        auto const expected = std::make_unique<GR_VectorDrawingObj>();
        test.build(*AddLayerOnTop(*expected, GR_Layer::PencilLayer));

        FL_DrawingOptimizer optimizer(nullptr);
        OptimizerTestSimplify(optimizer, *merged);
        optimizer.Merge(false);
        optimizer.SetCurrentDrawing(nullptr, 1.0);

        FL_DrawingOptimizer reference(nullptr);
        OptimizerTestSimplify(reference, *expected);
        // The stroke map is given a pointer to the reference optimiser's copies, so that optimiser
        // must keep them until the merger has run. Only after that does it let go of the drawing.
        FL_DrawingOptimizer::StrokeMap map(&reference.GetSimplifiedMap());
        CGraphicOps context(CGraphicOps::DefaultRenderer());
        GR_DrawingAccess access(&context);
        // The merger is built on this access and works on its current drawing, which therefore has
        // to be set before the merge and is taken away again before the drawing is described.
        access.SetCurrentDrawing(expected.get());
        GR_Merge(access).Merge(&map);
        access.SetCurrentDrawing(nullptr);
        reference.SetCurrentDrawing(nullptr, 1.0);

        // The two drawings hold different stroke objects, so they are compared as text, which also
        // covers stroke order, flags and the joint rings.
        EXPECT_EQ(OptimizerTestDescribe(*merged), OptimizerTestDescribe(*expected));
    }
}
