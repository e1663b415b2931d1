/*
 * Drives the contour editor through simulated mouse and key events and checks the strokes that
 * come out, the selection, the cursor and the undo history. Each case makes the tool current, puts
 * polylines or cubic paths into the current drawing, and then clicks or drags at model positions
 * that the fixture turns into pixels. Most cases select a component first, since its anchors can
 * be picked once it is selected, and an anchor's handles after the anchor is. Edits replace
 * strokes, so results are read from the drawing again after each gesture instead of through
 * pointers kept from before it.
 */
#include "app/drawtools/DT_ContourEditingTool.h"

#include "app/drawtools/DT_Picking.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/toolbase/DT_ToolManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "render/editor/CCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// The test view maps device x 0..200 to model -1..1 and device y 0..100 to model 1..-1, so one pixel is 0.01 model
// units across and 0.02 down. The positions below are multiples of 1/64, on the drawing's grid.
class DT_ContourEditingToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        // Most cases drag in free space; snapping has a case of its own.
        Manager().GrabToolSettings().SetSnapToContour(false);
    }

    // Several cases drop the returned reference and call this just to make the contour editor
    // current, so it has to come before the first mouse event.
    DT_ContourEditingTool& Tool() { return Use<DT_ContourEditingTool>(ToolEnum::ContourEditor); }

    // A new layer of the current drawing holding one hair-line stroke per path.
    GR_Layer* AddPaths(std::vector<GR_BezierPath2d> const& paths)
    {
        // The strokes go straight into the drawing, outside any gesture. The cases rely on this
        // adding no undo entry: UndoCount() is still 0 until the first real edit. The access is
        // detached from the drawing again before returning.
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(CurrentVectorDrawing());
        GR_Layer* layer = AddLayerOfPaths(access, paths);
        access.SetCurrentDrawing(nullptr);
        return layer;
    }

    // Rounds to whole pixels, half away from zero, so a position between pixels shifts by up to
    // half a pixel. With the mapping above, (-0.25, 0.25) is device (75, 37.5) and becomes (75,
    // 38), which is model y 0.24. Drag targets compared within a tight tolerance therefore use
    // steps of 0.01 across and 0.02 down.
    QPoint Device(GR_Point2d const& model)
    {
        GR_Point2d device;
        View().GetGrOps().ModelToDevice(model, device);
        return QPoint(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }
    QPoint Device(double x, double y) { return Device(GR_Point2d(x, y)); }

    // The pointers belong to the drawing and are good until the next edit, undo or redo, so
    // callers fetch them anew after each one. No current drawing gives an empty list.
    std::vector<GR_VectorStroke const*> Strokes() const
    {
        std::vector<GR_VectorStroke const*> strokes;
        if (GR_VectorDrawingObj const* drawing = CurrentVectorDrawing())
            for (GR_Layer* layer : LayersOf(*drawing))
                for (GR_VectorStroke const* stroke : layer->GetStrokes())
                    strokes.push_back(stroke);
        return strokes;
    }
    // The path of the drawing's only stroke; empty when it has none or several.
    GR_BezierPath2d OnlyPath() const
    {
        // Returned by value, so a copy taken before a gesture can still be compared after the
        // stroke itself has been replaced. The empty path for any other stroke count makes the
        // size checks in the cases fail before a point is indexed.
        std::vector<GR_VectorStroke const*> const strokes = Strokes();
        return strokes.size() == 1 ? strokes.front()->GetPath() : GR_BezierPath2d();
    }

    // Returns whether there was something to redo, so a case can assert on it before looking at
    // the path.
    bool Redo() { return Project().GetUndoRedoManager()->Redo(); }

    // A click on a curve away from its anchors selects its component. Curves this small stand for their chords in
    // the drawing's searches, so the point lies on the chord.
    void SelectComponentAt(GR_Point2d const& onChord) { MouseDrag({Device(onChord)}); }

    // A drag with Command held, through the view as the user makes it.
    void CommandDrag(std::vector<QPoint> const& points)
    {
        // The modifier is given in two places: the mouse events carry it, and keys.held is the
        // keyboard state that code without an event at hand reads, such as GetCursor(). It is
        // cleared afterwards, or later plain gestures would still count as Command gestures. Qt
        // reports the Mac's Command key as ControlModifier.
        keys.held = Qt::ControlModifier;
        MouseDrag(points, Qt::ControlModifier);
        keys.held = Qt::NoModifier;
    }
};

GR_Point2d P(double x, double y)
{
    return GR_Point2d(x, y);
}

// Collects the points where curves start and end, leaving out the handles between them. A path of
// n curves gives n + 1 points, so a closed path lists its start twice: the square below has 4
// curves and 5 boundary points.
std::vector<GR_Point2d> BoundaryPoints(GR_BezierPath2d const& path)
{
    std::vector<GR_Point2d> points;
    for (unsigned i = 0; i < path.GetNumBoundaries(); ++i)
        points.push_back(path.GetBoundaryPoint(i));
    return points;
}

::testing::AssertionResult SamePoints(std::vector<GR_Point2d> const& actual, std::vector<GR_Point2d> const& expected)
{
    // Compares in order, so callers sort first where the order of the points is not fixed. The
    // tolerance of 2e-3 leaves room for rounding to the drawing's grid but is a fifth of a pixel's
    // width, so a point that lands one pixel off still fails.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points instead of " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!SamePoint(actual[i], expected[i], 2e-3))
            return ::testing::AssertionFailure() << "point " << i << " is (" << actual[i].x << ", " << actual[i].y
                                                 << "), not (" << expected[i].x << ", " << expected[i].y << ")";
    return ::testing::AssertionSuccess();
}

// Takes end, handle, handle, end and so on: 3n + 1 points for n cubic curves, and at least one
// point. The flag marks every third point as lying on the curve, so of 7 points those at 0, 3 and
// 6 are anchors and 2 and 4 are the handles around the middle one.
GR_BezierPath2d CubicPath(std::vector<GR_Point2d> const& points)
{
    GR_BezierPath2d path;
    path.Append(points.front(), true);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.Append(points[i], i % 3 == 0);
    return path;
}

// The result lies between -180 and 180, so a direction of 285 degrees comes out as -75.
double Degrees(GR_Vector2d const& v)
{
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

// The control point next to the end of the path that lies at the point.
GR_Point2d HandleAt(GR_BezierPath2d const& path, GR_Point2d const& end)
{
    // Looks at the start first and otherwise takes the last end for granted without comparing it.
    // Callers need not know which way the stroke runs, but must pass one of its two ends.
    if (SamePoint(path.GetPoint(0), end))
        return path.GetPoint(1);
    return path.GetPoint(path.GetNumPoints() - 2);
}

} // namespace

// Checks the set of selected points and the flag on each anchor side by side, since both describe
// the same selection and have to change together. Selecting the component lists its three anchors
// with none of them selected; the clicks after that decide which are.
TEST_F(DT_ContourEditingToolTest, AClickSelectsOneAnchorAndShiftClicksToggleOthers)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    SelectComponentAt(P(-0.25, 0.5));
    ASSERT_TRUE(tool.SelectionExist());
    EXPECT_EQ(tool.GetAnchors().size(), 3u);
    EXPECT_TRUE(tool.GetSelectedAnchors().empty());

    MouseDrag({Device(0, 0.5)});
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(0, 0.5)}));
    EXPECT_TRUE(tool.GetAnchors().at(P(0, 0.5)).IsSelected());
    EXPECT_FALSE(tool.GetAnchors().at(P(-0.5, 0.5)).IsSelected());

    MouseDrag({Device(-0.5, 0.5)}, Qt::ShiftModifier);
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(-0.5, 0.5), P(0, 0.5)}));
    // The second Shift-click on the same anchor takes it out again and leaves the other one
    // selected.
    MouseDrag({Device(0, 0.5)}, Qt::ShiftModifier);
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(-0.5, 0.5)}));
    EXPECT_FALSE(tool.GetAnchors().at(P(0, 0.5)).IsSelected());
    // A plain click replaces the selection.
    MouseDrag({Device(0.5, 0.5)});
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(0.5, 0.5)}));
    // Clicks edit nothing.
    EXPECT_EQ(UndoCount(), 0u);
    // A click on empty space empties the selection.
    MouseDrag({Device(0, -0.5)});
    EXPECT_FALSE(tool.SelectionExist());
}

// Selects two of three anchors, then drags one of them without Shift. The press on an anchor that
// is already selected must keep the other in the selection, or just one of them would move.
TEST_F(DT_ContourEditingToolTest, DraggingOneOfSeveralSelectedAnchorsMovesThemAllAsOneUndoEntry)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    GR_BezierPath2d const before = OnlyPath();
    SelectComponentAt(P(-0.25, 0.5));
    MouseDrag({Device(-0.5, 0.5)});
    MouseDrag({Device(0, 0.5)}, Qt::ShiftModifier);
    // 20 pixels down: 0.4 model units.
    MouseDrag({Device(0, 0.5), Device(0, 0.3), Device(0, 0.1)});

    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.1), P(0, 0.1), P(0.5, 0.5)}));
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // The moved anchors are found again on the new stroke.
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({DT_ContourEditingTool::Quantize(P(-0.5, 0.1)),
                                                                          DT_ContourEditingTool::Quantize(P(0, 0.1))}));

    ASSERT_TRUE(Undo());
    // Undo has to restore the very same path, so this is an exact comparison, while the redone
    // path is compared with the tolerance.
    EXPECT_EQ(OnlyPath(), before);
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.1), P(0, 0.1), P(0.5, 0.5)}));
}

// The first segment runs from (-0.5, 0) to (0, 0.5), at 45 degrees. Once its end is at (0, 0.7)
// the chord has a slope of 0.7 / 0.5, about 54.5 degrees, so a segment that merely stayed straight
// would fail the last check: the curve has to bend to keep the old tangent.
TEST_F(DT_ContourEditingToolTest, DraggingAnAnchorBetweenStraightSegmentsKeepsTheirDirectionsAtIt)
{
    Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0), P(0, 0.5), P(0.5, 0)})});
    SelectComponentAt(P(-0.25, 0.25));
    MouseDrag({Device(0, 0.5), Device(0, 0.7)});
    GR_BezierPath2d const path = OnlyPath();
    ASSERT_EQ(path.GetNumBezier(), 2u);
    GR_Bezier2d first(3, GR_Constants::Closed, GR_Constants::Closed);
    path.GetBezier(0, first);
    // Guards the reads of points 2 and 3 below, which exist just on a cubic.
    ASSERT_EQ(first.GetDegree(), 3u);
    EXPECT_TRUE(SamePoint(first.GetPoint(3), P(0, 0.7)));
    // The tangent at the moved anchor is the old direction of the segment.
    EXPECT_NEAR(Degrees(first.GetPoint(3) - first.GetPoint(2)), 45.0, 0.2);
}

// The click makes the corner by moving the two handles next to the anchor onto it: points 2 and 4
// take the position of point 3. The number of points stays at 7, so both curves remain cubic.
TEST_F(DT_ContourEditingToolTest, CommandClickOnAnAnchorMakesASharpCorner)
{
    DT_ContourEditingTool& tool = Tool();
    // A smooth point at (0, 0.5): its handles lie on either side, on one line.
    AddPaths({CubicPath({P(-0.5, 0), P(-0.5, 0.5), P(-0.25, 0.5), P(0, 0.5), P(0.25, 0.5), P(0.5, 0.5), P(0.5, 0)})});
    // The middle of the first curve's chord, which runs from (-0.5, 0) to (0, 0.5).
    SelectComponentAt(P(-0.25, 0.25));
    ASSERT_TRUE(tool.SelectionExist());
    // A single point means press and release in one place, so this is a Command-click and not a
    // drag.
    CommandDrag({Device(0, 0.5)});

    GR_BezierPath2d const path = OnlyPath();
    ASSERT_EQ(path.GetNumPoints(), 7u);
    EXPECT_TRUE(SamePoint(path.GetPoint(2), P(0, 0.5)));
    EXPECT_TRUE(SamePoint(path.GetPoint(4), P(0, 0.5)));
    // The far handles stay.
    EXPECT_TRUE(SamePoint(path.GetPoint(1), P(-0.5, 0.5)));
    EXPECT_TRUE(SamePoint(path.GetPoint(5), P(0.5, 0.5)));
    EXPECT_EQ(UndoCount(), 1u);
}

// One handle follows the pointer and the other mirrors it through the anchor. The pointer ends at
// (0.3, 0.5), an offset of (0.3, 0) from the anchor at (0, 0.5), so the other handle comes to
// (-0.3, 0.5).
TEST_F(DT_ContourEditingToolTest, CommandDragPullsSymmetricHandlesOutOfACorner)
{
    Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0), P(0, 0.5), P(0.5, 0)})});
    SelectComponentAt(P(-0.25, 0.25));
    CommandDrag({Device(0, 0.5), Device(0.15, 0.5), Device(0.3, 0.5)});

    GR_BezierPath2d const path = OnlyPath();
    ASSERT_EQ(path.GetNumPoints(), 7u);
    std::vector<GR_Point2d> handles{path.GetPoint(2), path.GetPoint(4)};
    // Sorted because the case leaves open which of the two curves gets the handle under the
    // pointer.
    std::sort(handles.begin(), handles.end(), GR_Point2d::PointLessXY());
    EXPECT_TRUE(SamePoints(handles, {P(-0.3, 0.5), P(0.3, 0.5)}));
    EXPECT_TRUE(SamePoint(path.GetPoint(3), P(0, 0.5)));
}

// Three separate strokes share the point (0, 0). A click on one of them is enough for the drag at
// the junction to pull a handle out of all three, 360 / 3 = 120 degrees apart.
TEST_F(DT_ContourEditingToolTest, CommandDragAtAJunctionOfThreeSpreadsTheHandlesAt120Degrees)
{
    Tool();
    AddPaths({MakePolylinePath({P(0, 0), P(0.5, 0)}), MakePolylinePath({P(0, 0), P(0, 0.5)}),
              MakePolylinePath({P(0, 0), P(-0.5, 0)})});
    SelectComponentAt(P(0.25, 0));
    // Pulled out towards 45 degrees: the handles of the curves, in the order of their directions, at 45, 165 and 285
    // degrees, none on its curve's chord.
    CommandDrag({Device(0, 0), Device(0.15, 0.15), Device(0.3, 0.3)});

    std::vector<GR_VectorStroke const*> const strokes = Strokes();
    ASSERT_EQ(strokes.size(), 3u);
    std::vector<double> angles;
    for (GR_VectorStroke const* stroke : strokes) {
        GR_Vector2d const handle = HandleAt(stroke->GetPath(), P(0, 0)) - P(0, 0);
        // Each handle is as long as the pointer's distance from the junction: for an offset of
        // (0.3, 0.3) that is 0.3 times the root of 2, about 0.424.
        EXPECT_NEAR(std::hypot(handle.x, handle.y), 0.3 * std::sqrt(2.0), 2e-3);
        angles.push_back(Degrees(handle));
    }
    // Sorting makes the check independent of the order of the strokes. The handle at 285 degrees
    // comes first, as -75.
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0], -75.0, 0.5);
    EXPECT_NEAR(angles[1], 45.0, 0.5);
    EXPECT_NEAR(angles[2], 165.0, 0.5);
}

// The first click just selects the curve and leaves the history empty. The press that follows, at
// the same spot on the now selected curve, inserts the anchor, and the rest of the drag carries it
// down by 0.4.
TEST_F(DT_ContourEditingToolTest, APressMidCurveInsertsAnAnchorAndDragsIt)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0.5, 0.5)})});
    SelectComponentAt(P(0, 0.5));
    EXPECT_EQ(UndoCount(), 0u);
    GR_BezierPath2d const before = OnlyPath();
    MouseDrag({Device(0, 0.5), Device(0, 0.3), Device(0, 0.1)});
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.5), P(0, 0.1), P(0.5, 0.5)}));
    EXPECT_EQ(tool.GetAnchors().size(), 3u);
    // The insertion and the move are one drag, and one entry: its undo takes the new anchor away too.
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(OnlyPath(), before);
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.5), P(0, 0.1), P(0.5, 0.5)}));
}

// The anchor moves by the pointer's offset and does not jump to the pointer. The drag runs from
// (-0.4, 0.5) to (-0.4, 0.1), so the anchor at (-0.5, 0.5) ends at (-0.5, 0.1), and no new anchor
// appears.
TEST_F(DT_ContourEditingToolTest, APressNearACurveEndDragsTheNearestAnchor)
{
    Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0.5, 0.5)})});
    SelectComponentAt(P(0, 0.5));
    // At a tenth of the curve: the anchor at its start moves by the drag.
    MouseDrag({Device(-0.4, 0.5), Device(-0.4, 0.3), Device(-0.4, 0.1)});
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.1), P(0.5, 0.5)}));
    EXPECT_EQ(UndoCount(), 1u);
}

// A quarter turn about the origin takes (x, y) to (-y, x), so (a, a) goes to (-a, a) and (b, a) to
// (-a, b). Since handles turn along with their anchors, all four sides must still be straight
// afterwards.
TEST_F(DT_ContourEditingToolTest, ASelectedSquareRotatedByAQuarterTurnAboutThePivotStaysStraight)
{
    DT_ContourEditingTool& tool = Tool();
    double const a = 0.125;
    double const b = 0.375;
    AddPaths({MakePolylinePath({P(a, a), P(b, a), P(b, b), P(a, b), P(a, a)})});
    // A rubber band around the square selects it with all its anchors.
    MouseDrag({Device(-0.1, 0.8), Device(0.2, 0.2), Device(0.5, -0.4)});
    // Five points went in, but the closing point coincides with the first, and anchors are kept by
    // position, so there are four.
    ASSERT_EQ(tool.GetSelectedAnchors().size(), 4u);
    // Shift-click on empty space puts the pivot there and keeps the selection.
    keys.held = Qt::ShiftModifier;
    MouseDrag({Device(0, 0)}, Qt::ShiftModifier);
    keys.held = Qt::NoModifier;
    EXPECT_TRUE(SamePoint(tool.GetPivot(), P(0, 0)));
    ASSERT_EQ(tool.GetSelectedAnchors().size(), 4u);

    // Shift pressed at the first movement: the rotation starts from there, a quarter turn about the pivot.
    MousePress(Device(b, b));
    keys.held = Qt::ShiftModifier;
    MouseMoveTo(Device(0.5, 0), Qt::ShiftModifier);
    MouseMoveTo(Device(0, 0.5), Qt::ShiftModifier);
    MouseRelease(Device(0, 0.5), Qt::ShiftModifier);
    keys.held = Qt::NoModifier;

    GR_BezierPath2d const path = OnlyPath();
    ASSERT_EQ(path.GetNumBezier(), 4u);
    for (unsigned i = 0; i < path.GetNumBezier(); ++i) {
        GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
        path.GetBezier(i, curve);
        EXPECT_TRUE(curve.IsSegment()) << i;
    }
    std::vector<GR_Point2d> corners = BoundaryPoints(path);
    // The last boundary point of the closed path repeats the first and would count one corner
    // twice.
    corners.pop_back();
    std::sort(corners.begin(), corners.end(), GR_Point2d::PointLessXY());
    EXPECT_TRUE(SamePoints(corners, {P(-b, a), P(-b, b), P(-a, a), P(-a, b)}));
}

TEST_F(DT_ContourEditingToolTest, DraggingAHandleTurnsItsSmoothPartnerOnlyWithin4Degrees)
{
    // The partner's angle is measured from the straight continuation of the dragged handle: 0
    // means the two handles lie on one line through the anchor.
    struct Case
    {
        double partnerDegrees;
        Qt::KeyboardModifiers held;
        bool turns;
    };
    std::vector<Case> const cases{
        {0.0, Qt::NoModifier, true},
        {3.5, Qt::NoModifier, true},
        {5.0, Qt::NoModifier, false},
        // Command held during the drag breaks the handles.
        {0.0, Qt::ControlModifier, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.partnerDegrees);
        DT_ContourEditingTool& tool = Tool();
        double const angle = c.partnerDegrees * std::numbers::pi / 180.0;
        // Put on the drawing's grid up front, so that a partner that must not move can be compared
        // with this very point.
        GR_Point2d const partner = DT_ContourEditingTool::Quantize(P(0.25 * std::cos(angle), 0.25 * std::sin(angle)));
        AddPaths({CubicPath({P(-0.75, 0), P(-0.75, 0.25), P(-0.25, 0), P(0, 0), partner, P(0.75, 0.25), P(0.75, 0)})});
        SelectComponentAt(P(-0.375, 0));
        // The anchor is selected first because the next drag starts on its handle at (-0.25, 0),
        // not on the curve.
        MouseDrag({Device(0, 0)});
        ASSERT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(0, 0)}));

        keys.held = c.held;
        MouseDrag({Device(-0.25, 0), Device(-0.25, -0.1), Device(-0.25, -0.2)});
        keys.held = Qt::NoModifier;

        GR_BezierPath2d const path = OnlyPath();
        ASSERT_EQ(path.GetNumPoints(), 7u);
        // The dragged handle followed the pointer to its last position.
        EXPECT_TRUE(SamePoint(path.GetPoint(2), P(-0.25, -0.2), 2e-3));
        // A partner that turns keeps its length of 0.25 and points exactly away from the dragged
        // handle. With that one at (-0.25, -0.2) the partner comes to about (0.195, 0.156). The
        // same point is expected for 0 and 3.5 degrees, so a small deviation is straightened out
        // and not carried along.
        GR_Point2d const expected =
            c.turns ? P(0.25 * std::cos(std::atan2(0.2, 0.25)), 0.25 * std::sin(std::atan2(0.2, 0.25))) : partner;
        EXPECT_TRUE(SamePoint(path.GetPoint(4), expected, 2e-3)) << path.GetPoint(4).x << ", " << path.GetPoint(4).y;
        // The tool lets go of its anchors before the drawing is cleared, since they refer to the
        // strokes that Clear() removes. Each round then starts with an empty drawing, which
        // OnlyPath() needs.
        tool.ResetTool();
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(CurrentVectorDrawing());
        access.Clear();
        access.SetCurrentDrawing(nullptr);
    }
}

TEST_F(DT_ContourEditingToolTest, SelectEditUndoRedoChangeCellAndEditAgain)
{
    // The anchors hold handles into the drawing: every step must leave none pointing at strokes that are gone.
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    GR_BezierPath2d const before = OnlyPath();
    SelectComponentAt(P(-0.25, 0.5));
    MouseDrag({Device(0, 0.5)});
    MouseDrag({Device(0, 0.5), Device(0, 0.3), Device(0, 0.1)});
    ASSERT_EQ(UndoCount(), 1u);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(OnlyPath(), before);
    // Picking, drawing and a click on the restored geometry.
    MouseDrag({Device(0, 0.5)});
    // Drawing goes through the tool's anchors as well, so a handle left over from before the undo
    // would be used here.
    View().GetCanvas()->Draw(View().GetGrOps());
    ASSERT_TRUE(Redo());
    MouseDrag({Device(0, 0.1)});
    View().GetCanvas()->Draw(View().GetGrOps());

    // Moving to another cell changes the current drawing, so OnlyPath() and the mouse events below
    // refer to the new one.
    GoTo(Ink(), 2);
    AddPaths({MakePolylinePath({P(-0.5, -0.5), P(0.5, -0.5)})});
    // A new drawing: nothing of the old one is still selected.
    EXPECT_FALSE(tool.SelectionExist());
    SelectComponentAt(P(0.25, -0.5));
    MouseDrag({Device(-0.4, -0.5), Device(-0.4, -0.3), Device(-0.4, -0.1)});
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, -0.1), P(0.5, -0.5)}));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // One edit in each cell. The undo and redo in the first leave its entry in place, and the
    // history spans both cells.
    EXPECT_EQ(UndoCount(), 2u);
}

// The component must move by the drag exactly once: 0.4 down takes y from 0.5 to 0.1, whereas
// applying the offset twice would give -0.3. With Command held, a press in mid-curve moves the
// whole component instead of inserting an anchor.
TEST_F(DT_ContourEditingToolTest, CommandDragOnAComponentTranslatesItOnceAndACommandClickDoesNothing)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0.5, 0.5)})});
    SelectComponentAt(P(0, 0.5));
    CommandDrag({Device(0.25, 0.5)});
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_FALSE(tool.IsMovingComponents());

    CommandDrag({Device(0.25, 0.5), Device(0.25, 0.3), Device(0.25, 0.1)});
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.5, 0.1), P(0.5, 0.1)}));
    EXPECT_EQ(UndoCount(), 1u);
    // The component is selected again at its new place.
    EXPECT_EQ(tool.GetAnchors().size(), 2u);
    // Anchors are looked up by exact position, so the point has to be quantized the way the tool
    // does it; 0.1 as written need not be on the grid.
    EXPECT_EQ(tool.GetAnchors().count(DT_ContourEditingTool::Quantize(P(0.5, 0.1))), 1u);
}

// Escape comes between the press and the release. The release still arrives afterwards and must
// find no gesture to finish, or it would commit the move that was just given up.
TEST_F(DT_ContourEditingToolTest, EscapeDuringAGestureEmptiesTheSelectionAndTheReleaseCommitsNothing)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    GR_BezierPath2d const before = OnlyPath();
    SelectComponentAt(P(-0.25, 0.5));
    MousePress(Device(0, 0.5));
    MouseMoveTo(Device(0, 0.3));
    // Sent through the manager, whose true result shows that the key was consumed.
    EXPECT_TRUE(Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_Escape), false, UT_String()));
    EXPECT_FALSE(tool.SelectionExist());
    MouseRelease(Device(0, 0.3));
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(OnlyPath(), before);

    // The same for a rubber band.
    MousePress(Device(-0.9, -0.9));
    MouseMoveTo(Device(0.9, 0.9));
    // The edit state is 2 while a rubber band is being pulled and 0 when no gesture is running.
    EXPECT_EQ(tool.GetEditState(), 2);
    PressKey(Qt::Key_Escape);
    // The band covers the whole path, so a release that still completed it would select the
    // component.
    MouseRelease(Device(0.9, 0.9));
    EXPECT_FALSE(tool.SelectionExist());
    EXPECT_EQ(tool.GetEditState(), 0);
    // Other keys are not the tool's.
    EXPECT_FALSE(tool.OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false));
}

TEST_F(DT_ContourEditingToolTest, AClickOnEmptySpaceKeepsTheSelectionWithShift)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0.5, 0.5)})});
    SelectComponentAt(P(0, 0.5));
    keys.held = Qt::ShiftModifier;
    MouseDrag({Device(0, -0.5)}, Qt::ShiftModifier);
    keys.held = Qt::NoModifier;
    EXPECT_TRUE(tool.SelectionExist());
    MouseDrag({Device(0, -0.5)});
    EXPECT_FALSE(tool.SelectionExist());
}

TEST_F(DT_ContourEditingToolTest, SnappingPutsTheDraggedAnchorOnTheNearbyCurveOnTheGrid)
{
    // Overrides the setting that SetUp() turns off for the other cases.
    Manager().GrabToolSettings().SetSnapToContour(true);
    Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5)}), MakePolylinePath({P(0.5, -0.5), P(0.5, 0.75)})});
    SelectComponentAt(P(-0.25, 0.5));
    // The release is 3 pixels left of the vertical line: the anchor lands on the line.
    MouseDrag({Device(0, 0.5), Device(0.3, 0.3), Device(0.47, 0.3)});
    // The vertical line is at x = 0.5, device 150, and the release at 147. The comparison below is
    // exact, so the anchor has to be on the line and on the grid, not just close to them.
    GR_Point2d const landed(0.5, DT_ContourEditingTool::Quantize(0.3));
    bool found = false;
    // Checks both ends of each stroke, as neither the order nor the direction of the strokes is
    // assumed. The vertical line's own ends, at y -0.5 and 0.75, cannot match.
    for (GR_VectorStroke const* stroke : Strokes()) {
        GR_BezierPath2d const& path = stroke->GetPath();
        found = found || path.GetPoint(0) == landed || path.GetPoint(path.GetNumPoints() - 1) == landed;
    }
    EXPECT_TRUE(found);
}

TEST_F(DT_ContourEditingToolTest, TheCursorTellsWhatAPressWouldDo)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({CubicPath({P(-0.75, 0), P(-0.75, 0.25), P(-0.25, 0), P(0, 0), P(0.25, 0), P(0.75, 0.25), P(0.75, 0)})});
    // Asks for the cursor without sending an event. GetCursor() receives just a position, so the
    // modifier reaches it through keys.held, which is reset before returning.
    auto cursorAt = [&](GR_Point2d const& at, Qt::KeyboardModifiers held) {
        keys.held = held;
        QPoint const device = Device(at);
        RM_CursorManager::Cursor const cursor = tool.GetCursor(UT_Point(device.x(), device.y()));
        keys.held = Qt::NoModifier;
        return cursor;
    };
    EXPECT_EQ(cursorAt(P(0, 0.75), Qt::NoModifier), RM_CursorManager::Contour);
    EXPECT_EQ(cursorAt(P(0, 0.75), Qt::ControlModifier), RM_CursorManager::SelectLasso);
    EXPECT_EQ(cursorAt(P(-0.375, 0), Qt::NoModifier), RM_CursorManager::PolyDrag);
    EXPECT_EQ(cursorAt(P(-0.375, 0), Qt::AltModifier), RM_CursorManager::ContourPlus);
    EXPECT_EQ(cursorAt(P(-0.375, 0), Qt::ControlModifier), RM_CursorManager::ContourOn);
    SelectComponentAt(P(-0.375, 0));
    MouseDrag({Device(0, 0)});
    // With the anchor selected, the cursor tells anchor and handle apart. The Command variants
    // correspond to the gestures tested above: reset on an anchor makes or pulls a corner, and
    // break on a handle frees it from its partner.
    EXPECT_EQ(cursorAt(P(0, 0), Qt::NoModifier), RM_CursorManager::HandleClose);
    EXPECT_EQ(cursorAt(P(0, 0), Qt::ControlModifier), RM_CursorManager::ContourReset);
    EXPECT_EQ(cursorAt(P(-0.25, 0), Qt::NoModifier), RM_CursorManager::HandleOpen);
    EXPECT_EQ(cursorAt(P(-0.25, 0), Qt::ControlModifier), RM_CursorManager::ContourBreak);

    MousePress(Device(0, 0));
    MouseMoveTo(Device(0, 0.2));
    EXPECT_EQ(cursorAt(P(0, 0.2), Qt::NoModifier), RM_CursorManager::ContourAction);
    MouseRelease(Device(0, 0.2));
    // This press is on empty space, so the drag is a rubber band and keeps the plain cursor,
    // unlike the anchor drag before it.
    MousePress(Device(0, -0.75));
    MouseMoveTo(Device(0.3, -0.9));
    EXPECT_EQ(cursorAt(P(0.3, -0.9), Qt::NoModifier), RM_CursorManager::Contour);
    MouseRelease(Device(0.3, -0.9));
}

// Features are bit flags, and a combination is supported when all its bits are: Delete with Smooth
// and Selection passes, while Delete with Clipboard fails because of the one bit.
TEST_F(DT_ContourEditingToolTest, ServesDeleteSmoothAndSelectionButNotTheClipboardOrTransforms)
{
    DT_ContourEditingTool& tool = Tool();
    using F = CDrawTool::Feature;
    EXPECT_TRUE(tool.IsSupportingFeature(F::DeleteFeature));
    EXPECT_TRUE(tool.IsSupportingFeature(F::SmoothFeature));
    EXPECT_TRUE(tool.IsSupportingFeature(F::SelectionFeature));
    EXPECT_TRUE(tool.IsSupportingFeature(F::DeleteFeature | F::SmoothFeature | F::SelectionFeature));
    EXPECT_FALSE(tool.IsSupportingFeature(F::ClipboardFeature));
    EXPECT_FALSE(tool.IsSupportingFeature(F::TransformFeature));
    EXPECT_FALSE(tool.IsSupportingFeature(F::ViewNavigationFeature));
    EXPECT_FALSE(tool.IsSupportingFeature(F::DeleteFeature | F::ClipboardFeature));
    EXPECT_EQ(Manager().GetCurrentSelectionTool(), &tool);
}

TEST_F(DT_ContourEditingToolTest, ThePickingPassOffersEveryComponentAndTheSelectedAnchors)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths(
        {MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)}), MakePolylinePath({P(-0.5, -0.5), P(0.5, -0.5)})});
    GR_CanvasRendererAdaptor adaptor;
    // Makes the picking pass use the adaptor and puts the previous hook back at the end of the
    // scope. The adaptor is declared first so that it outlives the override.
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride const renderer(CGraphicOps::DefaultRendererHook(), &adaptor);
    // The same size as the test view, so positions from Device() address the same pixels in the
    // picking canvas.
    VS_PickingCanvas canvas(200, 100, false);
    std::optional<std::string> lastPicked;
    GR_Point2d lastAnchor;
    // Runs one complete pass: the controls are drawn between Begin() and End(), the pick follows,
    // and Terminate() comes last. The kind and the point are copied out before Terminate(), so the
    // picked object is not used after it.
    auto pickAt = [&](GR_Point2d const& at) {
        DT_Picking picking;
        if (!picking.Begin(&canvas, &View().GetGrOps()))
            return;
        tool.DrawToolControls(picking.GetGrOps());
        picking.End();
        QPoint const device = Device(at);
        GR_ManipulableObj* picked = picking.PickAt(UT_Point(device.x(), device.y()));
        lastPicked.reset();
        // The type of the attached data tells what was hit. A null pick fails both casts and
        // leaves the result empty.
        if (dynamic_cast<GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>*>(picked)) {
            lastPicked = "component";
        } else if (auto const* anchor =
                       dynamic_cast<GR_AnchorData<DT_ContourEditingTool::AnchorPointsCanvasObj>*>(picked)) {
            lastPicked = "anchor";
            lastAnchor = anchor->GetData().GetPoint();
        }
        picking.Terminate();
    };
    // Nothing selected: both components can be picked.
    pickAt(P(0.25, -0.5));
    EXPECT_EQ(lastPicked, "component");
    pickAt(P(-0.25, 0.5));
    EXPECT_EQ(lastPicked, "component");

    SelectComponentAt(P(-0.25, 0.5));
    // Both the curve and its anchor lie under this pixel, and the anchor has to win once the
    // component is selected.
    pickAt(P(0, 0.5));
    ASSERT_EQ(lastPicked, "anchor");
    EXPECT_EQ(lastAnchor, P(0, 0.5));
    // Selecting one component does not take the other out of the pass.
    pickAt(P(0.25, -0.5));
    EXPECT_EQ(lastPicked, "component");
}

// Moves of (1, 1) and (2, 0) pixels from the press stay within the limit. Treated as a drag, the
// release would shift the anchor by 0.02 model units, which the exact comparison with the earlier
// path would show.
TEST_F(DT_ContourEditingToolTest, AReleaseWithinTwoPixelsOfThePressIsAClick)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    GR_BezierPath2d const before = OnlyPath();
    SelectComponentAt(P(-0.25, 0.5));
    QPoint const anchor = Device(0, 0.5);
    MousePress(anchor);
    MouseMoveTo(anchor + QPoint(1, 1));
    MouseRelease(anchor + QPoint(2, 0));
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(0, 0.5)}));
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(OnlyPath(), before);
}

// The same Option-click is made twice, and what differs is whether the curve is already selected.
// The second one edits without any movement: the insertion alone makes the undo entry.
TEST_F(DT_ContourEditingToolTest, AnOptionPressOnASelectedCurveInsertsAnAnchorThere)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0.5, 0.5)})});
    // Unselected, the curve is only selected.
    MouseDrag({Device(-0.2, 0.5)}, Qt::AltModifier);
    EXPECT_EQ(UndoCount(), 0u);
    ASSERT_EQ(tool.GetAnchors().size(), 2u);
    // Selected, it gets an anchor at the press, in one entry.
    MouseDrag({Device(-0.2, 0.5)}, Qt::AltModifier);
    EXPECT_EQ(UndoCount(), 1u);
    GR_BezierPath2d const path = OnlyPath();
    ASSERT_EQ(path.GetNumBezier(), 2u);
    EXPECT_TRUE(SamePoint(path.GetBoundaryPoint(1), P(-0.2, 0.5), 2e-3));
    EXPECT_EQ(tool.GetAnchors().size(), 3u);
}

TEST_F(DT_ContourEditingToolTest, ShiftPressedMidDragKeepsTheTranslationAndRotatesFromThere)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(0.25, 0), P(0.75, 0)})});
    SelectComponentAt(P(0.5, 0));
    // The pivot is at the origin until a Shift-click on empty space moves it.
    MousePress(Device(0.25, 0));
    MouseMoveTo(Device(0.25, 0.3));
    // Mode 0 is translation and mode 1 is rotation; the change comes with the first move that has
    // Shift.
    EXPECT_EQ(tool.GetTransformMode(), 0);
    // This move sets the direction the rotation starts from and adds nothing to the translation.
    // The anchor goes from (0.25, 0) to (0.25, 0.3), and the turn from 0 to 90 degrees takes that
    // to (-0.3, 0.25).
    MouseMoveTo(Device(0.5, 0), Qt::ShiftModifier);
    EXPECT_EQ(tool.GetTransformMode(), 1);
    MouseMoveTo(Device(0, 0.5), Qt::ShiftModifier);
    // Moved up by 0.3, then a quarter turn about the origin.
    EXPECT_TRUE(SamePoint(tool.GetCurrentTransform().Transform(P(0.25, 0)), P(-0.3, 0.25)));
    MouseRelease(Device(0, 0.5), Qt::ShiftModifier);
    // Just the pressed anchor was transformed; the other end of the line stays at (0.75, 0).
    EXPECT_TRUE(SamePoints(BoundaryPoints(OnlyPath()), {P(-0.3, 0.25), P(0.75, 0)}));
}

TEST_F(DT_ContourEditingToolTest, ACommandLassoSelectsTheAnchorsInsideIt)
{
    DT_ContourEditingTool& tool = Tool();
    AddPaths({MakePolylinePath({P(-0.5, 0.5), P(0, 0.5), P(0.5, 0.5)})});
    // The four points outline a square from -0.2 to 0.2 across and 0.2 to 0.8 up, with the side
    // from the last point back to the first left to the tool. Of the three anchors just (0, 0.5)
    // is inside; the whole component is selected all the same, so all three are listed.
    CommandDrag({Device(-0.2, 0.8), Device(0.2, 0.8), Device(0.2, 0.2), Device(-0.2, 0.2)});
    EXPECT_EQ(tool.GetAnchors().size(), 3u);
    EXPECT_EQ(tool.GetSelectedAnchors(), DT_ContourEditingTool::PointSet({P(0, 0.5)}));
    EXPECT_EQ(tool.GetEditState(), 0);
    EXPECT_EQ(UndoCount(), 0u);
}
