/*
 * Tests the polyline tool, in which a press places an anchor, a drag pulls its handles, and a
 * further anchor writes a segment to the drawing. The tests compare three things that must change
 * together: the chain held by the tool, the strokes in the drawing, and the undo stack. Editing
 * the chain takes back what was written and writes it again, for which the tool keeps a command;
 * undo and redo bring back the tool's chain along with the strokes. Later tests store and restore
 * the chain through a persistent store, and check that finishing a polyline folds its segments
 * into one undo step.
 */
#include "app/drawtools/DT_PolylineTool.h"

#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/OB_PenStyleUpdateData.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace DrawingTestSupport;

class DT_PolylineToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        m_host.drawingViewInFocus = true;
        // The override starts here instead of at construction, so that TearDown can end it before
        // the base fixture is taken down. It points to m_host, which is declared before it and so
        // outlives it.
        m_hostOverride.emplace(DT_ToolHost::Hook(), &m_host);
    }

    void TearDown() override
    {
        m_hostOverride.reset();
        ShapeToolFixture::TearDown();
    }

    DT_PolylineTool& Polyline(bool snap = true)
    {
        DT_PolylineTool& tool = Use<DT_PolylineTool>(ToolEnum::Polyline);
        // Set after Use, so that the host names the manager in place from then on.
        m_host.manager = &Manager();
        Manager().GrabToolSettings().SetSnapToContour(snap);
        return tool;
    }

    // A drag of one point: the anchor is placed and no handle is pulled.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { MouseDrag({at}, modifiers); }

    GR_DrawingAccess& Access()
    {
        // Casting to a reference throws when the context is of another type, so a wrong setup
        // fails here and not later through a null pointer.
        auto& context = dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
        return context.GetCurrentDrawingAccess();
    }

    // A hair line through the device points, in a layer of its own, made outside any undo bracket.
    void DrawStroke(std::vector<QPoint> const& points)
    {
        GR_BezierPath2d path;
        for (QPoint const& p : points)
            path.Append(Model(p.x(), p.y()), true);
        // On failure the assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(AddLayerOfPaths(Access(), {path}), nullptr);
    }

    // The strokes of the drawing, bottom layer first, each as its first and last point.
    std::vector<std::pair<GR_Point2d, GR_Point2d>> Strokes() const
    {
        std::vector<std::pair<GR_Point2d, GR_Point2d>> ends;
        for (GR_Layer* layer : LayersOf(*CurrentVectorDrawing()))
            for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
                GR_BezierPath2d const& path = stroke->GetPath();
                ends.emplace_back(path.GetPoint(0), path.GetPoint(path.GetNumPoints() - 1));
            }
        return ends;
    }

    std::size_t StrokesEndingAt(GR_Point2d const& point) const
    {
        auto const ends = Strokes();
        // Counts strokes, not ends: a stroke with both ends at the point counts once. A plain
        // joint of two segments gives 2, and a segment starting in the middle of a cut stroke
        // gives 3.
        return static_cast<std::size_t>(std::count_if(ends.begin(), ends.end(), [&](auto const& e) {
            return SamePoint(e.first, point) || SamePoint(e.second, point);
        }));
    }

    bool Redo() { return Project().GetUndoRedoManager()->Redo(); }

    UT_String PolylineLabel() const { return UT_LoadString("IDS_DT_POLYLINE_TOOL", "DT_Strings"); }

    CurrentManagerHost m_host;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
};

} // namespace

TEST_F(DT_PolylineToolTest, TwoClicksWriteAStraightSegmentAsOneEntryAndTheChainWaitsAtItsEnd)
{
    DT_PolylineTool& tool = Polyline();
    int const layersBefore = LayerCount();
    // A wobble of two pixels pulls no handle.
    MouseDrag({{20, 20}, {22, 18}});
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    // An out handle lying on its own anchor means the segment will leave in a straight line.
    EXPECT_EQ(tool.GetCurrentBezier().GetPoint(1), tool.GetCurrentBezier().GetPoint(0));
    // A single anchor is only tool state; nothing is written until a second one completes a
    // segment.
    EXPECT_EQ(UndoCount(), 0u);
    Click({120, 60});

    ASSERT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_LayerType::LineLayer);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    // A segment without handles is stored as two points, not as a four-point curve with its
    // control points on the ends.
    ASSERT_EQ(stroke->GetPath().GetNumPoints(), 2u);
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(0), Model(20, 20)));
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(1), Model(120, 60)));
    EXPECT_EQ(stroke->GetLineStyle(), GR_GlobalPenStyleObservable().GetPenStyle().GetLineStyle());
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0));
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), PolylineLabel());
    EXPECT_TRUE(CurrentDrawingIsSound());

    ASSERT_EQ(tool.GetSegments().size(), 1u);
    EXPECT_EQ(tool.GetSegments()[0].first.GetNumPoints(), 2u);
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    // The finished segment's end is at once the start of the next one.
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(0), Model(120, 60)));
    EXPECT_TRUE(tool.HasRevertCommand());
}

TEST_F(DT_PolylineToolTest, ADraggedAnchorLeavesAlongItsOutHandleEvenWhenTheNextIsOnlyClicked)
{
    DT_PolylineTool& tool = Polyline();
    MouseDrag({{20, 80}, {40, 70}, {60, 30}});
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(1), Model(60, 30)));
    Click({150, 80});
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    GR_BezierPath2d const& path = stroke->GetPath();
    // One pulled handle is enough to make the segment a four-point curve. The clicked end has no
    // handle, so the third point coincides with the fourth.
    ASSERT_EQ(path.GetNumPoints(), 4u);
    EXPECT_TRUE(SamePoint(path.GetPoint(0), Model(20, 80)));
    EXPECT_TRUE(SamePoint(path.GetPoint(1), Model(60, 30)));
    EXPECT_TRUE(SamePoint(path.GetPoint(2), Model(150, 80)));
    EXPECT_TRUE(SamePoint(path.GetPoint(3), Model(150, 80)));
}

TEST_F(DT_PolylineToolTest, DraggingTheEndPullsBothHandlesAndTheNextSegmentLeavesAlongTheOutHandle)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 50});
    MouseDrag({{100, 50}, {120, 30}, {130, 20}});
    // The out handle follows the drag; the incoming one mirrors it.
    ASSERT_EQ(tool.GetSegments().size(), 1u);
    GR_BezierPath2d const& first = tool.GetSegments()[0].first;
    ASSERT_EQ(first.GetNumPoints(), 4u);
    // The mirror of (130, 20) through the anchor (100, 50): x is 2 * 100 - 130 = 70 and y is 2 *
    // 50 - 20 = 80.
    EXPECT_TRUE(SamePoint(first.GetPoint(2), Model(70, 80)));
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(1), Model(130, 20)));
    Click({180, 50});
    ASSERT_EQ(tool.GetSegments().size(), 2u);
    EXPECT_TRUE(SamePoint(tool.GetSegments()[1].first.GetPoint(1), Model(130, 20)));
}

TEST_F(DT_PolylineToolTest, CommandBreaksTheEndHandlesAndDraggingBackAcrossRejoinsThem)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 50});
    MousePress({100, 50});
    MouseMoveTo({140, 50});
    // Smooth so far: the incoming handle mirrors the drag.
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(2), Model(60, 50)));
    // Qt reports the Command key as ControlModifier on macOS. With it held only the out handle
    // follows the pointer, and the incoming one stays at (60, 50).
    MouseMoveTo({140, 10}, Qt::ControlModifier);
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(2), Model(60, 50)));
    EXPECT_TRUE(SamePoint(tool.GetPendingOutHandle(), Model(140, 10)));
    // Without Command the handles stay apart until the drag comes back across the incoming direction.
    MouseMoveTo({140, 30});
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(2), Model(60, 50)));
    // The incoming direction runs along y 50, so going from y 30 to 51 crosses it. The handles are
    // mirrored again, and the incoming one moves to y 2 * 50 - 51 = 49.
    MouseMoveTo({140, 51});
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(2), Model(60, 49)));
    MouseRelease({140, 51});
    EXPECT_EQ(tool.GetSegments().size(), 1u);
}

TEST_F(DT_PolylineToolTest, ShiftKeepsAHandleAtMultiplesOfFifteenDegreesFromThePress)
{
    DT_PolylineTool& tool = Polyline();
    MousePress({20, 80});
    MouseMoveTo({120, 60}, Qt::ShiftModifier);
    // 11.3 degrees becomes 15 at the same distance.
    double const length = std::hypot(100.0, 20.0);
    double const angle = 15.0 * 3.14159265358979323846 / 180.0;
    // The length is about 102, so the offsets are 98.5 and 26.4, cut to whole pixels: the handle
    // lands on (118, 54). The sine is subtracted because device y runs down.
    UT_Point const expected(20 + static_cast<int>(length * std::cos(angle)),
                            80 - static_cast<int>(length * std::sin(angle)));
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(1), Model(expected)));
    MouseRelease({120, 60}, Qt::ShiftModifier);
}

TEST_F(DT_PolylineToolTest, RemovingTheEndsOfTheChainStepsBackAndTakesTheWritingBack)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 80});
    Click({180, 20});
    ASSERT_EQ(Strokes().size(), 2u);
    // The chain's last anchor: the segment to it goes and the next one would leave from the anchor before.
    Click({180, 20}, Qt::ShiftModifier);
    // The written stroke must go along with the segment; a chain shorter than its writing would
    // leave a stroke the tool no longer knows.
    ASSERT_EQ(tool.GetSegments().size(), 1u);
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(0), Model(100, 80)));
    EXPECT_EQ(Strokes().size(), 1u);
    EXPECT_EQ(StrokesEndingAt(Model(180, 20)), 0u);
    // Its first anchor: the chain is empty, and its writing is taken back all the same.
    Click({20, 20}, Qt::ShiftModifier);
    EXPECT_TRUE(tool.GetSegments().empty());
    EXPECT_TRUE(Strokes().empty());
    // Two entries for writing the segments and two for the removals: taking an anchor away adds an
    // entry and does not drop the earlier ones.
    EXPECT_EQ(UndoCount(), 4u);
    EXPECT_EQ(LastUndoLabel(), PolylineLabel());
    ASSERT_TRUE(Undo());
    // Undoing the second removal brings back just the segment from (20, 20) to (100, 80), since
    // the first removal still stands.
    EXPECT_EQ(Strokes().size(), 1u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_PolylineToolTest, AnEndSnappedInsideAnEarlierSegmentGivesItAJointAndRewritesTheChain)
{
    DT_PolylineTool& tool = Polyline();
    int const layersBefore = LayerCount();
    Click({20, 20});
    Click({180, 20});
    Click({100, 80});
    ASSERT_EQ(UndoCount(), 2u);
    EXPECT_EQ(Manager().GetDrawingTool()->GetCursor(UT_Point(100, 22)), RM_CursorManager::PolyAdd);
    // Two pixels beside the first segment, which runs along y 20, so the new anchor snaps to (100,
    // 20).
    Click({100, 22});
    GR_Point2d const middle = Model(100, 20);
    // The new curve continues the last segment, which now ends on the new joint of the first.
    ASSERT_EQ(tool.GetSegments().size(), 2u);
    GR_BezierPath2d const& first = tool.GetSegments()[0].first;
    // The first segment now passes through (20, 20), the new joint (100, 20) and (180, 20).
    ASSERT_EQ(first.GetNumBoundaries(), 3u);
    EXPECT_TRUE(SamePoint(first.GetBoundaryPoint(1), middle));
    GR_BezierPath2d const& last = tool.GetSegments()[1].first;
    // The added curve did not become a third segment. The last one now runs from (180, 20) over
    // (100, 80) to the joint.
    EXPECT_EQ(last.GetNumBoundaries(), 3u);
    // Compared exactly and without tolerance: both segments must hold the same coordinates, or the
    // written strokes would not meet.
    EXPECT_EQ(last.GetPoint(last.GetNumPoints() - 1), first.GetBoundaryPoint(1));
    EXPECT_TRUE(tool.GetSegments()[1].fourth);
    // One step takes back what was written and writes the chain again, in one layer.
    EXPECT_EQ(UndoCount(), 3u);
    EXPECT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_GE(StrokesEndingAt(middle), 1u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_PolylineToolTest, ClickingTheLastAnchorAgainEndsTheChainWithoutAnotherSegment)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 20});
    std::size_t const entries = UndoCount();
    int const layers = LayerCount();
    // Three pixels across and two down from the last anchor is near enough to count as a click on
    // it.
    Click({103, 22});
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Idle);
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_EQ(LayerCount(), layers);
    // The next click starts a new chain.
    Click({20, 80});
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(0), Model(20, 80)));
}

TEST_F(DT_PolylineToolTest, SnappingDecidesWhereASegmentStartsAndWhetherTheStrokeUnderItIsCut)
{
    struct Case
    {
        bool snap;
        QPoint start;
        // Where the segment is to start, and how many strokes then end there.
        QPoint expectedStart;
        // At (100, 50) three strokes end: the two halves of the cut stroke and the new segment.
        // Without snapping only the segment ends at its start. At (180, 50) the stroke already
        // ends, so nothing is cut and there are two.
        std::size_t strokesEndingThere;
    };
    // A stroke from (20, 50) to (180, 50); the press lands 3 pixels beside its middle, or on its end.
    Case const cases[] = {
        {true, {100, 53}, {100, 50}, 3},
        {false, {100, 53}, {100, 53}, 1},
        {true, {180, 52}, {180, 50}, 2},
    };
    DrawStroke({{20, 50}, {180, 50}});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.snap);
        SCOPED_TRACE(c.start.x());
        DT_PolylineTool& tool = Polyline(c.snap);
        Click(c.start);
        Click({100, 90});
        EXPECT_EQ(StrokesEndingAt(Model(c.expectedStart.x(), c.expectedStart.y())), c.strokesEndingThere);
        ASSERT_EQ(tool.GetSegments().size(), 1u);
        EXPECT_EQ(tool.GetSegments()[0].third, c.snap);
        EXPECT_EQ(UndoCount(), 1u);
        EXPECT_TRUE(CurrentDrawingIsSound());
        // The next case starts from the stroke alone.
        ASSERT_TRUE(Undo());
        ASSERT_EQ(Strokes().size(), 1u);
        // Drops the redo entry that the undo left behind, so that no case inherits history from
        // the one before.
        Project().GetUndoRedoManager()->ClearAll();
    }
}

TEST_F(DT_PolylineToolTest, ASegmentStartedInsideAStrokeSplitsItAndOneUndoRestoresBothAndTheChain)
{
    DrawStroke({{20, 50}, {180, 50}});
    DT_PolylineTool& tool = Polyline();
    Click({100, 52});
    Click({100, 90});
    GR_Point2d const joint = Model(100, 50);
    ASSERT_EQ(Strokes().size(), 3u);
    // Both halves of the cut stroke and the new segment meet here.
    EXPECT_EQ(StrokesEndingAt(joint), 3u);
    // The two halves stay in the stroke's own layer.
    EXPECT_EQ(StrokesOf(*LayersOf(*CurrentVectorDrawing()).front()).size(), 2u);
    EXPECT_EQ(UndoCount(), 1u);

    // The cut and the new segment are one entry, so one undo has to join the halves again as well
    // as remove the segment.
    ASSERT_TRUE(Undo());
    auto const restored = Strokes();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_TRUE(SamePoint(restored[0].first, Model(20, 50)));
    EXPECT_TRUE(SamePoint(restored[0].second, Model(180, 50)));
    // The tool is back as it was before the segment: its start anchor placed, no segment.
    EXPECT_EQ(&tool, Manager().GetDrawingTool());
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    EXPECT_TRUE(tool.GetSegments().empty());
    // The start keeps its snapped place at y 50, not the clicked y 52, so the next click can draw
    // the same segment again.
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(0), joint));

    ASSERT_TRUE(Redo());
    EXPECT_EQ(Strokes().size(), 3u);
    ASSERT_EQ(tool.GetSegments().size(), 1u);
    // Redo also moves the chain forward, so drawing would go on from the end of the restored
    // segment.
    EXPECT_TRUE(SamePoint(tool.GetCurrentBezier().GetPoint(0), Model(100, 90)));
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_PolylineToolTest, SegmentsOfOneStyleShareALayerAndAPenChangeStartsAnother)
{
    DT_PolylineTool& tool = Polyline();
    int const layersBefore = LayerCount();
    Click({20, 20});
    Click({60, 80});
    Click({100, 20});
    EXPECT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetStrokes().size(), 2u);

    GR_GlobalPenStyleObservable().GetPenStyle().SetMaxSize(6);
    // The change is passed to the manager by hand, so that the tool works with the new style from
    // the next segment on.
    Manager().OnUpdatePenstyleEditor(OB_PenStyleUpdateData());
    Click({140, 80});
    EXPECT_EQ(LayerCount(), layersBefore + 2);
    // Only the third segment is in the new layer. The chain still holds all three, so a change of
    // layer does not break it.
    EXPECT_EQ(TopLayer()->GetStrokes().size(), 1u);
    EXPECT_EQ(tool.GetSegments().size(), 3u);
    EXPECT_EQ(UndoCount(), 3u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_PolylineToolTest, RemovingAnAnchorAfterThreeSegmentsIsOneEntryCoveringRevertAndRewrite)
{
    DT_PolylineTool& tool = Polyline();
    int const layersBefore = LayerCount();
    Click({20, 20});
    Click({60, 80});
    Click({100, 20});
    Click({140, 80});
    ASSERT_EQ(UndoCount(), 3u);
    ASSERT_EQ(Strokes().size(), 3u);

    // The cursor query takes its modifiers from keys.held, the click from its own argument, so
    // both are given Shift.
    keys.held = Qt::ShiftModifier;
    EXPECT_EQ(Manager().GetDrawingTool()->GetCursor(UT_Point(61, 79)), RM_CursorManager::PolyDelete);
    Click({61, 79}, Qt::ShiftModifier);
    keys.held = Qt::NoModifier;

    EXPECT_EQ(UndoCount(), 4u);
    EXPECT_EQ(LastUndoLabel(), PolylineLabel());
    // The two segments that met at (60, 80) become one from (20, 20) to (100, 20), and the one on
    // to (140, 80) stays: two in all.
    ASSERT_EQ(tool.GetSegments().size(), 2u);
    // The chain was written again: one layer of two strokes, the removed anchor gone from the drawing.
    EXPECT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(Strokes().size(), 2u);
    EXPECT_EQ(StrokesEndingAt(Model(60, 80)), 0u);
    // The joint that is left must still tie both rewritten strokes together.
    EXPECT_EQ(StrokesEndingAt(Model(100, 20)), 2u);
    EXPECT_TRUE(CurrentDrawingIsSound());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Strokes().size(), 3u);
    EXPECT_EQ(StrokesEndingAt(Model(60, 80)), 2u);
    EXPECT_EQ(tool.GetSegments().size(), 3u);
    // The undone state needs its own kept command; without one, the next edit could not take back
    // the three strokes that are in the drawing again.
    EXPECT_TRUE(tool.HasRevertCommand());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Strokes().size(), 2u);
    EXPECT_EQ(tool.GetSegments().size(), 2u);

    // The rewritten chain is what the kept command now takes back: a further removal leaves one segment.
    Click({100, 20}, Qt::ShiftModifier);
    EXPECT_EQ(Strokes().size(), 1u);
    EXPECT_EQ(tool.GetSegments().size(), 1u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_PolylineToolTest, TheCursorTellsWhatAClickWouldDo)
{
    DrawStroke({{20, 90}, {180, 90}});
    DT_PolylineTool& tool = Polyline();
    using Cursor = RM_CursorManager::Cursor;
    EXPECT_EQ(tool.GetCursor(UT_Point(100, 40)), Cursor::Poly);
    // Two pixels from the stroke at y 90, so a click would snap onto it and give it a joint.
    EXPECT_EQ(tool.GetCursor(UT_Point(100, 88)), Cursor::PolyAdd);
    MousePress({20, 20});
    EXPECT_EQ(tool.GetCursor(UT_Point(30, 30)), Cursor::PolyDrag);
    MouseRelease({20, 20});
    // The single anchor is also the chain's last, so pointing at it offers to end the chain.
    EXPECT_EQ(tool.GetCursor(UT_Point(22, 21)), Cursor::PolyEnd);
    Click({100, 20});
    Click({180, 20});
    struct Case
    {
        UT_Point at;
        Qt::KeyboardModifiers held;
        Cursor expected;
    };
    // Anchors go before lines: (99, 22) is near the anchor at (100, 20) and also only two pixels
    // from the segment leading to it, and it gives the anchor's cursor.
    Case const cases[] = {
        {{179, 21}, Qt::NoModifier, Cursor::PolyEnd}, // the chain's end, where the next segment starts
        {{99, 22}, Qt::NoModifier, Cursor::PolySnap}, // another anchor
        {{99, 22}, Qt::ShiftModifier, Cursor::PolyDelete},
        {{60, 22}, Qt::NoModifier, Cursor::PolyAdd}, // the chain's line
        {{60, 88}, Qt::NoModifier, Cursor::PolyAdd}, // a stroke of the drawing
        {{60, 50}, Qt::NoModifier, Cursor::Poly},
    };
    for (Case const& c : cases) {
        keys.held = c.held;
        EXPECT_EQ(tool.GetCursor(c.at), c.expected) << c.at.x << "," << c.at.y;
    }
    keys.held = Qt::NoModifier;
}

TEST_F(DT_PolylineToolTest, EscapeForgetsTheChainButKeepsWhatWasWritten)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 20});
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Idle);
    EXPECT_TRUE(tool.GetSegments().empty());
    // With the chain gone there is nothing left to rewrite, so the command is dropped while the
    // stroke stays in the drawing.
    EXPECT_FALSE(tool.HasRevertCommand());
    EXPECT_EQ(Strokes().size(), 1u);
}

TEST_F(DT_PolylineToolTest, AFirstSegmentInAnEmptyCellMakesTheDrawingAsItsOnlyEntry)
{
    GoTo(Ink(), 3);
    ASSERT_EQ(CurrentVectorDrawing(), nullptr);
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 20});
    ASSERT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(Strokes().size(), 1u);
    // Making the drawing and writing the first segment share this entry, which carries the label
    // of the creation and not that of the polyline.
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    EXPECT_TRUE(tool.HasRevertCommand());
}

TEST_F(DT_PolylineToolTest, TheSnapshotComesBackExactlyInItsDrawingAndResetsTheToolInAnother)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    MouseDrag({{100, 60}, {130, 70}});
    // The snapshot is taken in the middle of a gesture, with two anchors placed and the third
    // being dragged, so the state, the curve and the pending handle all have values to compare.
    MousePress({160, 20});
    MouseMoveTo({170, 30});

    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        ASSERT_TRUE(tool.StoreSelection(store));
    }
    // Copies, because the release below changes the tool's own values.
    auto const segments = tool.GetSegments();
    GR_Bezier2d const bezier = tool.GetCurrentBezier();
    GR_Point2d const pending = tool.GetPendingOutHandle();
    DT_PolylineTool::State const state = tool.GetState();
    // Completes the second segment, so that the restore has to go back from a state that really
    // differs.
    MouseRelease({170, 30});
    ASSERT_EQ(tool.GetSegments().size(), 2u);

    // Rewinds the file for reading; the writing store has ended with its scope by now.
    file.Reset();
    {
        CPersistentStore store(file, true);
        ASSERT_TRUE(tool.RestoreSelection(store));
    }
    EXPECT_EQ(tool.GetState(), state);
    ASSERT_EQ(tool.GetSegments().size(), segments.size());
    EXPECT_EQ(tool.GetSegments()[0].first, segments[0].first);
    EXPECT_EQ(tool.GetSegments()[0].second, segments[0].second);
    EXPECT_EQ(tool.GetSegments()[0].fourth, segments[0].fourth);
    EXPECT_EQ(tool.GetCurrentBezier(), bezier);
    EXPECT_EQ(tool.GetPendingOutHandle(), pending);
    EXPECT_TRUE(tool.HasRevertCommand());

    GoTo(Ink(), 2);
    file.Reset();
    CPersistentStore store(file, true);
    // In another drawing the snapshot is turned down with false and no exception, and the tool
    // must not keep the chain that belongs to the first drawing.
    EXPECT_FALSE(tool.RestoreSelection(store));
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Idle);
    EXPECT_TRUE(tool.GetSegments().empty());
    EXPECT_FALSE(tool.HasRevertCommand());
}

TEST_F(DT_PolylineToolTest, ALongChainsSnapshotStillReadsBack)
{
    DT_PolylineTool& tool = Polyline(false);
    // More segments than a nested command tree may be deep when read.
    constexpr int kAnchors = 72;
    // Eighteen columns 10 pixels apart and four rows 25 apart place the 72 anchors from (5, 10) to
    // (175, 85). Snapping is off, so none of them attaches to a line drawn earlier.
    for (int i = 0; i < kAnchors; ++i)
        Click({5 + (i % 18) * 10, 10 + (i / 18) * 25});
    ASSERT_EQ(tool.GetSegments().size(), std::size_t{kAnchors - 1});
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        ASSERT_TRUE(tool.StoreSelection(store));
    }
    file.Reset();
    CPersistentStore store(file, true);
    ASSERT_TRUE(tool.RestoreSelection(store));
    EXPECT_EQ(tool.GetSegments().size(), std::size_t{kAnchors - 1});
    // The kept command read back still takes every segment back.
    Click({5, 10}, Qt::ShiftModifier);
    // The 72 anchors made 71 segments, and removing the first anchor takes one away, which leaves
    // 70.
    EXPECT_EQ(Strokes().size(), std::size_t{kAnchors - 2});
}

TEST_F(DT_PolylineToolTest, DamagedSnapshotsThrowAndLeaveTheToolReset)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 60});
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        tool.StoreSelection(store);
    }
    std::vector<char> bytes(file.GetLength());
    file.Reset();
    file.Read(bytes.data(), bytes.size());
    // Cuts near the start, in the middle and one byte before the end, so that reading also fails
    // when almost the whole chain has been read.
    for (std::size_t cut : {std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        DB_MemFile truncated;
        truncated.Write(bytes.data(), cut);
        truncated.Reset();
        CPersistentStore store(truncated, true);
        EXPECT_ANY_THROW(tool.RestoreSelection(store)) << cut;
        // The exception leaves RestoreSelection, yet the tool has to be idle and empty; a
        // half-read chain must not remain.
        EXPECT_EQ(tool.GetState(), DT_PolylineTool::Idle);
        EXPECT_TRUE(tool.GetSegments().empty());
    }
}

// The ways a user finishes a polyline.
enum class FinishWay
{
    Return,
    Enter,
    Escape,
    DoubleClick,
    ClickOnTheLastAnchor,
    OtherTool,
};

// Joins the polyline fixture with a test parameter, so that the test below runs once for each way
// of finishing.
class DT_PolylineToolFinishTest : public DT_PolylineToolTest, public ::testing::WithParamInterface<FinishWay>
{
protected:
    // Places the last anchor at the point and finishes the polyline there.
    void PlaceLastAnchorAndFinish(QPoint last)
    {
        Click(last);
        switch (GetParam()) {
        case FinishWay::Return:
            PressKey(Qt::Key_Return);
            break;
        case FinishWay::Enter:
            PressKey(Qt::Key_Enter);
            break;
        case FinishWay::Escape:
            PressKey(Qt::Key_Escape);
            break;
        case FinishWay::DoubleClick:
            // The double-click's first click placed the anchor; its second comes as a double-click and a release.
            DoubleClick(last);
            MouseRelease(last);
            break;
        case FinishWay::ClickOnTheLastAnchor:
            // Two pixels across and one down, near enough to the anchor to be taken as a click on
            // it.
            Click(last + QPoint(2, 1));
            break;
        case FinishWay::OtherTool:
            Manager().SelectTool(ToolEnum::Brush);
            break;
        }
    }
};

TEST_P(DT_PolylineToolFinishTest, AFinishedPolylineIsOneUndoStepAndNoAnchorOutlivesIt)
{
    DT_PolylineTool& tool = Polyline();
    std::size_t const entries = UndoCount();
    Click({20, 20});
    Click({100, 20});
    // Return is claimed while a polyline is being drawn, and must be given up once it is finished
    // so that other shortcuts can have it.
    ASSERT_TRUE(Manager().ClaimsShortcutKey(PL_Keyboard::Key(Qt::Key_Return), PL_Keyboard::Flags()));
    PlaceLastAnchorAndFinish({100, 80});
    auto const drawn = Strokes();
    ASSERT_FALSE(drawn.empty());
    EXPECT_FALSE(tool.IsDrawing());
    EXPECT_FALSE(Manager().ClaimsShortcutKey(PL_Keyboard::Key(Qt::Key_Return), PL_Keyboard::Flags()));
    // The two segments were separate entries while drawing; finishing folds them into one.
    EXPECT_EQ(UndoCount(), entries + 1);
    EXPECT_EQ(LastUndoLabel(), PolylineLabel());

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Strokes().empty());
    EXPECT_FALSE(tool.IsDrawing()) << "the undone polyline left its chain on screen";
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Strokes(), drawn);
    // Redo brings back the strokes of a finished polyline without opening its chain again.
    EXPECT_FALSE(tool.IsDrawing());
    EXPECT_TRUE(CurrentDrawingIsSound());
}

INSTANTIATE_TEST_SUITE_P(EachWay, DT_PolylineToolFinishTest,
                         ::testing::Values(FinishWay::Return, FinishWay::Enter, FinishWay::Escape,
                                           FinishWay::DoubleClick, FinishWay::ClickOnTheLastAnchor,
                                           FinishWay::OtherTool));

TEST_F(DT_PolylineToolTest, APolylineStillBeingDrawnUndoesSegmentBySegmentAndIsOneStepOnceFinished)
{
    DT_PolylineTool& tool = Polyline();
    std::size_t const entries = UndoCount();
    Click({20, 20});
    Click({100, 20});
    Click({100, 80});
    // Before the finish each segment still has its own entry, so this takes back only the one to
    // (100, 80), and the chain waits at (100, 20).
    ASSERT_TRUE(Undo());
    EXPECT_EQ(tool.GetSegments().size(), 1u);
    EXPECT_EQ(tool.GetState(), DT_PolylineTool::Waiting);
    Click({40, 90});
    PressKey(Qt::Key_Return);
    // Covers the segment that survived the undo and the one added after it; the undone segment has
    // no part in the step.
    EXPECT_EQ(UndoCount(), entries + 1);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Strokes().empty());
    EXPECT_FALSE(tool.IsDrawing());
}

TEST_F(DT_PolylineToolTest, UndoingAPolylineDrawnAfterARedoneOneLeavesNoAnchorOfEither)
{
    DT_PolylineTool& tool = Polyline();
    Click({20, 20});
    Click({100, 20});
    PressKey(Qt::Key_Return);
    auto const first = Strokes();
    // The undo and redo make the first polyline's strokes come from a replayed entry before the
    // second one is started.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Redo());
    Click({20, 60});
    Click({100, 90});
    PressKey(Qt::Key_Return);

    ASSERT_TRUE(Undo());
    // Exact equality: undoing the second polyline must leave the first one's strokes precisely as
    // they were drawn.
    EXPECT_EQ(Strokes(), first);
    EXPECT_FALSE(tool.IsDrawing());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Strokes().empty());
    EXPECT_FALSE(tool.IsDrawing());
}

TEST_F(DT_PolylineToolTest, TheSegmentAClickWouldAddFollowsThePointerFromTheLastAnchor)
{
    // Snapping is off, so the end of the preview is the pointer position itself and cannot jump to
    // a line.
    DT_PolylineTool& tool = Polyline(false);
    Hover({50, 50});
    EXPECT_FALSE(tool.GetRubberBandEnd()) << "a segment follows the pointer before any anchor";
    Click({20, 20});
    Hover({90, 60});
    ASSERT_TRUE(tool.GetRubberBandEnd());
    EXPECT_TRUE(SamePoint(*tool.GetRubberBandEnd(), Model(90, 60)));
    Click({90, 60});
    // The preview is dropped with the click and starts again from the new anchor when the pointer
    // next moves.
    EXPECT_FALSE(tool.GetRubberBandEnd()) << "the placed segment still follows the pointer";
    Hover({150, 30});
    ASSERT_TRUE(tool.GetRubberBandEnd());
    EXPECT_TRUE(SamePoint(*tool.GetRubberBandEnd(), Model(150, 30)));
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(tool.GetRubberBandEnd());
}

TEST(DT_PolylineToolHandles, BrokenHandlesStayBrokenUntilTheDragSweepsBackAcrossTheIncomingDirection)
{
    using Flags = PL_Keyboard::Flags;
    Flags const none;
    Flags const command = Flags::FromBits(PL_Keyboard::s_command);
    GR_Vector2d const right(10, 0);
    // Gives a vector as long as the one to the right, so the cases differ only in direction.
    auto turned = [](double degrees) {
        double const r = degrees * 3.14159265358979323846 / 180.0;
        return GR_Vector2d(10 * std::cos(r), 10 * std::sin(r));
    };
    struct Case
    {
        Flags flags;
        GR_Vector2d oldOut;
        // Given pointing the same way as the out handle, so equal vectors mean that the two
        // handles are in line.
        GR_Vector2d incoming;
        GR_Vector2d drag;
        bool smooth;
    };
    // For an incoming direction at 40 degrees and an old out handle at 0, a drag at 20 is still 20
    // degrees away and stays broken, one at 36 is 4 away and rejoins, and one at -20 has moved
    // further off.
    Case const cases[] = {
        // A first drag has no incoming handle yet.
        {command, GR_Vector2d(), GR_Vector2d(), right, true},
        // Smooth handles stay smooth however far the drag turns.
        {none, right, right, turned(170), true},
        {none, right, right, turned(-90), true},
        // Command breaks them.
        {command, right, right, turned(20), false},
        // Broken by 40 degrees: the drag turning towards the incoming direction rejoins within 5 degrees of it.
        {none, right, turned(40), turned(20), false},
        {none, right, turned(40), turned(36), true},
        {none, right, turned(-40), turned(-36), true},
        {none, right, turned(-40), turned(-30), false},
        // Turning away from it keeps them broken.
        {none, right, turned(40), turned(-20), false},
    };
    for (Case const& c : cases) {
        // The result is the incoming direction to use from now on: the drag itself when the
        // handles are joined, the old incoming direction when they stay apart.
        GR_Vector2d const result = DT_PolylineTool::CheckColinearityBreak(c.flags, c.oldOut, c.incoming, c.drag);
        EXPECT_EQ(result, c.smooth ? c.drag : c.incoming) << c.drag.x << "," << c.drag.y;
    }
}
