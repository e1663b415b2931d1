/*
 * Checks what deleting and smoothing the selected anchors leaves behind. Tests select a component,
 * flag anchors on it, run the operation and look at the strokes that result, mostly through
 * Touches and Joins, which ask whether strokes reach a point or connect two points. Several tests
 * look at visible strokes only, since a deletion may leave invisible ones in the layer. Undo
 * counts and stored bytes show that an operation makes one entry, or none when there is nothing to
 * do.
 */
#include "ContourEditingTestSupport.h"

#include "graphics/vector/GR_Bezier2d.h"

#include <numbers>

using namespace DrawingTestSupport;

namespace {

// An open path of two cubics meeting at (100, 0); true marks a point on the curve and false a
// control point. The four handles all differ, so a test can tell which ones survive.
GR_BezierPath2d DeleteTwoCubics()
{
    GR_BezierPath2d path;
    path.Append(GR_Point2d(0, 0), true);
    path.Append(GR_Point2d(20, 40), false);
    path.Append(GR_Point2d(80, 40), false);
    path.Append(GR_Point2d(100, 0), true);
    path.Append(GR_Point2d(120, -40), false);
    path.Append(GR_Point2d(180, -40), false);
    path.Append(GR_Point2d(200, 0), true);
    return path;
}

} // namespace

class DT_ContourEditingDeleteTest : public ContourEditingFixture
{
protected:
    // Picks the component first, because anchors exist only for selected components, then flags
    // the given points in addition to each other.
    void SelectAnchors(GR_Layer* layer, std::vector<GR_Point2d> const& points)
    {
        SelectFirstComponent(layer);
        for (GR_Point2d const& point : points)
            SelectAnchor(point);
    }
};

TEST_F(DT_ContourEditingDeleteTest, DeletingTheMiddleOfThreeAnchorsLeavesOneCubicWithTheOuterHandles)
{
    SelectAnchors(AddLayer({DeleteTwoCubics()}), {{100, 0}});
    const std::size_t entries = UndoCount();
    Editor().DeleteSelection(UT_String("ignored"));
    EXPECT_EQ(UndoCount(), entries + 1);
    const auto strokes = AllStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    const GR_BezierPath2d& path = strokes.front()->GetPath();
    ASSERT_EQ(path.GetNumBezier(), 1u);
    // The degree passed here is only a starting value. It is checked again after the curve has
    // been read from the path.
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    path.GetBezier(0, bezier);
    ASSERT_EQ(bezier.GetDegree(), 3u);
    EXPECT_EQ(bezier.GetPoint(0), GR_Point2d(0, 0));
    // The outer handles come through unchanged, while (80, 40) and (120, -40), which belonged to
    // the deleted anchor, are gone.
    EXPECT_EQ(bezier.GetPoint(1), GR_Point2d(20, 40));
    EXPECT_EQ(bezier.GetPoint(2), GR_Point2d(180, -40));
    EXPECT_EQ(bezier.GetPoint(3), GR_Point2d(200, 0));
    EXPECT_EQ(strokes.front()->GetLineStyle(), MakeHairLine(1));
    // The remaining anchors stay in the selection, deselected.
    EXPECT_EQ(Editor().GetAnchors().size(), 2u);
    EXPECT_TRUE(Editor().GetSelectedAnchors().empty());
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ContourEditingDeleteTest, DeletingACornerOfAStraightPolygonLeavesAStraightBridge)
{
    SelectAnchors(AddLayer({MakeRectanglePath(0, 0, 100, 100)}), {{100, 100}});
    Editor().DeleteSelection(UT_String());
    const auto visible = VisibleStrokes();
    EXPECT_FALSE(Touches(visible, {100, 100}));
    // The neighbours of the deleted corner are now joined directly across the square.
    EXPECT_TRUE(Joins(visible, {100, 0}, {0, 100}));
    // Boundary indexes count all points of the path, so a difference of 1 means that no control
    // points lie between the ends and the curve is straight. A cubic would give 3.
    for (GR_VectorStroke const* stroke : visible)
        for (unsigned curve = 0; curve < stroke->GetPath().GetNumBezier(); ++curve)
            EXPECT_EQ(stroke->GetPath().GetBoundaryIndex(curve + 1) - stroke->GetPath().GetBoundaryIndex(curve), 1u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ContourEditingDeleteTest, DeletingAThreeWayJunctionOnAnOutlineCutsTheBranchAndBridgesInvisibly)
{
    // A square with a tail leaving its upper right corner: three curves meet there.
    SelectAnchors(AddLayer({MakeRectanglePath(0, 0, 100, 100), MakePolylinePath({{100, 100}, {150, 150}})}),
                  {{100, 100}});
    // Only visible strokes are examined afterwards, so invisible remains of the tail do not fail
    // the test.
    Editor().DeleteSelection(UT_String());
    const auto visible = VisibleStrokes();
    // The face is closed again by a visible bridge; the tail is gone and nothing visible reaches its end.
    EXPECT_TRUE(Joins(visible, {100, 0}, {0, 100}));
    EXPECT_FALSE(Touches(visible, {100, 100}));
    EXPECT_FALSE(Touches(visible, {150, 150}));
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ContourEditingDeleteTest, DeletingEveryAnchorOfAContourRemovesIt)
{
    GR_Layer* layer = AddLayer({MakeRectanglePath(0, 0, 100, 100)});
    SelectFirstComponent(layer);
    // Every anchor is flagged, so no unflagged neighbour is left for a bridge to connect.
    ASSERT_TRUE(Editor().SelectAll());
    const Bytes before = StoredDrawing();
    Editor().DeleteSelection(UT_String());
    EXPECT_EQ(CountStrokes(Drawing()), 0);
    EXPECT_FALSE(Editor().SelectionExist());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredDrawing(), before);
}

TEST_F(DT_ContourEditingDeleteTest, DeletingTwoApartAnchorsGivesTwoBridges)
{
    // The first point is repeated at the end to close the outline.
    GR_BezierPath2d hexagon = MakePolylinePath({{0, 0}, {100, 0}, {150, 80}, {100, 160}, {0, 160}, {-50, 80}, {0, 0}});
    // The two anchors are opposite each other with unflagged ones between them on both sides, so
    // each deletion has its own pair of neighbours to bridge.
    SelectAnchors(AddLayer({hexagon}), {{150, 80}, {-50, 80}});
    Editor().DeleteSelection(UT_String());
    const auto visible = VisibleStrokes();
    EXPECT_TRUE(Joins(visible, {100, 0}, {100, 160}));
    EXPECT_TRUE(Joins(visible, {0, 160}, {0, 0}));
    EXPECT_FALSE(Touches(visible, {150, 80}));
    EXPECT_FALSE(Touches(visible, {-50, 80}));
}

TEST_F(DT_ContourEditingDeleteTest, NothingSelectedDeletesOrSmoothsNothingAndRecordsNothing)
{
    // A component is selected but none of its anchors is flagged, and deletion acts on flagged
    // anchors only.
    SelectFirstComponent(AddLayer({DeleteTwoCubics()}));
    const Bytes before = StoredDrawing();
    const std::size_t entries = UndoCount();
    Editor().DeleteSelection(UT_String());
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_EQ(StoredDrawing(), before);
    // Smoothing with no component selected commits nothing either: the empty bracket leaves no entry.
    Editor().SetEmptySelection();
    Editor().SmoothSelection();
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_EQ(StoredDrawing(), before);
}

TEST_F(DT_ContourEditingDeleteTest, SmoothingKeepsASharpCornerAndSmoothsEachSide)
{
    // A wavy "V": many small zigzags down to a sharp corner at (100, 0), then up again.
    GR_BezierPath2d vee;
    // Odd points are raised by 1.5, which makes the zigzag. The last index is even, so this side
    // ends exactly at (100, 0).
    for (int i = 0; i <= 20; ++i)
        vee.Append(GR_Point2d(i * 5.0, 100.0 - i * 5.0 + (i % 2 == 0 ? 0.0 : 1.5)), true);
    // Starts at 1 because the corner is already in the path; 21 points on the way down and 20 on
    // the way up make 41.
    for (int i = 1; i <= 20; ++i)
        vee.Append(GR_Point2d(100.0 + i * 5.0, i * 5.0 + (i % 2 == 0 ? 0.0 : 1.5)), true);
    GR_Layer* layer = AddLayer({vee});
    SelectFirstComponent(layer);
    const std::size_t entries = UndoCount();
    Editor().SmoothSelection();
    EXPECT_EQ(UndoCount(), entries + 1);

    const auto strokes = AllStrokes();
    ASSERT_FALSE(strokes.empty());
    // Far fewer anchors than the 41 points, and the corner is still one of them.
    EXPECT_TRUE(Touches(strokes, {100, 0}));
    // Where two strokes meet, the shared point is counted in both, so the sum can only overstate
    // the number of anchors and the limit stays a fair test.
    unsigned anchors = 0;
    for (GR_VectorStroke const* stroke : strokes)
        anchors += stroke->GetPath().GetNumBoundaries();
    EXPECT_LT(anchors, 20u);
    // The components of the new strokes are selected, no anchor flagged.
    EXPECT_FALSE(Editor().GetAnchors().empty());
    EXPECT_TRUE(Editor().GetSelectedAnchors().empty());
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ContourEditingDeleteTest, DeletingACornerSharedByTwoLayersDeletesItInBoth)
{
    const GR_BezierPath2d square = MakeRectanglePath(0, 0, 100, 100);
    GR_Layer* ink = AddLayer({square}, MakeHairLine(1));
    GR_Layer* paint = AddLayer({square}, MakeThickLine(2, 3.0f));
    // A press on the corner selects the components of both layers and flags their common anchor.
    SelectAnchor({100, 100});
    EXPECT_EQ(Editor().GetSelectedComponents().size(), 2u);
    const std::size_t entries = UndoCount();
    Editor().DeleteSelection(UT_String());
    // Both layers change, yet the user gets a single entry to undo.
    EXPECT_EQ(UndoCount(), entries + 1);
    for (GR_Layer* layer : {ink, paint}) {
        // The strokes are copied into a vector because that is what the helpers take.
        std::vector<GR_VectorStroke const*> strokes(layer->GetStrokes().begin(), layer->GetStrokes().end());
        EXPECT_FALSE(Touches(strokes, {100, 100}));
        EXPECT_TRUE(Joins(strokes, {100, 0}, {0, 100}));
    }
    // The bridge in the paint layer has the style of that layer's stroke and not the hairline of
    // the ink.
    EXPECT_EQ((*paint->GetStrokes().begin())->GetLineStyle(), MakeThickLine(2, 3.0f));
    EXPECT_TRUE(CurrentDrawingIsSound());
}
