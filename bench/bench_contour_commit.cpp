// One anchor drag of the contour editor committed in a drawing of 1000 strokes: press on the middle anchor of one
// selected stroke, drag it a few pixels, release. The release replaces the stroke as one undo entry and rebuilds the
// selection; every release of the tool waits on it. The yardstick does the bare job plainly: the same stroke erased
// and its moved copy inserted through the drawing's editing interface in one bracket, without undo entry or
// selection. Prints both times and their ratio.
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/RegisterAppTypes.h"
#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/support/DrawingTestSupport.h"
#include "uikit/RegisterUikitTypes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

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
// canvas view, and the contour editor current.
class Editor
{
public:
    Editor()
    {
        AS_CellIteratorObserverData data;
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);

        m_manager = std::make_unique<DT_DrawingToolManager>(&m_project.Project());
        m_attached = std::make_unique<AttachedView<QDSCanvasWidget>>();
        m_attached->view.SetToolManager(m_manager.get());
        m_manager->SetDrawingView(&m_attached->view);
        m_attached->Paint();
        m_manager->SelectTool(DT_DrawingToolManager::ToolEnum::ContourEditor);
        if (!m_manager->GetDrawingTool() || m_manager->GetDrawingObj() != &Drawing())
            throw std::logic_error("the contour editor is not working on the drawing");
    }
    ~Editor()
    {
        m_manager->SetDrawingView(nullptr);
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
    // Press, one move and release, handed to the manager as the view hands them over.
    void Drag(UT_Point const& from, UT_Point const& to)
    {
        Send(DT_ToolManager::LeftButtonDown, PL_Keyboard::s_leftButton, from);
        Send(DT_ToolManager::MouseMove, PL_Keyboard::s_leftButton, to);
        Send(DT_ToolManager::LeftButtonUp, 0, to);
    }

    GR_VectorDrawingObj& Drawing() { return m_project.Drawing(); }
    UT_UndoRedoManager& History() { return m_project.History(); }

private:
    void Send(DT_ToolManager::DrawingViewToolMessage message, uint32_t flags, UT_Point point)
    {
        float pressure = 1.0f;
        m_manager->HandleToolMessage(message, PL_Keyboard::Flags::FromBits(flags), &point, &pressure, 1,
                                     m_attached->view.GetWindow());
    }

    FocusedHost m_host;
    UT_Hook<DT_ToolHost*>::ScopedOverride m_hostOverride{DT_ToolHost::Hook(), &m_host};
    bench_support::OneDrawingProject m_project{MakeDrawing()};
    std::unique_ptr<DT_DrawingToolManager> m_manager;
    std::unique_ptr<AttachedView<QDSCanvasWidget>> m_attached;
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_ContourEditorAnchorDrag/real_time");
        double const plain = times.TimeOf("BM_PlainStrokeReplacement/real_time");
        if (ours <= 0 || plain <= 0)
            return;
        std::printf("one anchor drag in %d strokes: contour editor %.3f ms, plain stroke replacement %.3f ms, "
                    "ratio %.2f\n",
                    kStrokes, ours, plain, ours / plain);
    });
}
