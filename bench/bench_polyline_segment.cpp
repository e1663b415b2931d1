// One polyline segment written into a drawing of 1000 strokes, its start clicked on the middle of a stroke, which the
// segment cuts there. Every click of the polyline tool waits on this. Ours is the tool itself, driven with its two
// clicks (snapping, the selection snapshot, the undo bracket and the kept revert command included); the yardstick
// does the same drawing change in plain code: the closest stroke looked up, split at the point, and the two halves
// and the segment inserted through the drawing's editing interface with an undo journal. Prints both times and their
// ratio.
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/RegisterAppTypes.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_PolylineTool.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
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
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/VS_Matrix.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace DrawingTestSupport;

constexpr int kStrokes = 1000;
// A view of 1000 by 1000 pixels, one pixel per model unit, the model origin at its centre and y up.
constexpr int kViewSize = 1000;
// The long stroke runs between two rows of small ones; the segment starts on it and ends in the free band.
constexpr double kCutY = -233.0;
const GR_Point2d kStart(12.0, kCutY);
const GR_Point2d kEnd(22.0, kCutY + 5.0);

UT_Point Device(GR_Point2d const& model)
{
    return UT_Point(static_cast<int>(kViewSize / 2 + model.x), static_cast<int>(kViewSize / 2 - model.y));
}

// 999 small strokes in rows, and one long horizontal stroke that crosses none of them.
GR_VectorDrawingObj* MakeDrawing()
{
    auto* content = new GR_VectorDrawingObj();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    bench_support::AddRowsOfSmallStrokes(*layer, kStrokes - 1, -500.0, -500.0);
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{-490.0, kCutY}, {490.0, kCutY}}), {}, {}, MakeHairLine(1)));
    return content;
}

// A project whose current cell holds the drawing, and a drawing tool manager without a view whose vector context
// draws through a view of its own.
class Scene
{
public:
    Scene()
    {
        m_ops.SetWindowCoord(UT_Rect(0, 0, kViewSize, kViewSize));
        float const scale = 2.0f / kViewSize;
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)));

        m_manager = std::make_unique<DT_DrawingToolManager>(&m_project.Project());
        AS_CellIteratorObserverData data;
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
        DT_ToolContext* context = m_manager->GetToolContext(DT_ToolTypeEnum::VectorToolType);
        m_tool =
            dynamic_cast<DT_PolylineTool*>(m_manager->GetTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Polyline));
        if (!context || !m_tool)
            throw std::logic_error("no polyline tool on the drawing");
        context->SetGrOps(&m_ops);
        m_manager->GrabToolSettings().SetSnapToContour(true);
        m_access.SetCurrentDrawing(&Drawing());
    }
    ~Scene() { m_access.SetCurrentDrawing(nullptr); }

    DT_PolylineTool& Tool() { return *m_tool; }
    GR_DrawingAccess& Access() { return m_access; }
    GR_VectorDrawingObj& Drawing() { return m_project.Drawing(); }
    UT_UndoRedoManager& History() { return m_project.History(); }

    void TakeBack()
    {
        History().Undo();
        History().ClearAll();
    }

private:
    bench_support::OneDrawingProject m_project{MakeDrawing()};
    CGraphicOps m_ops{nullptr};
    std::unique_ptr<DT_DrawingToolManager> m_manager;
    DT_PolylineTool* m_tool = nullptr;
    GR_DrawingAccess m_access{nullptr};
};

void Click(DT_PolylineTool& tool, GR_Point2d const& at)
{
    PL_Keyboard::Flags const none;
    tool.OnLButtonDown(none, Device(at), 1.0f);
    tool.OnLButtonUp(none, Device(at));
}

void BM_PolylineTool(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Tool().ResetTool();
        state.ResumeTiming();
        // The press on the stroke looks it up as the plain change does; the second click writes and cuts.
        Click(scene.Tool(), kStart);
        Click(scene.Tool(), kEnd);
        state.PauseTiming();
        if (CountStrokes(scene.Drawing()) != kStrokes + 2)
            state.SkipWithError("the segment did not cut the stroke");
        scene.TakeBack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PolylineTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCutAndInsert(benchmark::State& state)
{
    Scene scene;
    GR_DrawingAccess& access = scene.Access();
    for (auto _ : state) {
        DT_Util::UndoListener listener;
        access.AddListener(&listener);
        std::pair<GR_VectorStroke*, double> closest{nullptr, 0.0};
        if (!access.GetClosestPoint(kStart, 25.0, closest)) {
            state.SkipWithError("no stroke under the start");
            break;
        }
        GR_BezierPath2d before;
        GR_BezierPath2d after;
        closest.first->GetPath().Split(closest.second, before, after);
        GR_Point2d const joint = GR_Grid::Snap(before.GetPoint(before.GetNumPoints() - 1));
        before.SetPoint(before.GetNumPoints() - 1, joint);
        after.SetPoint(0, joint);
        GR_Layer* strokeLayer = closest.first->GetCurrentLayer();
        access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        UT_NodePosition top;
        top.Append(0);
        top.Append(static_cast<unsigned>(scene.Drawing().GetRootnode()->CountImmediateChildren()));
        GR_Layer* layer = access.CreateLayerNodeAt(GR_Layer::LineLayer, top)->GetLayer();
        access.Insert(MakeStrokeData(MakePolylinePath({joint, kEnd}), {}, {}, MakeHairLine(1)), layer);
        access.Insert(GR_StrokeData(*closest.first, before), strokeLayer);
        access.Insert(GR_StrokeData(*closest.first, after), strokeLayer);
        access.Erase(closest.first);
        access.EndOperations(true);
        access.RemoveListener(&listener);
        scene.History().AddUndo(listener.Retrieve(), UT_String("Polyline"));
        state.PauseTiming();
        if (CountStrokes(scene.Drawing()) != kStrokes + 2)
            state.SkipWithError("the plain change did not cut the stroke");
        scene.TakeBack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainCutAndInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterAppTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_PolylineTool/real_time");
        double const plain = times.TimeOf("BM_PlainCutAndInsert/real_time");
        if (ours <= 0 || plain <= 0)
            return;
        std::printf("one segment cutting a stroke in %d strokes: polyline tool %.3f ms, plain change %.3f ms, "
                    "ratio %.2f\n",
                    kStrokes, ours, plain, ours / plain);
    });
}
