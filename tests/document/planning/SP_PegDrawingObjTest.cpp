/*
 * Draws a peg's motion path and its trimmings into a canvas and checks the shapes, colours, widths
 * and vertices that arrive. A shared fixture puts a plain straight path on the scene's peg, and
 * each test then changes keys, loops, selection or start frame, draws through SP_PegDrawingObj and
 * reads the outcome back. Most tests read a recording canvas, which gathers what is drawn until it
 * is cleared, so repeated drawings start with Clear(). The picking test swaps in a software
 * picking canvas and asks which object lies under a pixel. The selection is global state, so tests
 * that depend on it set it themselves before drawing.
 */
#include "document/planning/PlanningTestSupport.h"

#include "document/motion/C3DInterpolation.h"
#include "document/planning/SP_PegDrawingObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/renderer/VS_PickingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Frames 0 to 9, so the path has nine steps: 60 units / 9 = 6.67 units a frame. The second key
// sits on frame kDuration - 1.
constexpr int kDuration = 10;

// The scene's peg (2003) over ten frames on a straight path from x = -30 to x = 30, one unit a pixel.
class PegDrawing : public PlanningDrawing
{
protected:
    // The base set-up comes first because Scene() reads the inherited m_project. A failed ASSERT
    // here ends the set-up and keeps the test body from running, so the tests may use m_peg
    // without checking it.
    void SetUp() override
    {
        PlanningDrawing::SetUp();
        m_peg = dynamic_cast<AS_PegLevelObj*>(Scene().GetLevelPtr(2003));
        ASSERT_NE(m_peg, nullptr);
        ASSERT_TRUE(m_peg->SetPegDuration(kDuration));
        SetPath(C3DPoint(-30, 0, 0), C3DPoint(30, 0, 0));
    }
    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    AS_SPCompositionOrder& Order() { return *Scene().GetSPCompositionOrder(); }
    AS_CommonPegLevel::Attributes& Motion() { return m_peg->GetPegCommon()->GetAttributes(); }
    C3DFunction* Path() { return Motion().motionPath.Get(); }
    // Puts a new curve with two keys, at frames 0 and 9, in place of the peg's path. Fetch Path()
    // again after a call instead of holding the earlier pointer.
    void SetPath(C3DPoint first, C3DPoint last)
    {
        Motion().motionPath.Set(std::make_unique<C3DInterpolation>(0, first, kDuration - 1, last, false));
        // The tests count vertices against GetDiscretizedCurve(), so the new curve is sampled here
        // before anything is drawn from it.
        Path()->DiscretizeCurve(true);
    }
    // Loops the peg for cycles of nine steps.
    void Loop(int cycles)
    {
        // Flag, type and count work together. A cycle's last frame is also the first of the next,
        // so the range is 9 * cycles + 1: 19 frames for two cycles, 28 for three.
        m_peg->SetLoopFlag(true);
        m_peg->SetLoopType(AS_PegLevelObj::eLoopCount);
        m_peg->SetLoopValue(cycles);
    }
    void MakeCurrent()
    {
        // The selection lives in a global object and not in the fixture. The check makes sure the
        // observable really reports this peg before a test relies on it.
        AS_GlobalCellIteratorObservable.SetSelection(m_peg);
        ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr(), m_peg);
    }
    std::vector<RecordingCanvas::Drawn> Polylines() const { return m_canvas.OfKind(VS_CanvasCode::Polyline); }
    // The ticks outside picking, each of its line list's segments apart with the list's colour.
    std::vector<RecordingCanvas::Drawn> Ticks() const
    {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a vector.
        EXPECT_TRUE(Polylines().empty()) << "ticks come in line lists";
        std::vector<RecordingCanvas::Drawn> ticks;
        for (const RecordingCanvas::Drawn& list : m_canvas.OfKind(VS_CanvasCode::LineList)) {
            EXPECT_EQ(list.points.size() % 2, 0u);
            // Writing i + 1 < size() instead of i < size() - 1 matters for an empty list, where
            // the unsigned subtraction would wrap round to a huge number.
            for (size_t i = 0; i + 1 < list.points.size(); i += 2) {
                // The copy keeps the list's kind, colour and width, so each tick can be checked
                // alone. Order is kept too: with a tick on each frame, the index in the result is
                // the frame number.
                RecordingCanvas::Drawn tick = list;
                tick.points = {list.points[i], list.points[i + 1]};
                ticks.push_back(tick);
            }
        }
        return ticks;
    }

    // Found in the scene by SetUp(); the fixture only borrows it and does not delete it.
    AS_PegLevelObj* m_peg = nullptr;
};

} // namespace

// The flag passed to DrawMotionPath picks both the colour and the width: 2 pixels for the current
// peg, 1 for another. A peg that does not loop has no repeats, so exactly one polyline is
// expected.
TEST_F(PegDrawing, PegWithoutLoopsDrawsItsPathOnceInThePathColour)
{
    struct Case
    {
        bool current;
        VS_RGBA color;
        float width;
    };
    for (Case c : {Case{true, Rgb(0x5096BE), 2.0f}, Case{false, Rgb(0x284B64), 1.0f}}) {
        m_canvas.Clear();
        SP_PegDrawingObj drawing(m_peg);
        EXPECT_EQ(drawing.LoopRepeats(), 0);
        drawing.DrawMotionPath(m_ops.GetVisualBuilder(), m_ops, c.current);
        const std::vector<RecordingCanvas::Drawn> passes = Polylines();
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(passes[0].color, c.color);
        EXPECT_EQ(passes[0].lineWidth, c.width);
        // One vertex for each sample of the curve, so none is skipped or doubled on the way to the
        // canvas.
        EXPECT_EQ(passes[0].points.size(), static_cast<size_t>(Path()->GetDiscretizedCurve().GetCurveLength()));
        EXPECT_EQ(passes[0].points.front(), VS_Vector(-30, 0, 0));
        EXPECT_EQ(passes[0].points.back(), VS_Vector(30, 0, 0));
        // The width must be back at 1 after the wide path, or whatever is drawn next on the same
        // canvas would come out thick.
        EXPECT_EQ(m_canvas.m_lineWidth, 1.0f);
    }
}

TEST_F(PegDrawing, LoopedPegRepeatsItsPathMovedByOneCycleInBlue)
{
    Loop(3);
    // Three cycles of nine steps and the closing frame: 3 * 9 + 1 = 28.
    ASSERT_EQ(m_peg->Range(), 28);
    SP_PegDrawingObj drawing(m_peg);
    // Repeats are the cycles after the first, so three cycles give two repeats and three passes in
    // all.
    EXPECT_EQ(drawing.LoopRepeats(), 2);
    for (bool current : {true, false}) {
        m_canvas.Clear();
        drawing.DrawMotionPath(m_ops.GetVisualBuilder(), m_ops, current);
        const std::vector<RecordingCanvas::Drawn> passes = Polylines();
        ASSERT_EQ(passes.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // One cycle carries the peg from -30 to 30, a move of 60, so the passes start at -30,
            // 30 and 90. Each begins where the one before it ended and the drawn line has no gap.
            EXPECT_EQ(passes[i].points.front(), VS_Vector(-30.0f + 60.0f * i, 0, 0)) << i;
            EXPECT_EQ(passes[i].lineWidth, current ? 2.0f : 1.0f);
        }
        EXPECT_EQ(passes[0].color, current ? Rgb(0x5096BE) : Rgb(0x284B64));
        EXPECT_EQ(passes[1].color, current ? Rgb(0xC00000) : Rgb(0x400000));
        EXPECT_EQ(passes[2].color, passes[1].color);
    }
}

// The pass takes in one sample past its last frame, so the line reaches that frame even when no
// sample falls exactly on it. The final vertex therefore has a frame above 4 and the one before it
// a frame of at most 4.
TEST_F(PegDrawing, PassStopsAfterTheFirstSampleBeyondItsLastFrame)
{
    SP_PegDrawingObj drawing(m_peg);
    const CDiscretized3DCurve& cache = Path()->GetDiscretizedCurve();
    drawing.Draw3DPath(m_ops.GetVisualBuilder(), Path(), 4, false, 0.0, 1.0, 2.0);
    ASSERT_EQ(Polylines().size(), 1u);
    const std::vector<VS_Vector> points = Polylines()[0].points;
    // Two vertices at least, since the lookups below go back to index size() - 2.
    ASSERT_GE(points.size(), 2u);
    C3DCurvePoint lastDrawn, beforeIt;
    cache.GetCurvePoint(static_cast<int>(points.size()) - 1, lastDrawn);
    cache.GetCurvePoint(static_cast<int>(points.size()) - 2, beforeIt);
    EXPECT_GT(lastDrawn.GetFrame(), 4.0);
    EXPECT_LE(beforeIt.GetFrame(), 4.0);
    // The last three arguments of Draw3DPath are added to each sample's place. Three different
    // values, 0, 1 and 2, would show up a mixed axis.
    EXPECT_EQ(points.back(), VS_Vector(lastDrawn.GetX(), lastDrawn.GetY() + 1.0f, lastDrawn.GetZ() + 2.0f));

    m_canvas.Clear();
    // Frame 100 lies far beyond the path's last frame 9: the pass ends with the curve's samples
    // and reads nothing past them.
    drawing.Draw3DPath(m_ops.GetVisualBuilder(), Path(), 100, false, 0.0, 0.0, 0.0);
    EXPECT_EQ(Polylines()[0].points.size(), static_cast<size_t>(cache.GetCurveLength()));
}

TEST_F(PegDrawing, TicksStandOnEveryFrameButTheKeyedOnesWhenKeysAreShown)
{
    short number = -1;
    // The key lies on the straight line between the other two, so the path stays horizontal and
    // its ticks stay vertical.
    Path()->AddPoint(false, C3DPoint(0, 0, 0), 4.0, number, true, false, 0.0);
    // A key added to the curve calls for fresh samples before the ticks are placed.
    Path()->DiscretizeCurve(true);
    Loop(2);
    const int range = m_peg->Range();
    SP_PegDrawingObj drawing(m_peg);
    struct Case
    {
        bool motionPoints;
        size_t ticks;
    };
    // Keys at frames 0, 4 and 9; beyond the duration every frame has its tick.
    for (Case c : {Case{true, static_cast<size_t>(range - 3)}, Case{false, static_cast<size_t>(range)}}) {
        m_canvas.Clear();
        // Frame 2 is selected because it carries no key and so has a tick in both cases. With two
        // cycles the range is 19, which gives 16 ticks when the three keys are shown and 19 when
        // they are not.
        drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), 2, c.motionPoints);
        const std::vector<RecordingCanvas::Drawn> ticks = Ticks();
        ASSERT_EQ(ticks.size(), c.ticks) << c.motionPoints;
        // The selected tick splits the run: before it, itself, after it.
        EXPECT_EQ(m_canvas.OfKind(VS_CanvasCode::LineList).size(), 3u);
        size_t selected = 0;
        for (const RecordingCanvas::Drawn& tick : ticks) {
            selected += tick.color == Rgb(0x0000FF) ? 1 : 0;
            // Across the horizontal path, seven pixels either side.
            ASSERT_EQ(tick.points.size(), 2u);
            EXPECT_NEAR(tick.points[0].x, tick.points[1].x, 1e-4f);
            EXPECT_NEAR(std::fabs(tick.points[0].y - tick.points[1].y), 14.0f, 1e-3f);
        }
        EXPECT_EQ(selected, 1u);
    }
}

// A path without movement has no direction to stand a tick across, so the ticks fall back to
// vertical strokes of the usual 14 pixels.
TEST_F(PegDrawing, PathStandingStillGetsUprightTicks)
{
    SetPath(C3DPoint(5, 5, 0), C3DPoint(5, 5, 0));
    SP_PegDrawingObj drawing(m_peg);
    drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), -1, false);
    // All ten ticks lie on the same spot and are still drawn. Leaving out ticks that share a pixel
    // belongs to a drag only.
    ASSERT_EQ(Ticks().size(), static_cast<size_t>(kDuration));
    for (const RecordingCanvas::Drawn& tick : Ticks()) {
        EXPECT_EQ(tick.color, Rgb(0x800000));
        EXPECT_NEAR(tick.points[0].x, 5.0f, 1e-4f);
        EXPECT_NEAR(tick.points[1].x, 5.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(tick.points[0].y - tick.points[1].y), 14.0f, 1e-3f);
    }
}

TEST_F(PegDrawing, KeysLockedInTimeAreSquaresWithArrowsAtTheEndsOthersDiamonds)
{
    short number = -1;
    Path()->AddPoint(false, C3DPoint(0, 5, 0), 4.0, number, false, false, 0.0);
    // The next line reaches for the middle key by index 1, so the new key must really have gone in
    // between the two end keys.
    ASSERT_EQ(Path()->GetPointList().size(), 3u);
    Path()->GetPointList()[1]->SetLockInTime(false);
    SP_PegDrawingObj drawing(m_peg);
    drawing.DrawMotionPathPoints(m_ops.GetVisualBuilder(), m_ops, Path(), false, 0, 0, -1, true);
    // Squares (and the diamond) are strips, arrows fans; the ring closes the list.
    const std::vector<RecordingCanvas::Drawn> strips = m_canvas.OfKind(VS_CanvasCode::TriangleStrip);
    const std::vector<RecordingCanvas::Drawn> arrows = m_canvas.OfKind(VS_CanvasCode::TriangleFan);
    ASSERT_EQ(strips.size(), 4u);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(strips[0].color, Rgb(0x0000FF)); // selected key 0
    EXPECT_EQ(strips[1].color, Rgb(0x008000)); // the diamond
    EXPECT_EQ(strips[2].color, Rgb(0x000080));
    // Square corners four pixels out, the diamond's tips five.
    EXPECT_EQ(strips[0].points[0], VS_Vector(-26, -4, 0));
    // The key stands at (0, 5) and the diamond's first tip is five below it, at (0, 0). For the
    // square the first corner is (-30 + 4, 0 - 4) = (-26, -4).
    EXPECT_EQ(strips[1].points[0], VS_Vector(0, 0, 0));
    // The first key's arrow points left of it, the last key's right.
    EXPECT_EQ(arrows[0].points[1], VS_Vector(-39, -5, 0));
    // The corner lies nine pixels out from the key at 30 and five up, the mirror image of the
    // first key's (-30 - 9, -5).
    EXPECT_EQ(arrows[1].points[1], VS_Vector(39, 5, 0));
}

TEST_F(PegDrawing, RingIsThickWithinTheDurationAnOutlineOutsideAndUnpickableThere)
{
    // With ten frames starting at 2 the peg covers frames 2 to 11. Frame 12 is thus the first one
    // after its end, and frames 2 and 3 are inside.
    m_peg->SetStartFrame(2);
    SP_PegDrawingObj drawing(m_peg);
    drawing.DrawCurrentFrameIndicator(m_ops.GetVisualBuilder(), m_ops, 2, 9, nullptr);
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleStrip));
    EXPECT_EQ(m_canvas.m_drawn[0].color, Rgb(0x0000FF));
    m_canvas.Clear();
    // Past its end the peg rests on the path's last point, so the outline is centred on x = 30.
    drawing.DrawCurrentFrameIndicator(m_ops.GetVisualBuilder(), m_ops, 12, 9, nullptr);
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].kind, static_cast<unsigned>(VS_CanvasCode::Polyline));
    // Nine pixels around the peg's place.
    for (const VS_Vector& v : m_canvas.m_drawn[0].points)
        EXPECT_NEAR(std::hypot(v.x - 30.0f, v.y), 9.0f, 1e-3f);

    GR_PickingColorTransform picking;
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    drawing.SetPicking(true);
    m_canvas.Clear();
    drawing.DrawCurrentFrameIndicator(m_ops.GetVisualBuilder(), m_ops, 12, 9, nullptr);
    // Neither drawn nor registered: an entry in the picking table for a ring that cannot be hit
    // would shift the index of the objects after it.
    EXPECT_TRUE(m_canvas.m_drawn.empty());
    EXPECT_EQ(picking.GetObjectCount(), 0u);
    drawing.DrawCurrentFrameIndicator(m_ops.GetVisualBuilder(), m_ops, 3, 9, nullptr);
    ASSERT_EQ(picking.GetObjectCount(), 1u);
    // Registered objects are numbered from 1, so the first one is found under the colour of index
    // 1.
    const auto* ring = dynamic_cast<SP_PickableFramePointObj*>(picking.At(GR_PickingColorTransform::IndexColor(1)));
    ASSERT_NE(ring, nullptr);
    // The ring carries the current-frame marker and not the number 3 it was drawn at, which sets
    // it apart from the tick of frame 3.
    EXPECT_EQ(ring->GetFramePoint(), AS_CellIterator::CURRENT_FRAME);
    EXPECT_EQ(ring->GetPeg(), m_peg);
    // The transform is a local while m_ops belongs to the fixture, so it is detached before it
    // goes out of scope.
    m_ops.SetColorTransform(nullptr);
}

TEST_F(PegDrawing, PivotPathIsSampledEveryTenthOrTwentiethOfAFrameUpToTheLastFrame)
{
    struct Case
    {
        bool appliesToScaling;
        int loops;
        size_t vertices;
    };
    // Nine steps at ten samples a frame make 90 vertices, and at twenty a frame 180. Three cycles
    // have 27 steps, hence 270.
    for (Case c : {Case{false, 1, 90u}, Case{true, 1, 180u}, Case{false, 3, 270u}}) {
        Motion().pivotAppliesToScaling = c.appliesToScaling;
        Loop(c.loops);
        m_canvas.Clear();
        SP_PegDrawingObj drawing(m_peg);
        drawing.DrawPivotPath(m_ops.GetVisualBuilder(), m_ops, false, true, 0);
        const std::vector<RecordingCanvas::Drawn> lines = Polylines();
        ASSERT_FALSE(lines.empty());
        // All cycles share one polyline here, unlike the motion path, which gets a polyline for
        // each pass.
        EXPECT_EQ(lines[0].points.size(), c.vertices) << c.appliesToScaling << c.loops;
        EXPECT_EQ(lines[0].color, Rgb(0xFF0000));
        // The first pass ends on the last frame: the path's end, the pivot standing at the origin.
        const VS_Vector last = lines[0].points[c.vertices / static_cast<size_t>(c.loops) - 1];
        EXPECT_NEAR(last.x, 30.0f, 1e-4f);
        EXPECT_NEAR(last.y, 0.0f, 1e-4f);
    }
}

// A ghost needs two things: the peg must be the iterator's current one, and the child element must
// be visible in the scene. The three counts 0, 1 and 0 take these conditions away one at a time.
// Ghosts are recognised by their colour among the polylines.
TEST_F(PegDrawing, GhostsFollowTheSceneVisibleElementsOfTheCurrentPegOnly)
{
    AS_SPCompositionOrder& order = Order();
    ASSERT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(2004), order.GetIdxFromLevelId(2003)));
    auto* element = dynamic_cast<AS_BaseLevelElement*>(Scene().GetLevelPtr(2004));
    // A point away from the origin, so the later comparison would notice if drawing the ghost
    // changed it.
    element->SetFourthPoint(C3DPoint(3.0f, 4.0f, 0.0f));
    const C3DPoint stored = element->GetFourthPoint();
    const auto ghosts = [this] {
        m_canvas.Clear();
        SP_PegDrawingObj(m_peg).DrawCatmullCurve(m_ops, false, true, false, 0, false, false);
        size_t count = 0;
        for (const RecordingCanvas::Drawn& d : Polylines())
            count += d.color == Rgb(0x4178A0) ? 1 : 0;
        return count;
    };

    // Selecting the child is not enough: the current level is then the element and not the peg,
    // and no ghost appears.
    AS_GlobalCellIteratorObservable.SetSelection(element);
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), element);
    EXPECT_EQ(ghosts(), 0u);
    MakeCurrent();
    EXPECT_EQ(ghosts(), 1u);
    // Drawing is free of side effects on the scene: the element's point and the model matrix are
    // as they were before the ghost was drawn.
    EXPECT_EQ(element->GetFourthPoint(), stored);
    EXPECT_EQ(m_ops.GetModelMatrix(), VS_Matrix());
    order.SetSceneVisible(order.GetIdxFromLevelId(2004), false);
    EXPECT_EQ(ghosts(), 0u);
}

TEST_F(PegDrawing, PivotPathAndSelectedKeyShowOnlyOnTheIteratorsCurrentPeg)
{
    const auto draw = [this] {
        m_canvas.Clear();
        SP_PegDrawingObj(m_peg).DrawCatmullCurve(m_ops, true, false, false, 0, true, true);
    };
    const auto countColor = [this](unsigned kind, VS_RGBA color) {
        size_t count = 0;
        for (const RecordingCanvas::Drawn& d : m_canvas.OfKind(kind))
            count += d.color == color ? 1 : 0;
        return count;
    };
    AS_GlobalCellIteratorObservable.SetSelection(Scene().GetLevelPtr(2004));
    draw();
    EXPECT_EQ(countColor(VS_CanvasCode::Polyline, Rgb(0xFF0000)), 0u);
    EXPECT_EQ(countColor(VS_CanvasCode::TriangleStrip, Rgb(0x0000FF)), 1u); // the ring only

    // Key numbers start at 0, so 1 is the second and last key of the two-key path.
    AS_GlobalCellIteratorObservable.SelectSplinePoint(m_peg, 1);
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr(), m_peg);
    draw();
    EXPECT_EQ(countColor(VS_CanvasCode::Polyline, Rgb(0xFF0000)), 1u);
    EXPECT_EQ(countColor(VS_CanvasCode::TriangleStrip, Rgb(0x0000FF)), 2u); // the last key and the ring
    EXPECT_EQ(m_canvas.m_lineWidth, 1.0f);
}

// A picking pass through the software picking canvas names the part of the peg under each pixel.
TEST_F(PegDrawing, PickingPassNamesThePathItsKeysTicksAndRing)
{
    constexpr int kSize = PlanningDrawing::kWindow;
    VS_PickingCanvas canvas(kSize, kSize, false);
    m_ops.SetVisualCanvas(&canvas);
    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginDrawForPicking(&canvas, m_ops));
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    SP_PegDrawingObj drawing(m_peg);
    drawing.SetPicking(true);
    drawing.DrawCatmullCurve(m_ops, false, false, true, 5, true, true);
    m_ops.SetPickingMode(CGraphicOps::NoPicking);
    picker.EndDraw();

    // World (x, y) lies on pixel (50 + x, 50 - y).
    const auto pickAt = [&](int x, int y) { return picker.PickAt(50 + x, 50 - y, 0); };
    const auto* key = dynamic_cast<SP_PickableSplinePointObj*>(pickAt(-30, 0));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetPointNumber(), 0);
    EXPECT_NE(dynamic_cast<SP_PickableSplinePointObj*>(pickAt(-36, 0)), nullptr); // the arrow
    // At x = -20 only the line itself is near: the ticks of frames 1 and 2 stand at -23.3 and
    // -16.7, and the first key's square ends at -26.
    const auto* path = dynamic_cast<SP_PickablePegLevelObj*>(pickAt(-20, 0));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPathKind(), SP_PickablePegLevelObj::eMotionPath);
    EXPECT_EQ(path->GetPeg(), m_peg);
    // Frame 2 lies 13.3 units along; its tick reaches seven pixels up.
    const auto* tick = dynamic_cast<SP_PickableFramePointObj*>(picker.PickAt(50 - 17, 50 - 4, 1));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetFramePoint(), 2);
    // The ring around frame 5 (x = 3.3) is about nine pixels out.
    const auto* ring = dynamic_cast<SP_PickableFramePointObj*>(picker.PickAt(53, 50 - 9, 1));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetFramePoint(), AS_CellIterator::CURRENT_FRAME);
    // This pixel is world (0, 30), well away from the path, and an empty spot yields null.
    EXPECT_EQ(picker.PickAt(50, 20, 0), nullptr);
    picker.EndPicking();
    // The picking canvas is a local, so m_ops gets the fixture's canvas back before it is gone.
    m_ops.SetVisualCanvas(&m_canvas);
}

// While a drag redraws the views, a tick is left out when its stroke cannot reach the view or when it falls in the
// pixel of the tick drawn before it; the ticks drawn are the very ticks of a full drawing. The selected tick stays.
TEST_F(PegDrawing, ADragDrawsTheTicksThatShowInPixelsOfTheirOwn)
{
    struct Case
    {
        const char* name;
        C3DPoint first;
        C3DPoint last;
        int selected;
        std::vector<int> kept;
    };
    // One unit a pixel, the window 0 to 100 with the origin at 50; a tick may reach 15 pixels beyond it. Crowded, the
    // ticks stand at 50.5, 50.7, ... 52.3.
    const std::vector<Case> cases = {
        {"apart", C3DPoint(-30, 0, 0), C3DPoint(30, 0, 0), -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"crowded", C3DPoint(0.5f, 0, 0), C3DPoint(2.3f, 0, 0), -1, {0, 3, 8}},
        {"crowded, selected", C3DPoint(0.5f, 0, 0), C3DPoint(2.3f, 0, 0), 2, {0, 2, 3, 8}},
        {"beyond the view", C3DPoint(-200, 0, 0), C3DPoint(200, 0, 0), -1, {4, 5}},
    };
    // Crowded, the ticks of frames 0 to 2 fall in pixel 50, 3 to 7 in 51, and 8 and 9 in 52, so
    // the first of each stays: 0, 3, 8. Beyond the view, a step is 44.4 units: frames 3 and 6 land
    // at -16.7 and 116.7, just outside the reach of -15 to 115, which leaves 4 and 5.
    SP_PegDrawingObj drawing(m_peg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPath(c.first, c.last);
        m_canvas.Clear();
        drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), c.selected, false);
        const std::vector<RecordingCanvas::Drawn> all = Ticks();
        ASSERT_EQ(all.size(), static_cast<size_t>(kDuration));
        m_canvas.Clear();
        {
            // The scope turns live editing on and its end turns it off again, so the block holds
            // just the one drawing.
            const VS_LiveEdit::Scope live;
            drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), c.selected, false);
        }
        const std::vector<RecordingCanvas::Drawn> thinned = Ticks();
        ASSERT_EQ(thinned.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            // The full drawing has a tick on each frame, so a kept frame number is also its index
            // there.
            const RecordingCanvas::Drawn& full = all[static_cast<size_t>(c.kept[i])];
            EXPECT_EQ(thinned[i].color, full.color) << c.kept[i];
            for (size_t end = 0; end < 2; ++end) {
                EXPECT_EQ(thinned[i].points[end].x, full.points[end].x) << c.kept[i];
                EXPECT_EQ(thinned[i].points[end].y, full.points[end].y) << c.kept[i];
            }
        }
    }
    EXPECT_FALSE(VS_LiveEdit::IsOn());
}

// On a canvas that takes segments in device pixels, a drag hands over the very ticks the world's vertices give, in
// one list, their ends where the device shows the full drawing's ends; the selected tick comes last in its own
// colour. A looping peg's ticks are found through the peg's lookup, the others straight from the path's cache.
TEST_F(PegDrawing, ADragHandsTheKeptTicksToTheCanvasInDevicePixels)
{
    struct Case
    {
        const char* name;
        C3DPoint first;
        C3DPoint last;
        int selected;
        int loops;
    };
    const std::vector<Case> cases = {
        {"apart", C3DPoint(-30, 0, 0), C3DPoint(30, 0, 0), -1, 0},
        {"slanted", C3DPoint(-30, -20, 0), C3DPoint(25, 35, 0), -1, 0},
        {"crowded, selected", C3DPoint(0.5f, 0, 0), C3DPoint(2.3f, 0, 0), 2, 0},
        {"beyond the view", C3DPoint(-200, 0, 0), C3DPoint(200, 0, 0), 7, 0},
        {"looping", C3DPoint(-40, 10, 0), C3DPoint(-20, -10, 0), 12, 3},
    };
    // In the looping case each cycle moves the peg by (20, -20), from (-40, 10) to (20, -50) over
    // three cycles, and selected frame 12 lies in the second one. Beyond the view, selected frame
    // 7 stands at x = 111, out of reach, and is drawn all the same.
    SP_PegDrawingObj drawing(m_peg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPath(c.first, c.last);
        if (c.loops > 0)
            Loop(c.loops);
        // Set afresh each time round, since the case before leaves the flag on.
        m_canvas.m_takesDeviceLines = false;
        m_canvas.Clear();
        {
            const VS_LiveEdit::Scope live;
            drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), c.selected, false);
        }
        const std::vector<RecordingCanvas::Drawn> world = Ticks();
        // With no ticks the comparison below would pass without checking anything.
        ASSERT_FALSE(world.empty());
        m_canvas.m_takesDeviceLines = true;
        m_canvas.Clear();
        {
            const VS_LiveEdit::Scope live;
            drawing.DrawMotionPathFramePoints(m_ops.GetVisualBuilder(), m_ops, Path(), c.selected, false);
        }
        // The segments take one route or the other; a line list here would mean ticks drawn twice.
        EXPECT_TRUE(m_canvas.OfKind(VS_CanvasCode::LineList).empty());
        std::vector<RecordingCanvas::Drawn> device;
        for (const RecordingCanvas::Drawn& list : m_canvas.m_deviceLines)
            for (size_t i = 0; i + 1 < list.points.size(); i += 2)
                device.push_back({0, {list.points[i], list.points[i + 1]}, list.color, 0.0f, 0.0f});
        ASSERT_EQ(device.size(), world.size());
        // The selected tick is the only one not in the ticks' colour: it moves from its place in the run to the end.
        const VS_RGBA tickColour = Rgb(0x800000);
        std::vector<RecordingCanvas::Drawn> expected;
        for (const RecordingCanvas::Drawn& tick : world)
            if (tick.color == tickColour)
                expected.push_back(tick);
        for (const RecordingCanvas::Drawn& tick : world)
            if (tick.color != tickColour)
                expected.push_back(tick);
        // One list for the ordinary ticks and, when a frame is selected, a second one for its
        // colour.
        EXPECT_EQ(m_canvas.m_deviceLines.size(), c.selected >= 0 ? 2u : 1u);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(device[i].color, expected[i].color) << i;
            for (size_t end = 0; end < 2; ++end) {
                VS_Vector seen;
                m_ops.WorldToDevice(expected[i].points[end], seen);
                // A small tolerance, as the two ends reach device pixels by different routes; the
                // drag test above compares world vertices exactly.
                EXPECT_NEAR(device[i].points[end].x, seen.x, 1e-3) << i;
                EXPECT_NEAR(device[i].points[end].y, seen.y, 1e-3) << i;
            }
        }
        // The cases share one peg, so looping is switched off before the next one sets its path.
        m_peg->SetLoopFlag(false);
    }
    EXPECT_FALSE(VS_LiveEdit::IsOn());
}
