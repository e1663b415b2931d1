// Centre lines written into a drawing through the editing interface.
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "CenterLineTestSupport.h"

#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_CenterLineExtractor.h"
#include "graphics/vector/GR_Grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

using Ring = std::vector<GR_Point2d>;

constexpr int64_t s_red = 11;
constexpr int64_t s_blue = 12;
// The colour of the shape layer differs from both fill colours, so a stroke in red or blue has to
// have taken its colour from the colour layer.
constexpr int64_t s_tool = 7;

// Appends the first point once more at the end, as the path is closed by its points alone. The
// ring must not be empty, since front() needs an element.
GR_BezierPath2d ClosedPolyline(const Ring& ring)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : ring)
        path.Append(p, true);
    path.Append(ring.front(), true);
    return path;
}

// Counter-clockwise rectangles (y up), so that side 0 of their strokes is the inside; a point every 5 units.
Ring Rectangle(double x0, double y0, double x1, double y1)
{
    // Subdivide leaves out each side's end point, which the next side adds as its start, so no
    // point is doubled. A 200 by 20 bar gets 40 + 4 + 40 + 4 = 88 points.
    return Subdivide({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 5.0);
}

// Returns a list of its own, so callers can sort it, or erase strokes from the layer while they
// loop over it.
std::vector<GR_VectorStroke*> CenterLineStrokesOf(const GR_Layer* layer)
{
    return layer->GetStrokeSnapshot();
}

GR_Point2d Front(const GR_VectorStroke* stroke)
{
    return stroke->GetPath().GetPoint(0);
}

GR_Point2d Back(const GR_VectorStroke* stroke)
{
    return stroke->GetPath().GetPoint(stroke->GetPath().GetNumPoints() - 1);
}

GR_Point2d Middle(const GR_VectorStroke* stroke)
{
    // The parameter runs over the path's curves, so half their number is the middle by count, not
    // by length: with 4 curves it is 2.0, the end of the second.
    return stroke->GetPath().Evaluate(stroke->GetPath().GetNumBezier() * 0.5);
}

int64_t ColorOf(const GR_VectorStroke* stroke)
{
    return stroke->GetLineStyle().GetColorID().Value();
}

// Holds a drawing, the access through which it is edited, and the two layers an extraction reads.
// Tests first set up m_colors and m_shapes, mostly through MakeScratchLayers, and then call
// Extract. Extract erases the strokes of both layers, which removes the layers themselves, so
// neither pointer may be followed afterwards; tests look at the result through Layers.
class CenterLineDrawingTest : public ::testing::Test
{
protected:
    CenterLineDrawingTest() { m_access.SetCurrentDrawing(&m_drawing); }

    // A layer on top, made through the editing interface, holding closed polylines filled with their colours.
    GR_Layer* FilledLayer(const std::vector<std::pair<Ring, int64_t>>& shapes,
                          GR_Layer::LayerType type = GR_Layer::GeneralLayer)
    {
        std::vector<GR_StrokeData*> data;
        for (const auto& [ring, color] : shapes)
            data.push_back(new GR_StrokeData(MakeStrokeData(ClosedPolyline(ring), MakeColor(color))));
        // With no layer given to go above, the new one goes on top of the drawing.
        return m_access.CreateLayerAbove(data, type, nullptr);
    }

    // What the centre-line command does with the scratch layers of a selection: one colour layer with the shapes'
    // own colours and one shape layer with the same outlines in the tool's colour.
    void MakeScratchLayers(const std::vector<std::pair<Ring, int64_t>>& colored, const std::vector<Ring>& shapes)
    {
        // Made first, so the colour layer lies below the shape layer.
        m_colors = FilledLayer(colored);
        std::vector<std::pair<Ring, int64_t>> tool;
        for (const Ring& ring : shapes)
            tool.emplace_back(ring, s_tool);
        m_shapes = FilledLayer(tool);
        // A failing ASSERT leaves this helper but not the test that called it; the failure is
        // still recorded.
        ASSERT_NE(m_colors, nullptr);
        ASSERT_NE(m_shapes, nullptr);
        m_scratch = {m_colors->GetLayerNode(), m_shapes->GetLayerNode()};
    }

    // Extracts inside one bracket, as the command does, then erases the scratch layers and closes the bracket.
    void Extract(int smoothing, GR_Layer* debugLayer = nullptr)
    {
        // Has to come first: ExtractCenterLine throws std::logic_error when no bracket is open.
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        // No target layer is given here, so the extractor makes its own. m_style goes in as the
        // line to draw with and comes back with the measured thickness.
        m_extractor.ExtractCenterLine(m_colors, m_shapes, nullptr, m_style, m_access, 1.0, smoothing, debugLayer);
        // The bracket belongs to the caller: the extractor must not close it, because the erasures
        // below still go into it.
        EXPECT_TRUE(m_access.IsBracketOpen());
        // Both layers must be set, as neither is checked for null; the tests without a colour
        // layer therefore open and close their bracket themselves.
        for (GR_Layer* layer : {m_colors, m_shapes}) {
            for (GR_VectorStroke* stroke : CenterLineStrokesOf(layer))
                m_access.Erase(stroke);
        }
        m_access.EndOperations(true);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    }

    // The layers of the drawing, bottom to top.
    std::vector<GR_Layer*> Layers() const
    {
        std::vector<GR_Layer*> layers;
        for (const GR_LayerNode* node = m_drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
            layers.push_back(node->GetLayer());
        return layers;
    }

    // Declared before m_access, so it is built earlier and destroyed later than the access that is
    // pointed at it in the constructor.
    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access{nullptr};
    GR_CenterLineExtractor m_extractor;
    // Starts 3 wide, far from the widths of the shapes, so a thickness near 10 afterwards can only
    // have been measured.
    GR_LineStyle m_style{GR_LineStyle::ThickLine, CM_ColorId_t::FromValue(s_tool), 3.0f};
    GR_Layer* m_colors = nullptr;
    GR_Layer* m_shapes = nullptr;
    std::vector<const GR_LayerNode*> m_scratch;
};

// The parameter is the smoothing passed to the extractor.
class FilledBarInADrawing : public CenterLineDrawingTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FilledBarInADrawing, GivesOneStrokeOfHalfItsWidthInItsColourInAnOutputLayer)
{
    const int smoothing = GetParam();
    MakeScratchLayers({{Rectangle(0, 0, 200, 20), s_red}}, {Rectangle(0, 0, 200, 20)});
    Extract(smoothing);

    // The scratch layers and the emptied target layer are gone; the output layer is an ordinary layer on top.
    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    const GR_Layer* output = layers[0];
    EXPECT_EQ(output->GetLayerType(), GR_Layer::GeneralLayer);
    ASSERT_EQ(output->GetStrokeCount(), 1);
    const GR_VectorStroke* stroke = CenterLineStrokesOf(output)[0];
    EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
    // Half of the bar's 20 units, the distance from its centre line to either long side.
    EXPECT_NEAR(stroke->GetLineStyle().GetThickness(), 10.0, 1.0);
    EXPECT_EQ(ColorOf(stroke), s_red);
    // The result is a line and bounds no filled area, so neither side has a colour.
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0));
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side1));

    // Along the middle of the bar, over most of its length.
    const GR_BezierPath2d& path = stroke->GetPath();
    for (const GR_Point2d p : {Front(stroke), Middle(stroke), Back(stroke)})
        EXPECT_NEAR(p.y, 10.0, 0.5);
    // Either end may be the path's front, so the ends are compared through min and max. The centre
    // line may stop up to 20 units short of the bar's ends.
    EXPECT_LT(std::min(Front(stroke).x, Back(stroke).x), 20.0);
    EXPECT_GT(std::max(Front(stroke).x, Back(stroke).x), 180.0);
    if (smoothing >= 2) {
        // Four points are one curve: two ends and two control points.
        EXPECT_LE(path.GetNumPoints(), 4u) << "refitted: a straight centre line needs no points in between";
    } else {
        EXPECT_GT(path.GetNumPoints(), 10u);
        EXPECT_EQ(path.GetNumBoundaries(), path.GetNumPoints()) << "kept as a polyline";
    }
    EXPECT_NEAR(m_style.GetThickness(), 10.0, 1.0) << "the caller's line style keeps the measured thickness";
}

// One value on each side of the limit of 2 used in the test: 1 keeps the polyline, 3 refits it.
INSTANTIATE_TEST_SUITE_P(Smoothing, FilledBarInADrawing, ::testing::Values(1, 3));

struct ColorSplitCase
{
    const char* name;
    // The colour of the bar's right half in the colour layer; 0 leaves that half out.
    int64_t rightColor;
};

class ColorBreaksInADrawing : public CenterLineDrawingTest, public ::testing::WithParamInterface<ColorSplitCase>
{
};

TEST_P(ColorBreaksInADrawing, StrokeSplitsWhereTheColourUnderItChanges)
{
    // The shape below is one bar without a seam at x = 100, so a cut there can only come from the
    // colour layer.
    std::vector<std::pair<Ring, int64_t>> colored = {{Rectangle(0, 0, 100, 20), s_red}};
    if (GetParam().rightColor)
        colored.emplace_back(Rectangle(100, 0, 200, 20), GetParam().rightColor);
    MakeScratchLayers(colored, {Rectangle(0, 0, 200, 20)});
    Extract(1);

    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    std::vector<GR_VectorStroke*> strokes = CenterLineStrokesOf(layers[0]);
    ASSERT_EQ(strokes.size(), 2u);
    // The order of strokes in the layer is not what is tested here, so they are sorted by their
    // middles: index 0 is the left half, index 1 the right half.
    std::sort(strokes.begin(), strokes.end(),
              [](const GR_VectorStroke* a, const GR_VectorStroke* b) { return Middle(a).x < Middle(b).x; });
    // The halves meet where the colour layer's border crosses the centre line.
    const GR_Point2d leftEnd = Front(strokes[0]).x > Back(strokes[0]).x ? Front(strokes[0]) : Back(strokes[0]);
    const GR_Point2d rightEnd = Front(strokes[1]).x < Back(strokes[1]).x ? Front(strokes[1]) : Back(strokes[1]);
    // Compared exactly and not within a tolerance: the two pieces have to share the very point at
    // which the line was cut.
    EXPECT_EQ(leftEnd, rightEnd);
    EXPECT_EQ(leftEnd.x, 100.0);

    EXPECT_EQ(strokes[0]->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
    EXPECT_EQ(ColorOf(strokes[0]), s_red);
    if (GetParam().rightColor) {
        EXPECT_EQ(strokes[1]->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
        EXPECT_EQ(ColorOf(strokes[1]), GetParam().rightColor);
    } else {
        // Nothing to draw it in: it stays, drawing no line.
        EXPECT_EQ(strokes[1]->GetLineStyle().GetLineType(), GR_LineStyle::KeptLine);
    }
}

// The name field becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ColorBreaksInADrawing,
                         ::testing::Values(ColorSplitCase{"TwoColours", s_blue}, ColorSplitCase{"NoColourRight", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CenterLineDrawingTest, TwoShapesGiveAnOutputLayerEachWithTheirOwnStrokes)
{
    // The bars are 20 and 40 high, so their thicknesses of 10 and 20 cannot be taken for each
    // other, and a shared or leftover width would show.
    MakeScratchLayers({{Rectangle(0, 0, 200, 20), s_red}, {Rectangle(0, 100, 200, 140), s_blue}},
                      {Rectangle(0, 0, 200, 20), Rectangle(0, 100, 200, 140)});
    Extract(3);

    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 2u);
    std::vector<std::pair<int64_t, double>> found;
    for (const GR_Layer* layer : layers) {
        EXPECT_EQ(layer->GetLayerType(), GR_Layer::GeneralLayer);
        ASSERT_EQ(layer->GetStrokeCount(), 1);
        const GR_VectorStroke* stroke = CenterLineStrokesOf(layer)[0];
        found.emplace_back(ColorOf(stroke), Middle(stroke).y);
        // Each shape's own width.
        EXPECT_NEAR(stroke->GetLineStyle().GetThickness(), ColorOf(stroke) == s_red ? 10.0 : 20.0, 1.0);
    }
    // Pairs sort by colour first, so red (11) comes before blue (12) whatever the order of the
    // layers.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0].first, s_red);
    EXPECT_NEAR(found[0].second, 10.0, 0.5);
    EXPECT_EQ(found[1].first, s_blue);
    // The blue bar runs from y = 100 to 140, which puts its middle at 120.
    EXPECT_NEAR(found[1].second, 120.0, 0.5);
}

TEST_F(CenterLineDrawingTest, SmoothingRefitsCurvedCentreLinesIntoCurvesAlongTheMiddle)
{
    // A quarter ring between radii 80 and 100, a point every 5 units or so.
    Ring band;
    for (int k = 0; k <= 32; ++k) {
        // k is multiplied in before the division, so the quotient is a double. 32 steps over the
        // outer arc of about 157 units give a point every 4.9 units.
        const double a = std::numbers::pi / 2 * k / 32;
        band.push_back(GR_Grid::Snap(GR_Point2d(100 * std::cos(a), 100 * std::sin(a))));
    }
    // The inner arc is walked back from the y axis to the x axis, which makes the band one
    // counter-clockwise ring. 26 steps over about 126 units keep nearly the spacing of the outer
    // arc.
    for (int k = 26; k >= 0; --k) {
        const double a = std::numbers::pi / 2 * k / 26;
        band.push_back(GR_Grid::Snap(GR_Point2d(80 * std::cos(a), 80 * std::sin(a))));
    }
    MakeScratchLayers({{band, s_red}}, {band});
    Extract(3);

    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers[0]->GetStrokeCount(), 1);
    const GR_BezierPath2d& path = CenterLineStrokesOf(layers[0])[0]->GetPath();
    // Boundary points lie on the path and the others are control points, so fewer boundaries than
    // points means that curves were fitted.
    EXPECT_LT(path.GetNumBoundaries(), path.GetNumPoints()) << "curves, not a polyline";
    const double curves = path.GetNumBezier();
    for (int k = 1; k < 8; ++k) {
        // Seven samples from 0.3125 to 0.6875 of the path's parameter range, which stay clear of
        // both ends. The middle between the radii 80 and 100 is 90.
        const GR_Point2d p = path.Evaluate(curves * (0.25 + 0.5 * k / 8));
        EXPECT_NEAR(std::hypot(p.x, p.y), 90.0, 1.5);
    }
}

TEST_F(CenterLineDrawingTest, BranchingShapeGivesStrokesMeetingAtTheJunctionAndDebugOutlines)
{
    // A T: a bar with a stem hanging from its middle.
    const Ring tee = Subdivide({{0, 80}, {90, 80}, {90, 0}, {110, 0}, {110, 80}, {200, 80}, {200, 100}, {0, 100}}, 5.0);
    MakeScratchLayers({{tee, s_red}}, {tee});
    // Made by the test and handed in, so it is also among the layers of the drawing and has to be
    // left out when the output is gathered below.
    GR_Layer* debug = AddLayerOnTop(m_drawing);
    Extract(3, debug);

    std::vector<GR_Layer*> output;
    for (GR_Layer* layer : Layers()) {
        if (layer != debug)
            output.push_back(layer);
    }
    ASSERT_EQ(output.size(), 1u);
    const std::vector<GR_VectorStroke*> strokes = CenterLineStrokesOf(output[0]);
    // The T has three arms, so three strokes are the least; further short ones near the junction
    // are allowed.
    ASSERT_GE(strokes.size(), 3u);
    for (const GR_VectorStroke* stroke : strokes)
        EXPECT_EQ(ColorOf(stroke), s_red);
    // Some joint of the output gathers three or more stroke ends.
    int widest = 0;
    for (const GR_VectorStroke* stroke : strokes) {
        // GR_StrokeAccess takes a stroke it could change, hence the const_cast; nothing but the
        // joint's degree is read. Both ends are tried because a stroke may start or stop at the
        // junction.
        for (const int end : {0, 1})
            widest = std::max(widest, GR_StrokeAccess(const_cast<GR_VectorStroke*>(stroke), end).GetJointDegree());
    }
    EXPECT_GE(widest, 3);

    // The debug layer has the colour layer's outline and drawn-nothing outlines of the junction triangles.
    int outlines = 0, copies = 0;
    // Line types tell the two kinds apart: a kept line draws nothing and marks a junction
    // triangle, any other type counts as a copy of the colour layer's outline.
    for (const GR_VectorStroke* stroke : CenterLineStrokesOf(debug)) {
        if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::KeptLine)
            ++outlines;
        else
            ++copies;
    }
    EXPECT_GE(outlines, 1);
    EXPECT_GE(copies, 1);
}

TEST_F(CenterLineDrawingTest, UndoListenerSeesTheOutputLayersAsTheOnlyNewLayers)
{
    MakeScratchLayers({{Rectangle(0, 0, 200, 20), s_red}, {Rectangle(0, 100, 200, 140), s_blue}},
                      {Rectangle(0, 0, 200, 20), Rectangle(0, 100, 200, 140)});
    GR_DrawingAccess::GR_ChangeListener undo;
    // Attached after the scratch layers were made, so their creation is not among the events.
    m_access.AddListener(&undo);
    Extract(3);
    // The listener is local to this test and m_access outlives it, so it is taken off before it
    // goes out of scope.
    m_access.RemoveListener(&undo);

    std::vector<GR_Layer*> created;
    undo.GetAllNewLayers(m_drawing, created);
    // The comparison includes the order: bottom to top, as Layers gives it.
    EXPECT_EQ(created, Layers()) << "target layers made and removed on the way are not reported";
    // The scratch layers, erased by the caller, are reported as such.
    using Event = GR_DrawingAccess::GR_Listener::Event;
    const int erased = static_cast<int>(std::count_if(undo.GetEvents().begin(), undo.GetEvents().end(),
                                                      [](const Event& e) { return e.m_type == Event::NodeErased; }));
    EXPECT_GE(erased, 2);
    // Position 0, 0 was the colour layer, which was made first. A position whose layer no longer
    // exists translates to a default UT_NodePosition.
    EXPECT_EQ(undo.GetTranslatedLayerPosition(Position({0, 0})), UT_NodePosition()) << "the colour layer is gone";
}

TEST_F(CenterLineDrawingTest, ShapeLayerWithoutFilledContoursChangesNothing)
{
    // An outline drawn as a line, enclosing no fill.
    GR_StrokeData outline = MakeStrokeData(ClosedPolyline(Rectangle(0, 0, 200, 20)));
    outline.m_lineStyle = m_style;
    // Only the shape layer is set up; with no colour layer Extract cannot be used, so the bracket
    // is opened and closed here.
    m_shapes = AddLayerOnTop(m_drawing);
    ASSERT_NE(AddStroke(*m_shapes, outline), nullptr);
    GR_DrawingAccess::GR_ChangeListener undo;
    m_access.AddListener(&undo);
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_extractor.ExtractCenterLine(nullptr, m_shapes, nullptr, m_style, m_access, 1.0, 3, nullptr);
    EXPECT_TRUE(m_access.IsBracketOpen());
    m_access.EndOperations(true);
    m_access.RemoveListener(&undo);
    // Not one event is allowed, so a target layer made and taken away again would fail here,
    // although the layers at the end would look the same.
    EXPECT_TRUE(undo.GetEvents().empty());
    EXPECT_EQ(Layers(), std::vector<GR_Layer*>{m_shapes});
    // With no shape found nothing was measured, and the caller's style keeps its starting
    // thickness.
    EXPECT_EQ(m_style.GetThickness(), 3.0f);
}

TEST_F(CenterLineDrawingTest, WithoutColourLayerPolylinesStayInTheTargetLayer)
{
    m_shapes = FilledLayer({{Rectangle(0, 0, 200, 20), s_tool}});
    // Given by the caller this time, and still there after the call: without a colour layer the
    // strokes are not moved on into an output layer.
    GR_Layer* target = AddLayerOnTop(m_drawing, GR_Layer::CenterLineLayer);
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_extractor.ExtractCenterLine(nullptr, m_shapes, target, m_style, m_access, 1.0, 3, nullptr);
    m_access.EndOperations(true);
    ASSERT_EQ(target->GetStrokeCount(), 1);
    const GR_VectorStroke* stroke = CenterLineStrokesOf(target)[0];
    // Smoothing 3 refits strokes in the tests above, but without a colour layer that step is not
    // reached and the path stays a polyline.
    EXPECT_EQ(stroke->GetPath().GetNumBoundaries(), stroke->GetPath().GetNumPoints());
    EXPECT_EQ(ColorOf(stroke), -1) << "no colour layer, no colour";
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(CenterLineDrawingTest, ExtractionOutsideABracketIsRefusedAndChangesNothing)
{
    MakeScratchLayers({{Rectangle(0, 0, 200, 20), s_red}}, {Rectangle(0, 0, 200, 20)});
    // Holds the layer pointers in order, so a layer added, removed or moved by the refused call
    // would show in the comparison.
    const std::vector<GR_Layer*> before = Layers();
    EXPECT_THROW(m_extractor.ExtractCenterLine(m_colors, m_shapes, nullptr, m_style, m_access, 1.0, 3, nullptr),
                 std::logic_error);
    EXPECT_EQ(Layers(), before);
    // The refused call must not leave a bracket of its own open either.
    EXPECT_FALSE(m_access.IsBracketOpen());
}

// Target strokes by hand (thick lines 3 wide): a long stroke n up to (0, 0), a short one on to (4, 0), and two
// strokes r and l leaving (4, 0). The colour layer is red left of x = 1 and blue right of it, so the short stroke is
// cut at x = 1 into a red piece and a blue piece of length 3.
TEST_F(CenterLineDrawingTest, ShortPieceAtAJunctionTakesTheColourItContinuesAndGoesInBeforeTheJunctionStrokes)
{
    // The two areas share the side x = 1, which lies inside the short stroke from 0 to 4 and
    // touches none of the others.
    m_colors = FilledLayer({{{{-100, -100}, {1, -100}, {1, 100}, {-100, 100}}, s_red},
                            {{{1, -100}, {100, -100}, {100, 100}, {1, 100}}, s_blue}});
    ASSERT_NE(m_colors, nullptr);
    std::vector<GR_StrokeData*> data;
    // Consecutive strokes repeat the exact end point of the one before, so they meet at joints:
    // two ends at (0, 0) and three at (4, 0).
    for (const auto& [a, b] : std::vector<std::pair<GR_Point2d, GR_Point2d>>{
             {{-50, 0}, {0, 0}}, {{0, 0}, {4, 0}}, {{4, 0}, {50, 30}}, {{4, 0}, {50, -30}}}) {
        GR_StrokeData* stroke = new GR_StrokeData(MakeStrokeData(MakePolylinePath({a, b})));
        stroke->m_lineStyle = m_style;
        data.push_back(stroke);
    }
    GR_Layer* target = m_access.CreateLayerAbove(data, GR_Layer::CenterLineLayer, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->GetStrokeCount(), 4);

    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // Runs the colouring step by itself on the strokes made above. The result takes the place of
    // the target pointer: null means that the layer is gone and target must not be used any more.
    EXPECT_EQ(m_extractor.ColorOrderAndSmooth(m_colors, target, m_access, 1), nullptr) << "the emptied target goes";
    EXPECT_TRUE(m_access.IsBracketOpen());
    m_access.EndOperations(true);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));

    // The output layer is found on top of the drawing, above the colour layer, which this test
    // leaves in place.
    const GR_Layer* output = m_drawing.GetTopLayer();
    ASSERT_NE(output, m_colors);
    const std::vector<GR_VectorStroke*> strokes = CenterLineStrokesOf(output);
    // Four strokes went in and one of them was cut in two.
    ASSERT_EQ(strokes.size(), 5u);
    // Looks a stroke up by its middle and returns its place in the layer's order, or -1 if there
    // is none. The place itself is needed, since the order is compared at the end.
    auto find = [&](double x, double y) -> int {
        for (size_t i = 0; i < strokes.size(); ++i) {
            const GR_Point2d m = Middle(strokes[i]);
            if (std::abs(m.x - x) < 0.01 && std::abs(m.y - y) < 0.01)
                return static_cast<int>(i);
        }
        return -1;
    };
    // The middles follow from the ends: -50 to 0 gives -25, the pieces 0 to 1 and 1 to 4 give 0.5
    // and 2.5, and (4, 0) to (50, 30) gives (27, 15).
    const int n = find(-25, 0), redPiece = find(0.5, 0), bluePiece = find(2.5, 0), r = find(27, 15), l = find(27, -15);
    ASSERT_TRUE(n >= 0 && redPiece >= 0 && bluePiece >= 0 && r >= 0 && l >= 0);
    EXPECT_EQ(ColorOf(strokes[size_t(n)]), s_red);
    EXPECT_EQ(ColorOf(strokes[size_t(redPiece)]), s_red);
    // The layer under this piece is blue, so red can only have come from its neighbour across the
    // cut.
    EXPECT_EQ(ColorOf(strokes[size_t(bluePiece)]), s_red) << "takes the colour of the stroke it continues";
    EXPECT_EQ(ColorOf(strokes[size_t(r)]), s_blue);
    EXPECT_EQ(ColorOf(strokes[size_t(l)]), s_blue);
    // The junction strokes were made first; the pieces still go in before them.
    for (const int piece : {redPiece, bluePiece}) {
        // A lower index means an earlier place in the layer, so both pieces have to come before
        // both junction strokes.
        EXPECT_LT(piece, r);
        EXPECT_LT(piece, l);
    }
}

} // namespace
