#include "app/drawtools/DT_BrushTool.h"
#include "app/drawtools/CFreehandTool.h"
#include "app/drawtools/DT_BrushSelectionTool.h"
#include "app/drawtools/DT_FreehandRecorder.h"

#include "app/drawtools/support/DrawingViewFixture.h"
#include "app/views/OverlayTestCanvas.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// A canvas that refuses every frame, as a window that cannot be drawn on at the moment.
class RefusingCanvas : public VS_VectorizationCanvas
{
public:
    RefusingCanvas() : VS_VectorizationCanvas(8, 8) {}
    bool BeginDraw(bool, bool) override { return false; }
};

struct Extent
{
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    void Add(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    double Size() const { return high >= low ? high - low : 0.0; }
};

} // namespace

TEST(DT_BrushToolScale, WholeMagnificationUpToThreeAndWholeReductionsThatFit)
{
    struct Case
    {
        int length;
        float scale;
    };
    Case const cases[] = {{100, 3.0f},  {600, 3.0f},  {683, 2.0f},  {1000, 2.0f}, {1025, 1.0f},
                          {2048, 1.0f}, {2049, 0.5f}, {3000, 0.5f}, {4096, 0.5f}, {4097, 1.0f / 3.0f}};
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(DT_BrushTool::ScaleFor(c.length), c.scale) << c.length;
}

TEST(DT_BrushToolScale, BoxMapsOntoTheBitmapAndBack)
{
    UT_Rect box(10, 20, 610, 120);
    VS_Matrix toBitmap;
    VS_Matrix fromBitmap;
    ASSERT_TRUE(DT_BrushTool::CalculateTransformationMatrix(box, toBitmap, fromBitmap));
    EXPECT_EQ(box.Left(), 0);
    EXPECT_EQ(box.Top(), 0);
    EXPECT_EQ(box.Right(), 1800);
    EXPECT_EQ(box.Bottom(), 300);
    VS_Vector const corner = toBitmap.TransformVector(VS_Vector(610, 120, 0));
    EXPECT_FLOAT_EQ(corner.x, 1800.0f);
    EXPECT_FLOAT_EQ(corner.y, 300.0f);
    VS_Vector const back = fromBitmap.TransformVector(VS_Vector(1800, 300, 0));
    EXPECT_FLOAT_EQ(back.x, 610.0f);
    EXPECT_FLOAT_EQ(back.y, 120.0f);
}

// A stroke between 2049 and 4095 pixels long used to keep its full size and run off the bitmap.
TEST(DT_BrushToolScale, BoxesUpToTwiceTheBitmapFitAfterReduction)
{
    UT_Rect box(0, 0, 3000, 100);
    VS_Matrix toBitmap;
    VS_Matrix fromBitmap;
    ASSERT_TRUE(DT_BrushTool::CalculateTransformationMatrix(box, toBitmap, fromBitmap));
    EXPECT_LE(box.Right(), 2048);
    EXPECT_EQ(box.Bottom(), 300);
}

TEST(DT_BrushToolScale, EmptyBoxIsRefusedUntouched)
{
    for (UT_Rect const empty : {UT_Rect(5, 5, 5, 40), UT_Rect(5, 5, 40, 5), UT_Rect()}) {
        UT_Rect box = empty;
        VS_Matrix toBitmap;
        VS_Matrix fromBitmap;
        EXPECT_FALSE(DT_BrushTool::CalculateTransformationMatrix(box, toBitmap, fromBitmap));
        EXPECT_EQ(box.Right(), empty.Right());
        EXPECT_EQ(box.Bottom(), empty.Bottom());
    }
}

TEST(DT_BrushToolScale, FittingToleranceStaysWithinItsRange)
{
    EXPECT_DOUBLE_EQ(DT_BrushTool::FittingTolerance(0.0), 0.7);
    EXPECT_DOUBLE_EQ(DT_BrushTool::FittingTolerance(2.0), 2.0);
    EXPECT_DOUBLE_EQ(DT_BrushTool::FittingTolerance(10.0), 4.0);
}

// The drawing view with the real brushes. At the view's zoom one model unit is some 63 pixels: the pen goes from 0
// to 1 unit, and the pressure sets the radius.
class DT_BrushToolTest : public DrawingViewFixture
{
protected:
    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        // The user draws in the drawing view, which has the focus.
        Host().drawingViewInFocus = true;
        for (ToolEnum tool : {ToolEnum::Brush, ToolEnum::Eraser, ToolEnum::BrushSelection, ToolEnum::Line})
            Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, tool);
        RebuildManager();
    }

    CGraphicOps& Ops() { return View().GetGrOps(); }

    // The radius in pixels at full pressure.
    double FullRadius() { return Ops().ModelToDevice(1.0); }

    void UsePen(ToolEnum tool, uint32_t smoothing = 1)
    {
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        pen.SetMinSize(0);
        pen.SetMaxSize(1);
        pen.SetSmoothing(smoothing);
        pen.SetColorID(CM_ColorId_t(CM_kDefaultColorId));
        Manager().SelectTool(tool);
    }

    // A pen of one size in whole model units, about the given pixels at this zoom; the size in pixels it has.
    double UsePenOfPixels(ToolEnum tool, double pixels)
    {
        uint32_t const size = static_cast<uint32_t>(std::lround(Ops().DeviceToModel(pixels)));
        UsePen(tool);
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        pen.SetMinSize(size);
        pen.SetMaxSize(size);
        Manager().SelectTool(tool);
        return Ops().ModelToDevice(static_cast<double>(size));
    }

    DT_BrushTool& Brush(ToolEnum tool)
    {
        return dynamic_cast<DT_BrushTool&>(*Manager().GetTool(ToolTypeEnum::VectorToolType, tool));
    }

    // A straight pen stroke along y = 50 whose pressure rises from `from` to `to`.
    void RisingStroke(double x0, double x1, qreal from, qreal to, int samples = 33)
    {
        std::vector<PenSample> run;
        for (int i = 0; i < samples; ++i) {
            double const t = static_cast<double>(i) / (samples - 1);
            run.push_back({QPointF(x0 + t * (x1 - x0), 50.0), from + t * (to - from)});
        }
        PenStroke(run);
    }

    int StrokeCount() const
    {
        GR_VectorDrawingObj const* drawing = CurrentVectorDrawing();
        if (!drawing)
            return 0;
        int count = 0;
        for (int i = 0; i < drawing->GetLayerCount(); ++i)
            count += drawing->GetLayerAt(static_cast<unsigned>(i))->GetStrokeCount();
        return count;
    }

    // The device points of the layer's contours.
    std::vector<GR_Point2d> DevicePoints(GR_Layer const& layer)
    {
        std::vector<GR_Point2d> points;
        for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
            GR_BezierPath2d const& path = stroke->GetPath();
            for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
                GR_Point2d device;
                Ops().ModelToDevice(path.GetPoint(i), device);
                points.push_back(device);
            }
        }
        return points;
    }

    Extent HeightBetween(std::vector<GR_Point2d> const& points, double x0, double x1)
    {
        Extent extent;
        for (GR_Point2d const& p : points) {
            if (p.x >= x0 && p.x <= x1)
                extent.Add(p.y);
        }
        return extent;
    }
};

TEST_F(DT_BrushToolTest, RisingPressureGivesOneBrushLayerThatWidensUnderOneUndoEntry)
{
    UsePen(ToolEnum::Brush);
    std::size_t const undos = UndoCount();
    RisingStroke(20, 180, 0.0, 0.6);

    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 1);
    GR_Layer* layer = drawing->GetTopLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetLayerType(), GR_Layer::PencilLayer);
    EXPECT_GE(layer->GetStrokeCount(), 1);
    std::vector<GR_Point2d> const points = DevicePoints(*layer);
    double const thin = HeightBetween(points, 35, 55).Size();
    double const thick = HeightBetween(points, 145, 165).Size();
    EXPECT_GT(thin, 2.0);
    EXPECT_GT(thick, 2.0 * thin) << thin << " then " << thick;
    EXPECT_LE(thick, 2 * 0.6 * FullRadius() + 4.0);
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_String("Brush Stroke"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    EXPECT_FLOAT_EQ(Brush(ToolEnum::Brush).GetOverlayRadius(), -1.0f);
}

TEST_F(DT_BrushToolTest, ClickGivesARoundDotOfThePressuresSize)
{
    UsePen(ToolEnum::Brush);
    PenStroke({{QPointF(100, 50), 0.25}});
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing->GetTopLayer(), nullptr);
    std::vector<GR_Point2d> const points = DevicePoints(*drawing->GetTopLayer());
    Extent width;
    Extent height;
    for (GR_Point2d const& p : points) {
        width.Add(p.x);
        height.Add(p.y);
    }
    // The view may stretch one axis against the other; the disc's area does not depend on that.
    double const diameter = 2 * 0.25 * FullRadius();
    EXPECT_NEAR(width.Size() * height.Size(), diameter * diameter, 0.2 * diameter * diameter);
    EXPECT_NEAR((width.low + width.high) / 2, 100.0, 2.0);
    EXPECT_NEAR((height.low + height.high) / 2, 50.0, 2.0);
}

TEST_F(DT_BrushToolTest, StrokeInEmptyCellCreatesTheDrawingAndOneUndoRemovesBoth)
{
    GoTo(Ink(), 3);
    ASSERT_EQ(CurrentVectorDrawing(), nullptr);
    UsePen(ToolEnum::Brush);
    std::size_t const undos = UndoCount();
    RisingStroke(30, 170, 0.1, 0.3);
    ASSERT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(CurrentVectorDrawing()->GetLayerCount(), 1);
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_String("New Drawing"));

    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(UndoCount(), undos);
}

TEST_F(DT_BrushToolTest, EraserWipesWhatItCoversInOneStep)
{
    UsePen(ToolEnum::Brush);
    RisingStroke(40, 160, 0.1, 0.1);
    ASSERT_GT(StrokeCount(), 0);
    // A second stroke far from the first, beyond the eraser's reach.
    PenStroke({{QPointF(100, 90), 0.1}, {QPointF(120, 90), 0.1}});
    int const both = StrokeCount();
    std::size_t const undos = UndoCount();

    UsePen(ToolEnum::Eraser);
    RisingStroke(10, 190, 0.25, 0.25);
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_String("Erase"));
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    ASSERT_NE(drawing, nullptr);
    int const left = StrokeCount();
    EXPECT_LT(left, both);
    EXPECT_GT(left, 0);
    // What is left lies below the eraser's trail.
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        for (GR_Point2d const& p : DevicePoints(*drawing->GetLayerAt(static_cast<unsigned>(i))))
            EXPECT_GT(p.y, 62.0);
    }
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_BrushToolTest, EraserInEmptyCellChangesNothing)
{
    GoTo(Ink(), 3);
    UsePen(ToolEnum::Eraser);
    std::size_t const undos = UndoCount();
    RisingStroke(20, 180, 0.25, 0.25);
    EXPECT_EQ(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(UndoCount(), undos);
}

TEST_F(DT_BrushToolTest, EraserTrailTakesTheViewBackgroundColour)
{
    PR_Preferences::GetInstance()->m_useSceneBGColor = true;
    PR_Preferences::GetInstance()->m_drawingViewBGColor = 0x00FF0000; // blue in the third byte
    UsePen(ToolEnum::Eraser);
    MousePress(QPoint(50, 50));
    EXPECT_EQ(Brush(ToolEnum::Eraser).GetColor(), VS_RGBA(0, 0, 255, 255));
    MouseRelease(QPoint(50, 50));
}

TEST_F(DT_BrushToolTest, BrushSelectionChangesNothing)
{
    UsePen(ToolEnum::Brush);
    RisingStroke(40, 160, 0.1, 0.1);
    int const strokes = StrokeCount();
    ASSERT_GT(strokes, 0);
    std::size_t const undos = UndoCount();
    UsePen(ToolEnum::BrushSelection);
    RisingStroke(10, 190, 0.25, 0.25);
    EXPECT_EQ(StrokeCount(), strokes);
    EXPECT_EQ(UndoCount(), undos);
}

TEST_F(DT_BrushToolTest, EverySampleOfALongRunReachesTheRecorder)
{
    // No smoothing, so the recording keeps one point per sample after the release.
    UsePen(ToolEnum::Brush, 0);
    std::vector<PenSample> run;
    for (int i = 0; i < 1000; ++i)
        run.push_back({QPointF(10 + i % 180, 10 + (i / 180) * 15), 0.05});
    PenStroke(run);
    DT_FreehandRecorder* recorder = Brush(ToolEnum::Brush).GetRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->GetPath().GetNumPoints(), 1000u);
}

// Samples of a move during which the canvas cannot be drawn on used to be lost, so the traced stroke differed from
// the one the user drew.
TEST_F(DT_BrushToolTest, SamplesAreRecordedWhileTheCanvasCannotDraw)
{
    UsePen(ToolEnum::Brush, 0);
    DT_BrushTool& brush = Brush(ToolEnum::Brush);
    RefusingCanvas refusing;
    VS_Canvas* const shown = Ops().SetVisualCanvas(&refusing);
    brush.OnLButtonDown(PL_Keyboard::Flags(), UT_Point(20, 50), 1.0f);
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    for (int i = 1; i <= 10; ++i) {
        points.emplace_back(20 + 10 * i, 50);
        pressures.push_back(0.5f);
    }
    brush.OnMouseMove(PL_Keyboard::Flags(), points.data(), pressures.data(), 10);
    brush.OnLButtonUp(PL_Keyboard::Flags(), points.back());
    Ops().SetVisualCanvas(shown);
    ASSERT_NE(brush.GetRecorder(), nullptr);
    EXPECT_EQ(brush.GetRecorder()->GetPath().GetNumPoints(), 11u);
    std::vector<GR_StrokeData*> contours;
    EXPECT_TRUE(brush.Vectorize(contours, 0.0, false));
    EXPECT_FALSE(contours.empty());
    for (GR_StrokeData* contour : contours)
        delete contour;
}

// Between frames the painter canvas cannot be drawn on, so the trail of a stroke in progress used to stay invisible
// until the pen was lifted: the tool's part of a full redraw now paints what was recorded so far.
TEST_F(DT_BrushToolTest, RedrawDuringAStrokePaintsWhatWasRecorded)
{
    UsePen(ToolEnum::Brush, 0);
    DT_BrushTool& brush = Brush(ToolEnum::Brush);
    auto primitivesOfARedraw = [&] {
        OverlayTestCanvas canvas;
        VS_Canvas* const shown = Ops().SetVisualCanvas(&canvas);
        brush.Draw(Ops());
        Ops().SetVisualCanvas(shown);
        return canvas.m_primitives.size();
    };
    canvas_test::Tablet(Widget(), QEvent::TabletPress, QPointF(30, 50), 0.5);
    canvas_test::Mouse(Widget(), QEvent::MouseButtonPress, QPoint(30, 50));
    for (int x = 35; x <= 170; x += 5) {
        canvas_test::Tablet(Widget(), QEvent::TabletMove, QPointF(x, 50), 0.5);
        canvas_test::Mouse(Widget(), QEvent::MouseMove, QPoint(x, 50));
    }
    EXPECT_GT(primitivesOfARedraw(), 0u);
    canvas_test::Tablet(Widget(), QEvent::TabletRelease, QPointF(170, 50), 0.0);
    canvas_test::Mouse(Widget(), QEvent::MouseButtonRelease, QPoint(170, 50));
    // The finished stroke belongs to the drawing now, which draws it.
    EXPECT_EQ(primitivesOfARedraw(), 0u);
}

// A thick line is drawn as discs of its thickness round its centre line. Cut only where the trail's outline crosses
// that centre, the discs of the cut ends covered the trail again, and a line as wide as the trail or wider came out
// whole.
TEST_F(DT_BrushToolTest, EraserKeepsTheInkOfThickLinesOutOfItsTrail)
{
    struct Case
    {
        double linePixels;
        double eraserPixels;
    } const cases[] = {{2.0, 1.0}, {4.0, 2.0}, {4.0, 4.0}, {3.0, 8.0}};
    // As far out as a new project's view shows the paper, where pens of a few model units are a few pixels.
    VL_View& view = *Manager().GetViewParameters();
    view.SetBaseZoomFactor(view.GetCurrentZoomFactor() / 700.0);
    view.SetupGraphicOps(Ops(), 0);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.linePixels) + " px line, " + std::to_string(c.eraserPixels) + " px eraser");
        double const thickness = UsePenOfPixels(ToolEnum::Line, c.linePixels);
        MouseDrag({QPoint(20, 50), QPoint(180, 50)});
        double const radius = UsePenOfPixels(ToolEnum::Eraser, c.eraserPixels);
        MouseDrag({QPoint(100, 10), QPoint(100, 50), QPoint(100, 90)});

        GR_VectorDrawingObj const* drawing = CurrentVectorDrawing();
        ASSERT_NE(drawing, nullptr);
        Extent left;
        Extent right;
        for (int i = 0; i < drawing->GetLayerCount(); ++i) {
            for (GR_VectorStroke const* stroke : drawing->GetLayerAt(static_cast<unsigned>(i))->GetStrokeSnapshot()) {
                if (stroke->GetLineStyle().GetLineType() != GR_LineStyle::ThickLine)
                    continue;
                GR_BezierPath2d const& path = stroke->GetPath();
                for (unsigned k = 0; k < path.GetNumPoints(); ++k) {
                    GR_Point2d device;
                    Ops().ModelToDevice(path.GetPoint(k), device);
                    (device.x < 100.0 ? left : right).Add(device.x);
                }
            }
        }
        // The line's ink ends where the trail begins, on both sides of it.
        EXPECT_LE(left.high + thickness, 100.0 - radius + 0.5) << "left of the trail";
        EXPECT_GE(right.low - thickness, 100.0 + radius - 0.5) << "right of the trail";
        EXPECT_NEAR(left.low, 20.0, 1.0);
        EXPECT_NEAR(right.high, 180.0, 1.0);
        EXPECT_TRUE(CurrentDrawingIsSound());
        // The next case on empty paper again.
        ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
        ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
        ASSERT_EQ(StrokeCount(), 0);
    }
}
