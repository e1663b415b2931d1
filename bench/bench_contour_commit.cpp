// The release of an anchor drag in the contour editor, in a drawing of 1000 strokes: the moved stroke is replaced as
// one undo entry and the editor's selection is rebuilt on the new stroke (every release waits on this). The
// yardstick does the same replacement plainly: one editing bracket erasing the stroke and inserting the moved one,
// journaled for undo, with no selection to keep. Prints both times and their ratio.
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/drawtools/DT_ContourEditingTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace DrawingTestSupport;

constexpr int kStrokes = 1000;

GR_VectorDrawingObj* MakeDrawing()
{
    auto* content = new GR_VectorDrawingObj();
    bench_support::AddRowsOfSmallStrokes(*AddLayerOnTop(*content, GR_Layer::PencilLayer), kStrokes);
    return content;
}

// A project whose current cell holds the drawing, and a drawing tool manager with the contour editor current.
class Scene
{
public:
    Scene()
    {
        m_factories.Register(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::ContourEditor,
                             [](DT_ToolContext& context) { return new DT_ContourEditingTool(context); });
        m_manager = std::make_unique<DT_DrawingToolManager>(&m_project.Project());
        m_manager->SelectTool(DT_ToolEnum::ContourEditor);
        m_editor = dynamic_cast<DT_ContourEditingTool*>(m_manager->GetDrawingTool());
        if (!m_editor || !Access().GetCurrentDrawing())
            throw std::logic_error("the contour editor has no drawing");
    }

    DT_ContourEditingTool& Editor() { return *m_editor; }
    GR_DrawingAccess& Access()
    {
        return dynamic_cast<DT_VectorToolContext&>(*m_manager->GetToolContext(DT_ToolTypeEnum::VectorToolType))
            .GetCurrentDrawingAccess();
    }
    GR_Layer& Layer() { return *Access().GetCurrentDrawing()->GetLayerAt(0); }
    UT_UndoRedoManager& History() { return m_project.History(); }

    // The stroke whose first point lies at the place, in the middle of the drawing.
    GR_VectorStroke* StrokeAt(GR_Point2d const& first)
    {
        for (GR_VectorStroke const* stroke : Layer().GetStrokes())
            if (stroke->GetPath().GetPoint(0) == first)
                return const_cast<GR_VectorStroke*>(stroke);
        throw std::logic_error("the dragged stroke is gone");
    }

private:
    bench_support::OneDrawingProject m_project{MakeDrawing()};
    DT_DrawingToolManager::ScopedToolFactories m_factories;
    std::unique_ptr<DT_DrawingToolManager> m_manager;
    DT_ContourEditingTool* m_editor = nullptr;
};

// The stroke with its middle point moved by the offset.
GR_BezierPath2d Dragged(GR_VectorStroke const& stroke, double offset)
{
    GR_BezierPath2d path(stroke.GetPath());
    GR_Point2d middle = path.GetPoint(1);
    path.SetPoint(1, GR_Point2d(middle.x + offset, middle.y + offset));
    return path;
}

// Drags back and forth, so that every iteration does the same work on the same drawing.
double Offset(int iteration)
{
    return iteration % 2 == 0 ? 1.0 : -1.0;
}

const GR_Point2d kDraggedStroke(500.0, 300.0);

void BM_ContourEditorCommit(benchmark::State& state)
{
    Scene scene;
    GR_VectorStroke* stroke = scene.StrokeAt(kDraggedStroke);
    scene.Editor().AddSelectedComponent(&scene.Layer(), scene.Layer().FindComponent(stroke), false);
    int iteration = 0;
    for (auto _ : state) {
        stroke = scene.StrokeAt(kDraggedStroke);
        DT_ContourEditingTool::StrokesToErase toErase = {{&scene.Layer(), stroke}};
        DT_ContourEditingTool::NewStrokes newStrokes;
        newStrokes.emplace_back(&scene.Layer(),
                                std::make_unique<GR_StrokeData>(*stroke, Dragged(*stroke, Offset(iteration++))));
        scene.Editor().CommitStrokes(toErase, newStrokes);
    }
    if (CountStrokes(*scene.Access().GetCurrentDrawing()) != kStrokes || !scene.Editor().SelectionExist())
        state.SkipWithError("the commit lost the stroke or the selection");
}
BENCHMARK(BM_ContourEditorCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainBracket(benchmark::State& state)
{
    Scene scene;
    int iteration = 0;
    for (auto _ : state) {
        GR_VectorStroke* stroke = scene.StrokeAt(kDraggedStroke);
        GR_StrokeData const moved(*stroke, Dragged(*stroke, Offset(iteration++)));
        DT_Util::UndoListener listener;
        scene.Access().AddListener(&listener);
        GR_DrawingAccess::EditGuard guard(scene.Access(), GR_DrawingAccess::TopologicalMajorityResolution);
        scene.Access().Erase(stroke);
        scene.Access().Insert(moved, &scene.Layer());
        guard.Commit(true);
        scene.Access().RemoveListener(&listener);
        scene.History().AddUndo(listener.Retrieve(), UT_String("Edit"));
    }
    if (CountStrokes(*scene.Access().GetCurrentDrawing()) != kStrokes)
        state.SkipWithError("the plain edit lost the stroke");
}
BENCHMARK(BM_PlainBracket)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_ContourEditorCommit/real_time");
        double const plain = times.TimeOf("BM_PlainBracket/real_time");
        if (ours > 0 && plain > 0)
            std::printf("one anchor drag committed in %d strokes: contour editor %.3f ms, plain bracket %.3f ms, "
                        "ratio %.2f\n",
                        kStrokes, ours, plain, ours / plain);
    });
}
