// Centre lines and triangulation input taken from the contours of a layer.
#include "../support/DrawingTestSupport.h"
#include "CenterLineTestSupport.h"

#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"
#include "graphics/fill/GR_CenterLineExtractor.h"
#include "graphics/vector/GR_Grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// A closed polyline through the points, back to the first.
GR_BezierPath2d CenterLineLayerClosedPolyline(const std::vector<GR_Point2d>& points)
{
    // The list must not be empty, because its front is read to close the path. The result has one
    // point more than the list, the first one repeated.
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    path.Append(points.front(), true);
    return path;
}

// Counter-clockwise (y up): side 0 of the stroke is the inside.
std::vector<GR_Point2d> Circle(const GR_Point2d& centre, double radius, int count)
{
    // The start is not repeated at the end; closing the ring is left to the polyline helper.
    std::vector<GR_Point2d> points;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * std::numbers::pi * k / count;
        points.push_back(GR_Grid::Snap(GR_Point2d(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a))));
    }
    return points;
}

class CenterLineLayerTest : public ::testing::Test
{
protected:
    // A null colour leaves that side of the ring unfilled, and a null layer means the fixture's
    // own layer.
    GR_VectorStroke* Add(const std::vector<GR_Point2d>& ring, UT_SharedPtr<GR_Color> inside,
                         UT_SharedPtr<GR_Color> outside = {}, GR_Layer* layer = nullptr)
    {
        return AddStroke(layer ? *layer : *m_layer,
                         MakeStrokeData(CenterLineLayerClosedPolyline(ring), inside, outside));
    }
    // Searches the fixture's own layer and gives null when nothing matches. The triangulation
    // input built from null is empty, so a failed search shows up as wrong counts in the tests.
    const GR_Contour* FilledContour(const UT_SharedPtr<GR_Color>& color) const
    {
        for (const GR_Contour* contour : m_layer->GetContours())
            if (!contour->IsOutlineContour() && contour->GetInsideColor() == color)
                return contour;
        return nullptr;
    }

    GR_VectorDrawingObj m_drawing;
    // Has to be declared after m_drawing: members are initialised in declaration order, and the
    // layer is added to that drawing.
    GR_Layer* m_layer = AddLayerOnTop(m_drawing);
    UT_SharedPtr<GR_Color> m_red = MakeColor(11);
    UT_SharedPtr<GR_Color> m_blue = MakeColor(12);
};

TEST_F(CenterLineLayerTest, FilledContourWithChildGivesTwoPolygonsAndAHoleInTheUnfilledChild)
{
    Add(Circle({50, 50}, 50, 64), m_red);
    // Red lies outside this ring and nothing inside it, so the red contour is a band with an
    // unfilled child.
    Add(Circle({50, 50}, 30, 40), {}, m_red);
    const GR_CMUTriangulateIOWrapper input(FilledContour(m_red));
    // Closed strokes repeat their first point; each polygon keeps it once.
    EXPECT_EQ(input.GetPoints().size(), 64u + 40u);
    // A closed polygon has as many segments as points, so the two counts agree.
    EXPECT_EQ(input.GetSegments().size(), 64u + 40u);
    ASSERT_EQ(input.GetHoles().size(), 1u);
    const GR_Point2d hole = input.GetHoles()[0];
    EXPECT_LT(std::hypot(hole.x - 50, hole.y - 50), 30.0);
}

TEST_F(CenterLineLayerTest, FilledChildGetsNoHoleAndIsTriangulatedWithItsParent)
{
    Add(Circle({50, 50}, 50, 64), m_red);
    Add(Circle({50, 50}, 30, 40), m_blue, m_red);
    const GR_CMUTriangulateIOWrapper input(FilledContour(m_red));
    EXPECT_EQ(input.GetPoints().size(), 64u + 40u);
    // Unlike the unfilled child above, the blue one is not cut out, although its ring still adds
    // its 40 points to the input.
    EXPECT_TRUE(input.GetHoles().empty());
}

TEST_F(CenterLineLayerTest, OutlineAndUnfilledContoursGiveNoInput)
{
    Add(Circle({50, 50}, 50, 64), {});
    for (const GR_Contour* contour : m_layer->GetContours())
        EXPECT_TRUE(GR_CMUTriangulateIOWrapper(contour).IsEmpty());
    EXPECT_TRUE(GR_CMUTriangulateIOWrapper(nullptr).IsEmpty());

    GR_CenterLineExtractor extractor;
    GR_LineStyle style(GR_LineStyle::ThickLine, CM_ColorId_t(7), 3.0f);
    std::vector<std::vector<GR_StrokeData>> contours;
    extractor.ExtractCenterLineStrokeData(m_layer, style, 1.0, 3, contours);
    EXPECT_TRUE(contours.empty());
    // The style is passed in to be changed, so this checks that a run without results leaves its
    // thickness alone.
    EXPECT_EQ(style.GetThickness(), 3.0f);
}

TEST_F(CenterLineLayerTest, EachFilledShapeGivesItsOwnCentreLineStrokesOfHalfItsWidth)
{
    Add(Subdivide({{0, 0}, {200, 0}, {200, 20}, {0, 20}}, 5.0), m_red);
    Add(Subdivide({{0, 100}, {200, 100}, {200, 140}, {0, 140}}, 5.0), m_blue);
    GR_CenterLineExtractor extractor;
    GR_LineStyle style(GR_LineStyle::ThickLine, CM_ColorId_t(7), 3.0f);
    std::vector<std::vector<GR_StrokeData>> contours;
    extractor.ExtractCenterLineStrokeData(m_layer, style, 1.0, 3, contours);
    ASSERT_EQ(contours.size(), 2u);
    std::vector<double> middles, widths;
    for (const auto& strokes : contours) {
        ASSERT_EQ(strokes.size(), 1u);
        const GR_StrokeData& stroke = strokes[0];
        EXPECT_FALSE(stroke.m_color[0]);
        EXPECT_FALSE(stroke.m_color[1]);
        EXPECT_EQ(stroke.m_lineStyle.GetLineType(), GR_LineStyle::ThickLine);
        // Without a colour layer the pieces carry no colour.
        EXPECT_EQ(stroke.m_lineStyle.GetColorID(), CM_ColorId_t(-1));
        // Smoothing 3 was asked for, yet this route hands out polylines; the level is merely kept
        // in the extractor, as the last check of the test shows.
        EXPECT_EQ(stroke.m_path.GetNumBoundaries(), stroke.m_path.GetNumPoints()) << "polylines until smoothed";
        middles.push_back(stroke.m_path.GetPoint(0).y);
        widths.push_back(stroke.m_lineStyle.GetThickness());
    }
    // Sorting makes the checks independent of the order in which the layer lists its contours. The
    // bars are 20 and 40 wide, with middles at y = 10 and 120 and half widths of 10 and 20.
    std::sort(middles.begin(), middles.end());
    std::sort(widths.begin(), widths.end());
    EXPECT_NEAR(middles[0], 10.0, 0.5);
    EXPECT_NEAR(middles[1], 120.0, 0.5);
    EXPECT_NEAR(widths[0], 10.0, 0.5);
    EXPECT_NEAR(widths[1], 20.0, 1.0);
    EXPECT_EQ(extractor.GetSmoothing(), 3);
}

TEST_F(CenterLineLayerTest, StrokesTakeTheColourOfTheRegionUnderThem)
{
    Add(Subdivide({{0, 0}, {200, 0}, {200, 20}, {0, 20}}, 5.0), m_red);
    GR_Layer* colors = AddLayerOnTop(m_drawing);
    // The two regions meet at x = 100 and reach 10 beyond the bar on its outer sides, so the whole
    // centre line lies over one or the other.
    Add(Subdivide({{-10, -10}, {100, -10}, {100, 30}, {-10, 30}}, 10.0), m_red, {}, colors);
    Add(Subdivide({{100, -10}, {210, -10}, {210, 30}, {100, 30}}, 10.0), m_blue, {}, colors);
    // Both layers hold a red shape, but the search covers m_layer alone and so finds the bar, not
    // the colour region.
    const GR_CMUTriangulateIOWrapper input(FilledContour(m_red));
    GR_CenterLineExtractor extractor;
    extractor.SetSmoothing(1);
    // The steps are run by hand here: the graph has to exist before hairs can be removed, and
    // collecting comes last because it uses the graph up.
    extractor.BuildGraph(input);
    extractor.HairRemoval();
    GR_LineStyle style(GR_LineStyle::ThickLine, CM_ColorId_t(7), 3.0f);
    std::vector<GR_StrokeData> strokes;
    extractor.CollectCenterLineStrokes(colors, style, strokes);
    ASSERT_EQ(strokes.size(), 2u);
    for (const GR_StrokeData& stroke : strokes) {
        const bool left = stroke.m_path.GetPoint(0).x < 100.0;
        EXPECT_EQ(stroke.m_lineStyle.GetColorID(), left ? CM_ColorId_t::FromValue(11) : CM_ColorId_t::FromValue(12));
    }
    // The style doubles as working storage and is left with the colour of the last stroke.
    EXPECT_EQ(style.GetColorID(), strokes.back().m_lineStyle.GetColorID());
}

TEST_F(CenterLineLayerTest, PlacingOrderTakesStrokesWithoutPredecessorsFirstAndBreaksCycles)
{
    GR_VectorStroke* a = Add(Circle({0, 0}, 5, 8), m_red);
    GR_VectorStroke* b = Add(Circle({20, 0}, 5, 8), m_red);
    GR_VectorStroke* c = Add(Circle({40, 0}, 5, 8), m_red);
    GR_CenterLineExtractor extractor;
    auto& graph = extractor.GetStrokeOrderGraph();
    EXPECT_EQ(extractor.FindSinkingNode(), graph.end());

    // The first argument is placed before the second, so c comes before b and b before a. That
    // leaves c as the one stroke without predecessors.
    extractor.ConnectNodes(c, b);
    extractor.ConnectNodes(b, a);
    EXPECT_EQ(extractor.FindSinkingNode()->first, c);

    // a before b before c before a, and a before c: a and b wait for one stroke each, c for two.
    graph.clear();
    extractor.ConnectNodes(a, b);
    extractor.ConnectNodes(b, c);
    extractor.ConnectNodes(c, a);
    extractor.ConnectNodes(a, c);
    // With a cycle no stroke is free, so the search changes the graph: a and b tie with one
    // predecessor each, a is taken, and its link from c is dropped on both sides. An iterator to a
    // node without predecessors comes back.
    const auto sink = extractor.FindSinkingNode();
    ASSERT_NE(sink, graph.end());
    EXPECT_EQ(sink->first, a) << "the first of the strokes with the fewest predecessors";
    EXPECT_TRUE(sink->second.m_predecessors.empty());
    EXPECT_EQ(graph[c].m_successors.count(a), 0u);
    EXPECT_EQ(graph[b].m_predecessors.count(a), 1u) << "its own successors keep waiting for it";
}

} // namespace
