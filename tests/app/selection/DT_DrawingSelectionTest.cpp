/*
 * Checks what a selection takes in and gives up when layers, handles, strokes or text layers are
 * added and removed, and what it then reports and draws. The fixture starts with an empty drawing
 * and an empty selection, and the tests build the few objects they need. Adding through a handle
 * or a stroke set goes through the drawing access, while layers and text layers are added
 * directly. Further tests cover the position form used for storing and the cleaning up of regions
 * whose strokes are lost. The last two draw the outline onto a canvas and read pixels back.
 */
#include "app/selection/DT_DrawingSelection.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/renderer/VS_PickingCanvas.h"

#include "graphics/support/PixelProjection.h"

#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace SelectionTestSupport;

namespace {

class DrawingSelectionTest : public ::testing::Test
{
protected:
    // The one filled contour of the layer that is not an outline, at the point.
    static GR_Contour* ContourAt(const GR_Layer& layer, const GR_Point2d& point)
    {
        return layer.FindContainingContour(point);
    }
    // Gives 0 both for a layer without an entry and for an entry without contours; a test that
    // must tell these apart looks at GetLayers.
    size_t ContoursOf(const GR_Layer* layer) const
    {
        const auto entry = m_selection.FindLayer(layer);
        return entry == m_selection.GetLayers().end() ? 0 : entry->second.first.size();
    }
    size_t LinesOf(const GR_Layer* layer) const
    {
        const auto entry = m_selection.FindLayer(layer);
        return entry == m_selection.GetLayers().end() ? 0 : entry->second.second.size();
    }

    GR_VectorDrawingObj m_drawing;
    FakeSelectionContext m_context{&m_drawing, KeyOf(7)};
    // Bound from m_context, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    GR_DrawingAccess& m_access = m_context.GetCurrentDrawingAccess();
    DT_DrawingSelection m_selection;
};

TEST_F(DrawingSelectionTest, AddingALayerTakesItsVisibleLinesAndFilledContoursOnly)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddFilledSquare(*layer, 0, 0, 10, kRed);
    AddFilledSquare(*layer, 20, 0, 10, kGreen);
    // A kept line counts as a selectable line here, although GetLineWidth takes no width from one.
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 50}, {30, 50}}), {}, {},
                                     GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t(0), 1.0f)));
    // An unfilled boundary line adds nothing of its own.
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(40, 0, 50, 10)));

    EXPECT_TRUE(m_selection.AddToSelection(*layer));
    // The two squares give two contours and two lines, and the kept line is the third line, which
    // makes 5 objects. The unfilled rectangle would show up as a third contour or a fourth line.
    EXPECT_EQ(ContoursOf(layer), 2u);
    EXPECT_EQ(LinesOf(layer), 3u);
    EXPECT_EQ(m_selection.CountPrimaryObjects(), 5u);
    EXPECT_TRUE(m_selection.HasContour());
    EXPECT_TRUE(m_selection.HasLineStyle());
    EXPECT_FALSE(m_selection.DetermineIfHasGroups());
}

TEST_F(DrawingSelectionTest, LayerWithNothingSelectableLeavesNoEntry)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(40, 0, 50, 10)));
    m_selection.AddToSelection(*layer);
    // Adding a layer must not leave an empty entry behind, unlike adding strokes by area, where an
    // entry without objects stays.
    EXPECT_TRUE(m_selection.IsEmpty());
}

TEST_F(DrawingSelectionTest, GroupedLayerBringsItsWholeTopLevelGroupAndLeavesWithIt)
{
    GR_Layer* alone = AddLayerOnTop(m_drawing);
    AddFilledSquare(*alone, 0, 0, 10, kRed);
    UT_Node* group = AddGroupOnTop(m_drawing);
    GR_Layer* first = AddLayerOnTop(m_drawing, GR_Layer::GeneralLayer, group);
    auto inner = std::make_unique<UT_Node>();
    group->AppendChild(*inner);
    // The group already has the inner node as its child, so release hands the node over to the
    // tree and passes the same pointer on as the parent of the new layer.
    GR_Layer* nested = AddLayerOnTop(m_drawing, GR_Layer::GeneralLayer, inner.release());
    AddFilledSquare(*first, 20, 0, 10, kRed);
    AddFilledSquare(*nested, 40, 0, 10, kGreen);

    GR_Contour* nestedContour = ContourAt(*nested, {45, 5});
    const GR_SolidContourData handle(nestedContour, nested);
    // The handle names one contour in the deeper layer, yet both layers of the top-level group
    // must come in.
    EXPECT_TRUE(m_selection.AddToSelection(m_access, &handle));
    EXPECT_EQ(m_selection.GetLayers().size(), 2u);
    // The primary node is the outermost group, not the inner node that is the direct parent.
    EXPECT_EQ(DT_DrawingSelection::PrimaryNode(*nested), group);
    EXPECT_TRUE(m_selection.DetermineIfHasGroups());
    // The group counts once however many of its layers and objects are selected.
    EXPECT_EQ(m_selection.CountPrimaryObjects(), 1u);
    m_selection.AddToSelection(*alone);
    // The group still counts as 1, and the ungrouped square adds its area and its line: 1 + 2 = 3.
    EXPECT_EQ(m_selection.CountPrimaryObjects(), 3u);

    DT_DrawingSelection::NodeSet primaries;
    m_selection.GetSelectedPrimaryNodes(primaries);
    // Nodes are counted here, not objects: the group and the node of the ungrouped layer.
    EXPECT_EQ(primaries.size(), 2u);

    // Removal starts from the other layer of the group, to show that a handle into either layer
    // takes out the whole group.
    const GR_SolidContourData other(ContourAt(*first, {25, 5}), first);
    EXPECT_TRUE(m_selection.RemoveFromSelection(m_access, &other));
    EXPECT_EQ(m_selection.GetLayers().size(), 1u);
    EXPECT_NE(m_selection.FindLayer(alone), m_selection.GetLayers().end());
}

TEST_F(DrawingSelectionTest, StrokeHandleTakesTheLinesJoinedToItInTheSameStyle)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    GR_VectorStroke* a =
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}}), {}, {}, MakeHairLine(1)));
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{10, 0}, {20, 5}}), {}, {}, MakeHairLine(1)));
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{20, 5}, {30, 0}}), {}, {}, MakeThickLine(1, 4.0f)));

    // The first two lines meet at (10, 0) in the same hair line style. The third touches the
    // second at (20, 5) but is thick, so the chain stops there with 2 lines.
    const GR_StyledStrokeData handle(a, layer);
    EXPECT_TRUE(m_selection.AddToSelection(m_access, &handle));
    EXPECT_EQ(LinesOf(layer), 2u);
    EXPECT_TRUE(m_selection.IsInSelection(&handle));

    EXPECT_TRUE(m_selection.RemoveFromSelection(m_access, &handle));
    EXPECT_TRUE(m_selection.IsEmpty());
    // The first removal took the joined line as well, so nothing is left and the second reports
    // that it changed nothing.
    EXPECT_FALSE(m_selection.RemoveFromSelection(m_access, &handle));
}

TEST_F(DrawingSelectionTest, AreaSelectionOfAnInvisibleLineTakesTheAreasOnBothSidesButNotTheLine)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    GR_VectorStroke* middle = AddSplitBox(*layer);

    m_selection.AddStrokesToSelection(m_access, GR_StrokeSet{middle});
    EXPECT_EQ(ContoursOf(layer), 2u);
    EXPECT_EQ(LinesOf(layer), 0u);
    // The line is in no line set, as the count above shows, but a stroke that borders selected
    // areas still counts as being in the selection.
    EXPECT_TRUE(m_selection.IsInSelection(middle));
}

TEST_F(DrawingSelectionTest, AreaSelectionBesideAnIslandTakesTheAreaAroundIt)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(0, 0, 100, 100), MakeColor(kRed)));
    GR_VectorStroke* island =
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(40, 40, 60, 60), MakeColor(kGreen), MakeColor(kRed)));

    m_selection.AddStrokesToSelection(m_access, GR_StrokeSet{island});
    const auto entry = m_selection.FindLayer(layer);
    ASSERT_NE(entry, m_selection.GetLayers().end());
    // The point (10, 10) lies between the two rectangles and (50, 50) inside the island. The count
    // of 2 below rules out further areas.
    EXPECT_TRUE(entry->second.first.contains(ContourAt(*layer, {10, 10})));
    EXPECT_TRUE(entry->second.first.contains(ContourAt(*layer, {50, 50})));
    EXPECT_EQ(entry->second.first.size(), 2u);
}

TEST_F(DrawingSelectionTest, AreaSelectionOfALineBorderingNothingKeepsAnEmptyEntry)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    GR_VectorStroke* lone = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 10}})));
    m_selection.AddStrokesToSelection(m_access, GR_StrokeSet{lone});
    // IsEmpty looks at entries rather than objects, so it is false here while the object count is
    // 0.
    EXPECT_FALSE(m_selection.IsEmpty());
    EXPECT_EQ(m_selection.GetLayers().size(), 1u);
    EXPECT_EQ(m_selection.CountPrimaryObjects(), 0u);
}

TEST_F(DrawingSelectionTest, LineWidthComesFromTheVisibleLines)
{
    struct Case
    {
        const char* name;
        GR_LineStyle style;
        bool found;
        unsigned width;
    };
    // A width is cut to a whole number, so 3.7 gives 3; one too large for the type gives its
    // maximum. A kept line reports no width even though its style was given 5.
    const Case cases[] = {
        {"kept line only", GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t(0), 5.0f), false, 99},
        {"hair line", MakeHairLine(1), true, 0},
        {"thick line", MakeThickLine(1, 3.7f), true, 3},
        {"endless thick line", MakeThickLine(1, std::numeric_limits<float>::infinity()), true,
         std::numeric_limits<unsigned>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drawing and a selection for each case, so that no line of an earlier case can supply
        // the width.
        GR_VectorDrawingObj drawing;
        GR_Layer* layer = AddLayerOnTop(drawing);
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}}), {}, {}, c.style));
        DT_DrawingSelection selection;
        selection.AddToSelection(*layer);
        // A start value that no successful case yields, which shows that the argument is left
        // untouched when no width is found.
        unsigned width = 99;
        EXPECT_EQ(selection.GetLineWidth(width), c.found);
        EXPECT_EQ(width, c.width);
    }
}

TEST_F(DrawingSelectionTest, BoundingBoxHoldsContoursControlPointsAndTextBoxes)
{
    EXPECT_TRUE(m_selection.GetBoundingBox().IsEmpty());
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddFilledSquare(*layer, 0, 0, 10, kRed);
    GR_BezierPath2d curve;
    curve.Append({20, 0}, true);
    curve.Append({25, 40}, false);
    curve.Append({30, 40}, false);
    curve.Append({35, 0}, true);
    AddStroke(*layer, MakeStrokeData(curve, {}, {}, MakeHairLine(1)));
    GR_TextLayerInterface* text = AddTextLayerOnTop(m_drawing, {-5, -8}, {2, 3});
    m_selection.AddToSelection(*layer);
    m_selection.AddToSelection(*text);

    const GR_Box2d box = m_selection.GetBoundingBox();
    // The lower corner comes from the text box alone.
    EXPECT_EQ(box.GetMin(), GR_Point2d(-5, -8));
    // The curve itself rises only to 30 (three quarters of 40), so a top of 40 shows that its
    // control points are counted. The right edge, 35, is its end point.
    EXPECT_EQ(box.GetMax(), GR_Point2d(35, 40));
}

TEST_F(DrawingSelectionTest, GroupedTextLayersCountOnceAndLeaveOneByOne)
{
    GR_TextLayerInterface* alone = AddTextLayerOnTop(m_drawing, {0, 0}, {1, 1});
    UT_Node* group = AddGroupOnTop(m_drawing, true);
    GR_TextLayerInterface* first = AddTextLayerOnTop(m_drawing, {0, 0}, {1, 1}, group);
    GR_TextLayerInterface* second = AddTextLayerOnTop(m_drawing, {0, 0}, {1, 1}, group);

    m_selection.AddToSelection(*second);
    // Adding one text brings in its whole group, listed in drawing order and not with the added
    // one first.
    EXPECT_EQ(m_selection.GetTextLayers(), (DT_DrawingSelection::TextLayerList{first, second}));
    m_selection.AddToSelection(*alone);
    // The group counts as one and the single text as another. The count of primary objects below
    // ignores text.
    EXPECT_EQ(m_selection.CountPrimaryTextObjects(), 2u);
    EXPECT_EQ(m_selection.CountPrimaryObjects(), 0u);

    EXPECT_TRUE(m_selection.RemoveFromSelection(*first));
    // Unlike grouped layers, grouped texts are removed singly. The text added last stays at the
    // end, although it is the lowest in the drawing.
    EXPECT_EQ(m_selection.GetTextLayers(), (DT_DrawingSelection::TextLayerList{second, alone}));
    EXPECT_FALSE(m_selection.RemoveFromSelection(*first));
}

TEST_F(DrawingSelectionTest, PrimaryNodesOfBothTreesAtOnePositionStayApart)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddFilledSquare(*layer, 0, 0, 10, kRed);
    GR_TextLayerInterface* text = AddTextLayerOnTop(m_drawing, {0, 0}, {1, 1});
    m_selection.AddToSelection(*layer);
    m_selection.AddToSelection(*text);

    DT_DrawingSelection::NodeSet primaries;
    m_selection.GetSelectedPrimaryNodes(primaries);
    // Both nodes come first in their own tree, so a set ordered by position alone would drop one
    // as a duplicate. The checks below also fix the order: layers before texts.
    ASSERT_EQ(primaries.size(), 2u);
    EXPECT_EQ(*primaries.begin(), layer->GetLayerNode());
    EXPECT_EQ(*primaries.rbegin(), text->GetTextNode());
}

TEST_F(DrawingSelectionTest, PositionFormNamesEachContourByItsBoundaryStrokes)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddSplitBox(*layer);
    m_selection.AddToSelection(*layer);

    DT_DrawingSelection::ConstStrokeDataContainer container;
    EXPECT_TRUE(m_selection.GetSelection(layer, container));
    // The middle line is invisible and not selected itself, but is stored because both contours
    // need it; it appears once although two regions name it.
    EXPECT_EQ(container.m_strokes.size(), 3u);
    // Two contours of two strokes each (sharing the middle line), and the two hair lines.
    unsigned contours = 0;
    unsigned lines = 0;
    for (const DT_DrawingSelection::Region& region : container.m_regions) {
        if (region.m_isLineStyle) {
            ++lines;
            EXPECT_EQ(region.m_strokeIndices.size(), 1u);
        } else {
            ++contours;
            EXPECT_EQ(region.m_strokeIndices.size(), 2u);
        }
    }
    EXPECT_EQ(contours, 2u);
    EXPECT_EQ(lines, 2u);
    // Contours come first in region order.
    EXPECT_FALSE(container.m_regions.begin()->m_isLineStyle);
}

TEST_F(DrawingSelectionTest, UnrestoredStrokesTakeTheRegionsThatNeedThemAlong)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    GR_VectorStroke* a = AddFilledSquare(*layer, 0, 0, 10, kRed);
    GR_VectorStroke* b = AddFilledSquare(*layer, 20, 0, 10, kRed);
    DT_DrawingSelection::ConstStrokeDataContainer container;
    // The null stands for a stroke that was not found again. Of the regions, the second needs
    // index 1 and must go, while the first and the third can stay.
    container.m_strokes = {a, nullptr, b};
    container.m_regions = {{{0}, true}, {{0, 1}, false}, {{2}, false}};

    DT_DrawingSelection::RemoveUnrestoredStrokes(container);
    EXPECT_EQ(container.m_strokes, (std::vector<GR_VectorStroke*>{a, b}));
    // With the null gone, b moves from index 2 to index 1, so its region is renumbered; the region
    // of a keeps index 0.
    EXPECT_EQ(container.m_regions, (DT_DrawingSelection::RegionSet{{{1}, false}, {{0}, true}}));

    // Two strokes are left, so index 5 names none. Such a region is an error and is not dropped
    // quietly.
    container.m_regions.insert({{5}, true});
    EXPECT_THROW(DT_DrawingSelection::RemoveUnrestoredStrokes(container), std::out_of_range);
}

TEST_F(DrawingSelectionTest, OutlineIsDrawnInOrangeAroundContoursLinesAndTextBoxes)
{
    constexpr int kSize = 100;
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kRed)));
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{10, 70}, {90, 70}}), {}, {}, MakeHairLine(1)));
    // Not selected: drawn by nobody.
    AddStroke(*AddLayerOnTop(m_drawing),
              MakeStrokeData(MakePolylinePath({{10, 90}, {90, 90}}), {}, {}, MakeHairLine(1)));
    m_selection.AddToSelection(*layer);
    m_selection.AddToSelection(*AddTextLayerOnTop(m_drawing, {60, 10}, {80, 30}));

    VS_PickingCanvas canvas(kSize, kSize, false);
    CGraphicOps ops(nullptr);
    ops.SetRenderMode(true);
    ops.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
    // Drawing coordinates from 0 to 100 cover the canvas, so the checks below can use them as
    // pixel positions.
    ops.SetProjectionMatrix(ModelToNormalisedDevice(kSize));
    ops.SetVisualCanvas(&canvas);
    canvas.BeginDraw(true, true);
    m_selection.Draw(ops);
    canvas.EndDraw(true);
    ops.SetVisualCanvas(nullptr);

    // The canvas counts rows from the other end than the drawing counts y, so y = 70 is read from
    // row 30.
    const auto at = [&canvas](int x, int y) { return canvas.GetPixel(x, kSize - y); };
    // These three points lie on the lower edge of the square, on the line and on the upper edge of
    // the text box. The later two lie inside the filled square, which must not be covered, and on
    // the line that was not selected.
    EXPECT_EQ(at(25, 10), DT_DrawingSelection::s_outlineColor);
    EXPECT_EQ(at(50, 70), DT_DrawingSelection::s_outlineColor);
    EXPECT_EQ(at(70, 30), DT_DrawingSelection::s_outlineColor);
    EXPECT_NE(at(25, 25), DT_DrawingSelection::s_outlineColor);
    EXPECT_NE(at(50, 90), DT_DrawingSelection::s_outlineColor);
}

// The outlines are recorded once and played at every draw; each change of what is selected shows in the next draw.
TEST_F(DrawingSelectionTest, OutlineFollowsEveryChangeOfTheSelection)
{
    constexpr int kSize = 100;
    GR_Layer* first = AddLayerOnTop(m_drawing);
    GR_VectorStroke* firstLine =
        AddStroke(*first, MakeStrokeData(MakePolylinePath({{10, 20}, {90, 20}}), {}, {}, MakeHairLine(1)));
    GR_Layer* second = AddLayerOnTop(m_drawing);
    AddStroke(*second, MakeStrokeData(MakePolylinePath({{10, 60}, {90, 60}}), {}, {}, MakeHairLine(1)));
    VS_PickingCanvas canvas(kSize, kSize, false);
    CGraphicOps ops(nullptr);
    ops.SetRenderMode(true);
    ops.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
    ops.SetProjectionMatrix(ModelToNormalisedDevice(kSize));
    // Compares with the outline colour, so a line drawn in its own colour would not pass as
    // selected.
    const auto outlined = [&canvas](int x, int y) {
        return canvas.GetPixel(x, kSize - y) == DT_DrawingSelection::s_outlineColor;
    };
    const GR_StyledStrokeData firstHandle(firstLine, first);
    struct Step
    {
        std::string what;
        std::function<void()> change;
        bool firstShown, secondShown;
    };
    // The steps share one selection and build on each other, so the expected values hold only in
    // this order. Drawing again unchanged checks the playing of a recorded outline; the steps
    // after it check that an old recording is not played on.
    const std::vector<Step> steps{
        {"the first layer selected", [&] { m_selection.AddToSelection(*first); }, true, false},
        {"drawn again unchanged", [] {}, true, false},
        {"the second layer added", [&] { m_selection.AddToSelection(*second); }, true, true},
        {"the first layer's line removed", [&] { m_selection.RemoveFromSelection(m_access, &firstHandle); }, false,
         true},
        {"cleared", [&] { m_selection.Clear(); }, false, false},
        {"the first layer selected again", [&] { m_selection.AddToSelection(*first); }, true, false},
    };
    for (const Step& step : steps) {
        step.change();
        ops.SetVisualCanvas(&canvas);
        // Each step needs a new frame: an outline left over from the step before would break those
        // that expect a line to have lost it.
        canvas.BeginDraw(true, true);
        m_selection.Draw(ops);
        canvas.EndDraw(true);
        ops.SetVisualCanvas(nullptr);
        // The points are the middles of the two lines, at y = 20 and y = 60.
        EXPECT_EQ(outlined(50, 20), step.firstShown) << step.what;
        EXPECT_EQ(outlined(50, 60), step.secondShown) << step.what;
    }
}

} // namespace
