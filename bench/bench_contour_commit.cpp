// One anchor drag of the contour editor committed in a drawing of 1000 strokes: press on the middle anchor of one
// selected stroke, drag it a few pixels, release. The release replaces the stroke as one undo entry and rebuilds the
// selection; every release of the tool waits on it. The yardstick does the bare job plainly: the same stroke erased
// and its moved copy inserted through the drawing's editing interface in one bracket, without undo entry or
// selection. Prints both times and their ratio.
//
// One stroke edited in a layer of 10,000, through the same manager and view on the painter canvas: the polyline tool
// inserts a segment from the middle of a long stroke, which it cuts (the halves replace the stroke in its layer), and
// the view repaints, drawing the drawing through the canvas renderers; then the edit is undone and the view repaints
// again. The layer that changed is recorded again at each repaint, and each of the two steps must fit a frame of
// 16 ms. The yardstick strokes the same 10,000 strokes with Qt's painter into an image of the view's size. The same
// edit runs again in a layer where the small strokes are closed cells filled with colours: there the layer has a
// topology whose colours the edit resolves, and its record holds the fills.
#include "OneDrawingProject.h"
#include "PainterCanvasStart.h"
#include "RatioReporter.h"

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_PolylineTool.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/support/DrawingTestSupport.h"
#include "render/editor/CCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace DrawingTestSupport;
using namespace canvas_test;

constexpr int kStrokes = 1000;
// The dragged stroke: a polyline of three anchors in the middle of the view, its middle anchor at the origin.
constexpr double kDraggedHalfWidth = 20.0;
// How far each drag takes the middle anchor, in device pixels, alternately up and back down: far enough from the
// stroke that snapping to contours leaves the pointer alone.
constexpr int kDragPixels = 15;
// The same move in model units for the yardstick (the view shows 2 units in 100 pixels of height).
constexpr double kPlainMove = 0.3;

class FocusedHost : public DT_ToolHost
{
public:
    bool DrawingViewInFocus() const override { return true; }
    bool XSheetInFocus() const override { return false; }
    bool IsInteractivePlaybackRunning() const override { return false; }
};

GR_BezierPath2d DraggedPath(double middleY)
{
    return MakePolylinePath({{-kDraggedHalfWidth, -10.0}, {0.0, middleY}, {kDraggedHalfWidth, -10.0}});
}

// 999 small strokes in a grid well away from the view's centre, and the dragged one at the centre.
GR_VectorDrawingObj* MakeDrawing()
{
    auto* content = new GR_VectorDrawingObj();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    bench_support::AddRowsOfSmallStrokes(*layer, kStrokes - 1, 200.0, 200.0);
    AddStroke(*layer, MakeStrokeData(DraggedPath(0.0), {}, {}, MakeHairLine(1)));
    return content;
}

// A project with one vector level whose first cell holds the drawing, the real drawing tool manager attached to a
// canvas view on the painter canvas, and the tool current (the contour editor unless another is named).
class Editor
{
public:
    explicit Editor(GR_VectorDrawingObj* drawing = MakeDrawing(),
                    DT_DrawingToolManager::ToolEnum tool = DT_DrawingToolManager::ToolEnum::ContourEditor)
        : m_project(drawing)
    {
        AS_CellIteratorObserverData data;
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);

        m_manager = std::make_unique<DT_DrawingToolManager>(&m_project.Project());
        m_attached = std::make_unique<AttachedView<QDSCanvasWidget>>();
        m_attached->view.SetToolManager(m_manager.get());
        m_manager->SetDrawingView(&m_attached->view);
        m_attached->Paint();
        m_manager->SelectTool(tool);
        if (!m_manager->GetDrawingTool() || m_manager->GetDrawingObj() != &Drawing())
            throw std::logic_error("the tool is not working on the drawing");
    }
    ~Editor()
    {
        m_manager->SetDrawingView(nullptr);
        if (m_visual) {
            m_attached->view.onDraw = nullptr;
            m_attached->window.visual = nullptr;
            VS_Framework::m_pInst->DestroyCanvas(m_visual);
        }
        m_attached.reset();
        m_manager.reset();
    }

    UT_Point Device(GR_Point2d const& model) const
    {
        UT_Point device;
        m_attached->view.GetGrOps().ModelToDevice(model, device);
        return device;
    }
    void Click(UT_Point const& at) { Drag(at, at); }
    // Paints the view now, as the window does when it shows the next frame.
    void Repaint() { m_attached->canvas.repaint(); }
    // From now on the view's paints draw the drawing as a drawing view does, through the canvas renderers and the
    // cache of recorded layers; a paint without a canvas to draw on is counted.
    void DrawDrawingOnPaint()
    {
        if (!m_visual) {
            m_visual = VS_Framework::m_pInst->CreateCanvas();
            if (m_visual)
                m_visual->Create(PL_Window(&m_attached->canvas));
            m_attached->window.visual = m_visual;
            m_attached->view.GetCanvas()->SetWindow(PL_Window(&m_attached->canvas), m_visual);
        }
        m_attached->view.onDraw = [this](CGraphicOps& ops) {
            if (!ops.GetVisualBuilder())
                ++m_paintsWithoutCanvas;
            Drawing().Draw(ops);
        };
    }
    int PaintsWithoutCanvas() const { return m_paintsWithoutCanvas; }
    CDrawTool* Tool() { return m_manager->GetDrawingTool(); }
    CGraphicOps& Ops() { return m_attached->view.GetGrOps(); }
    // Press, one move and release, handed to the manager as the view hands them over.
    void Drag(UT_Point const& from, UT_Point const& to)
    {
        Send(DT_ToolManager::LeftButtonDown, PL_Keyboard::s_leftButton, from);
        Send(DT_ToolManager::MouseMove, PL_Keyboard::s_leftButton, to);
        Send(DT_ToolManager::LeftButtonUp, 0, to);
    }

    GR_VectorDrawingObj& Drawing() { return m_project.Drawing(); }
    UT_UndoRedoManager& History() { return m_project.History(); }
    // Solid colours of these ids in the scene's palette, so that fills of them are drawn in their colour.
    void AddSolidColours(std::int64_t first, int count)
    {
        CM_Palette* palette = m_project.Project().GetDopeSheetAt(0)->GetPalList()->CreateDefaultPalette();
        for (int i = 0; i < count; ++i) {
            auto colour = std::make_unique<CM_Color>(UT_String("cell"), CM_Color::kSolid, first + i, true);
            colour->AddColorMarker(CM_GradientData(0.0, CM_Rgba(40 * i, 200 - 20 * i, 90, 255)));
            palette->AddColor(std::move(colour));
        }
    }

private:
    void Send(DT_ToolManager::DrawingViewToolMessage message, uint32_t flags, UT_Point point)
    {
        float pressure = 1.0f;
        m_manager->HandleToolMessage(message, PL_Keyboard::Flags::FromBits(flags), &point, &pressure, 1,
                                     m_attached->view.GetWindow());
    }

    FocusedHost m_host;
    UT_Hook<DT_ToolHost*>::ScopedOverride m_hostOverride{DT_ToolHost::Hook(), &m_host};
    bench_support::OneDrawingProject m_project;
    std::unique_ptr<DT_DrawingToolManager> m_manager;
    std::unique_ptr<AttachedView<QDSCanvasWidget>> m_attached;
    VS_Canvas* m_visual = nullptr;
    int m_paintsWithoutCanvas = 0;
};

void BM_ContourEditorAnchorDrag(benchmark::State& state)
{
    Editor editor;
    // A click on the stroke's first segment, next to the middle anchor, selects the stroke; the drags then start on
    // that anchor.
    editor.Click(editor.Device(GR_Point2d(-0.5, -0.25)));
    UT_Point const home = editor.Device(GR_Point2d(0.0, 0.0));
    UT_Point const away(home.x, home.y - kDragPixels);
    // A first drag there and back, to make sure the drags edit the drawing.
    editor.Drag(home, away);
    editor.Drag(away, home);
    if (editor.History().GetUndoCount() != 2) {
        state.SkipWithError("the drag did not edit the drawing");
        return;
    }
    editor.History().ClearAll();
    bool out = true;
    for (auto _ : state) {
        editor.Drag(out ? home : away, out ? away : home);
        out = !out;
        state.PauseTiming();
        bool const edited = editor.History().GetUndoCount() == 1;
        editor.History().ClearAll();
        state.ResumeTiming();
        if (!edited) {
            state.SkipWithError("a drag did not edit the drawing");
            break;
        }
    }
    if (CountStrokes(editor.Drawing()) != kStrokes)
        state.SkipWithError("the drags changed the number of strokes");
}
BENCHMARK(BM_ContourEditorAnchorDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dragged stroke of the drawing: the one through the origin.
GR_VectorStroke* DraggedStroke(GR_DrawingAccess const& access)
{
    std::pair<GR_VectorStroke*, double> found{nullptr, 0.0};
    return access.GetClosestPoint(GR_Point2d(0.0, 0.0), 100.0, found) ? found.first : nullptr;
}

void BM_PlainStrokeReplacement(benchmark::State& state)
{
    Editor editor;
    GR_DrawingAccess access(nullptr);
    access.SetCurrentDrawing(&editor.Drawing());
    bool out = true;
    for (auto _ : state) {
        GR_VectorStroke* stroke = DraggedStroke(access);
        if (!stroke) {
            state.SkipWithError("the dragged stroke is gone");
            break;
        }
        GR_Layer* layer = stroke->GetCurrentLayer();
        GR_StrokeData const moved(*stroke, DraggedPath(out ? kPlainMove : 0.0));
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalMajorityResolution);
        access.Erase(stroke);
        access.Insert(moved, layer);
        guard.Commit(true);
        out = !out;
    }
    access.SetCurrentDrawing(nullptr);
    if (CountStrokes(editor.Drawing()) != kStrokes)
        state.SkipWithError("the replacements changed the number of strokes");
}
BENCHMARK(BM_PlainStrokeReplacement)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kLargeLayer = 10000;
// The small strokes of the large layer fill the upper part of the view, 100 to a row; the long stroke to cut runs
// along the band below them.
constexpr int kLargeColumns = 100;
constexpr double kCutStrokeY = -0.8;
const GR_Point2d kCutStart(-0.5, kCutStrokeY);
const GR_Point2d kCutEnd(-0.3, -0.95);

GR_Point2d SmallStrokeCorner(int i)
{
    return {-1.9 + (i % kLargeColumns) * 0.038, -0.6 + (i / kLargeColumns) * 0.015};
}

GR_BezierPath2d SmallStroke(int i)
{
    auto const [x, y] = SmallStrokeCorner(i);
    return MakePolylinePath({{x, y}, {x + 0.02, y + 0.006}, {x + 0.01, y + 0.012}});
}

GR_BezierPath2d LongStroke()
{
    return MakePolylinePath({{-1.9, kCutStrokeY}, {1.9, kCutStrokeY}});
}

// The palette colours of the filled cells.
constexpr std::int64_t kFirstCellColour = 100;
constexpr int kCellColours = 7;

// A cell's fill as the drawing tools leave it after an edit: its colour placed over the cell's box.
UT_SharedPtr<GR_Color> CellColour(int i, GR_Box2d const& box)
{
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(kFirstCellColour + i % kCellColours),
                                               GR_Color::GetDefaultMatrix(box, CM_Color::kSolid)));
}

// Lines only, or the same places taken by small closed cells, each filled inside with one of seven palette colours
// (as a coloured character sheet is): then the layer has a topology and its record starts with the fills.
GR_VectorDrawingObj* MakeLargeDrawing(bool colouredCells = false)
{
    auto* content = new GR_VectorDrawingObj();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < kLargeLayer - 1; ++i) {
        auto const [x, y] = SmallStrokeCorner(i);
        GR_BezierPath2d const cell = MakeRectanglePath(x, y, x + 0.02, y + 0.012);
        AddStroke(*layer, colouredCells ? MakeStrokeData(cell, CellColour(i, cell.GetControlBox()), {}, MakeHairLine(1))
                                        : MakeStrokeData(SmallStroke(i), {}, {}, MakeHairLine(1)));
    }
    AddStroke(*layer, MakeStrokeData(LongStroke(), {}, {}, MakeHairLine(1)));
    if (colouredCells)
        layer->UpdateTopology();
    return content;
}

void CutOneStrokeAndUndo(benchmark::State& state, GR_VectorDrawingObj* drawing)
{
    Editor editor(drawing, DT_DrawingToolManager::ToolEnum::Polyline);
    editor.AddSolidColours(kFirstCellColour, kCellColours);
    auto* polyline = dynamic_cast<DT_PolylineTool*>(editor.Tool());
    if (!polyline) {
        state.SkipWithError("the polyline tool is not current");
        return;
    }
    UT_Point const start = editor.Device(kCutStart);
    UT_Point const end = editor.Device(kCutEnd);
    int const before = CountStrokes(editor.Drawing());
    // The layer as the view shows it before the edit, recorded untimed.
    editor.DrawDrawingOnPaint();
    editor.Repaint();
    bool cut = true;
    for (auto _ : state) {
        // The segment from the long stroke cuts it: its two halves and the segment replace it.
        editor.Click(start);
        editor.Click(end);
        editor.Repaint();
        state.PauseTiming();
        cut = cut && CountStrokes(editor.Drawing()) == before + 2;
        polyline->ResetTool();
        state.ResumeTiming();
        editor.History().Undo();
        editor.Repaint();
        state.PauseTiming();
        cut = cut && CountStrokes(editor.Drawing()) == before;
        editor.History().ClearAll();
        state.ResumeTiming();
    }
    if (!cut)
        state.SkipWithError("the segment did not cut the stroke, or undo did not restore it");
    else if (editor.PaintsWithoutCanvas() > 0)
        state.SkipWithError("the view painted without a canvas: the drawing was not redrawn");
}

void BM_EditOneStrokeIn10k(benchmark::State& state)
{
    CutOneStrokeAndUndo(state, MakeLargeDrawing());
}
BENCHMARK(BM_EditOneStrokeIn10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same cut and undo where the small strokes are 9,999 filled cells; the cut stroke bounds none of them.
void BM_EditOneStrokeIn10kColoured(benchmark::State& state)
{
    CutOneStrokeAndUndo(state, MakeLargeDrawing(true));
}
BENCHMARK(BM_EditOneStrokeIn10kColoured)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PainterStrokes10k(benchmark::State& state)
{
    // The drawing's strokes in device pixels, as the view maps them.
    Editor editor(MakeLargeDrawing(), DT_DrawingToolManager::ToolEnum::Polyline);
    std::vector<QPainterPath> paths;
    for (int i = 0; i < kLargeLayer; ++i) {
        GR_BezierPath2d const path = i + 1 < kLargeLayer ? SmallStroke(i) : LongStroke();
        QPainterPath device;
        for (unsigned k = 0; k < path.GetNumPoints(); ++k) {
            GR_Point2d model = path.GetPoint(k);
            UT_Point const pixel = editor.Device(model);
            if (k == 0)
                device.moveTo(pixel.x, pixel.y);
            else
                device.lineTo(pixel.x, pixel.y);
        }
        paths.push_back(device);
    }
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1.0));
        for (QPainterPath const& path : paths)
            painter.drawPath(path);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PainterStrokes10k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_ContourEditorAnchorDrag/real_time");
        double const plain = times.TimeOf("BM_PlainStrokeReplacement/real_time");
        if (ours > 0 && plain > 0)
            std::printf("one anchor drag in %d strokes: contour editor %.3f ms, plain stroke replacement %.3f ms, "
                        "ratio %.2f\n",
                        kStrokes, ours, plain, ours / plain);
        double const edit = times.TimeOf("BM_EditOneStrokeIn10k/real_time");
        double const painter = times.TimeOf("BM_PainterStrokes10k/real_time");
        if (edit > 0 && painter > 0)
            std::printf("one stroke cut and undone in a layer of %d, both repainted: %.3f ms (%.1f ms a step, budget "
                        "16 ms), the painter stroking the layer %.3f ms, ratio %.2f\n",
                        kLargeLayer, edit, edit / 2.0, painter, edit / painter);
        double const coloured = times.TimeOf("BM_EditOneStrokeIn10kColoured/real_time");
        if (coloured > 0 && painter > 0)
            std::printf("the same among %d filled cells: %.3f ms (%.1f ms a step, budget 16 ms), ratio to the painter "
                        "%.2f\n",
                        kLargeLayer - 1, coloured, coloured / 2.0, coloured / painter);
    });
}
