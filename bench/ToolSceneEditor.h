#pragma once

// What the benchmarks of the drawing tools in a large scene share: a scene of many vector levels whose current cell
// holds the drawing under test, and the real drawing tool manager attached to a canvas view on the painter canvas
// widget, fed as the view feeds it.
#include "OneDrawingProject.h"

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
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
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "render/editor/CCanvas.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace bench_support {

// A project of one scene with `levels` vector levels of `drawings` drawings each, every drawing `strokes` small strokes
// in one layer but the first of the last level: the drawing given (which the project then owns), the current cell.
class SceneOfLevels
{
public:
    SceneOfLevels(int levels, int drawings, GR_VectorDrawingObj* edited, int strokes = 1)
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        AS_VectorGraphicLevelObj* last = nullptr;
        for (int l = 0; l < levels; ++l) {
            DopeSheetLevelId const levelId = scene->GetNextLevelId();
            scene->AddLevel(
                AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()), levelId));
            last = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelPtr(levelId));
            for (int d = 0; d < drawings; ++d) {
                DopeSheetDrawingId const id = last->CreateDrawing();
                last->SetCellDrawingId(id, unsigned(d));
                bool const isEdited = l == levels - 1 && d == 0;
                last->GetDrawing(id)->SetDrawingObj(isEdited ? edited : SmallStrokesDrawing(strokes));
            }
        }
        m_project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        AS_GlobalCellIteratorObservable.Initialize(scene, order);
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(last->GetLevelId())));
        m_drawing = dynamic_cast<GR_VectorDrawingObj*>(last->GetDrawing(0u)->GetDrawingObj());
        if (!m_drawing || AS_GlobalCellIteratorObservable.GetDrawing() != last->GetDrawing(0u))
            throw std::logic_error("the edited drawing is not the current cell");
    }
    ~SceneOfLevels()
    {
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }
    SceneOfLevels(SceneOfLevels const&) = delete;
    SceneOfLevels& operator=(SceneOfLevels const&) = delete;

    CAnimationSetObj& Project() { return *m_project; }
    GR_VectorDrawingObj& Drawing() { return *m_drawing; }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }

private:
    static GR_VectorDrawingObj* SmallStrokesDrawing(int strokes)
    {
        auto* drawing = new GR_VectorDrawingObj();
        AddRowsOfSmallStrokes(*DrawingTestSupport::AddLayerOnTop(*drawing, GR_Layer::PencilLayer), strokes);
        return drawing;
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    GR_VectorDrawingObj* m_drawing = nullptr;
};

// The drawing view has the focus and its manager is the current one, so that undo and redo hand the tools their
// snapshots back as in the application.
class FocusedViewHost : public DT_ToolHost
{
public:
    bool DrawingViewInFocus() const override { return true; }
    bool XSheetInFocus() const override { return false; }
    bool IsInteractivePlaybackRunning() const override { return false; }
    DT_ToolManager* GetCurrentToolManager() override { return manager; }

    DT_ToolManager* manager = nullptr;
};

// The real drawing tool manager of the scene's project attached to a canvas view on the painter canvas widget
// (200 by 100 pixels), the tool given current. Pointer messages and keys go to the manager as the view hands them
// over.
class ToolSceneEditor
{
public:
    ToolSceneEditor(SceneOfLevels& scene, DT_DrawingToolManager::ToolEnum tool) : m_scene(scene)
    {
        AS_CellIteratorObserverData data;
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
        m_manager = std::make_unique<DT_DrawingToolManager>(&scene.Project());
        m_host.manager = m_manager.get();
        m_attached = std::make_unique<canvas_test::AttachedView<QDSCanvasWidget>>();
        // The tools pick on a picking canvas of the view's size, as the editor window gives it.
        m_attached->window.picking = &m_picking;
        m_attached->view.SetToolManager(m_manager.get());
        m_manager->SetDrawingView(&m_attached->view);
        m_manager->SetCurrentToolManager(true);
        m_attached->Paint();
        m_manager->SelectTool(tool);
        if (!m_manager->GetDrawingTool() || m_manager->GetDrawingObj() != &scene.Drawing())
            throw std::logic_error("the tool is not working on the drawing");
    }
    ~ToolSceneEditor()
    {
        m_attached->view.onDraw = nullptr;
        m_attached->window.visual = nullptr;
        m_attached->window.picking = nullptr;
        m_attached->view.GetCanvas()->SetWindow(PL_Window(), nullptr);
        if (m_visual)
            VS_Framework::m_pInst->DestroyCanvas(m_visual);
        m_manager->SetCurrentToolManager(false);
        m_manager->SetDrawingView(nullptr);
        m_attached.reset();
        m_manager.reset();
    }
    ToolSceneEditor(ToolSceneEditor const&) = delete;
    ToolSceneEditor& operator=(ToolSceneEditor const&) = delete;

    UT_Point Device(GR_Point2d const& model) const
    {
        UT_Point device;
        m_attached->view.GetGrOps().ModelToDevice(model, device);
        return device;
    }
    GR_Point2d Model(UT_Point const& device) const
    {
        GR_Point2d model;
        m_attached->view.GetGrOps().DeviceToModel(device, model);
        return model;
    }
    void Press(UT_Point at) { Send(DT_ToolManager::LeftButtonDown, PL_Keyboard::s_leftButton, at); }
    void MoveTo(UT_Point at) { Send(DT_ToolManager::MouseMove, PL_Keyboard::s_leftButton, at); }
    void Release(UT_Point at) { Send(DT_ToolManager::LeftButtonUp, 0, at); }
    void Drag(UT_Point from, UT_Point to)
    {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    // One key press with the characters it produced, as the view hands it over.
    void Key(int code, UT_String const& text) { m_manager->OnKeyDown(PL_Keyboard::Key(code), false, text); }
    // The feedback the tools draw between paints goes to this canvas (a bitmap canvas of the view's size), as it
    // goes to the window of a view that draws at once.
    void DrawFeedbackOn(VS_Canvas* canvas)
    {
        m_attached->view.GetCanvas()->SetWindow(PL_Window(&m_attached->canvas), canvas);
    }

    // From now on the view's paints draw the drawing as a drawing view does, through the canvas renderers and the
    // cache of recorded layers, on a canvas of the window; false when the framework makes no canvas.
    bool DrawDrawingOnPaint()
    {
        if (!m_visual && VS_Framework::m_pInst) {
            m_visual = VS_Framework::m_pInst->CreateCanvas();
            if (m_visual)
                m_visual->Create(PL_Window(&m_attached->canvas));
            m_attached->window.visual = m_visual;
            m_attached->view.GetCanvas()->SetWindow(PL_Window(&m_attached->canvas), m_visual);
        }
        m_attached->view.onDraw = [this](CGraphicOps& ops) {
            if (ops.GetVisualBuilder())
                ++m_drawingPaints;
            Drawing().Draw(ops);
        };
        return m_visual != nullptr;
    }
    // Paints the view now, as the window does when it shows the next frame.
    void Repaint() { m_attached->canvas.repaint(); }
    // How many paints drew the drawing on a canvas.
    int DrawingPaints() const { return m_drawingPaints; }

    DT_DrawingToolManager& Manager() { return *m_manager; }
    CDrawTool* Tool() { return m_manager->GetDrawingTool(); }
    CGraphicOps& Ops() { return m_attached->view.GetGrOps(); }
    GR_VectorDrawingObj& Drawing() { return m_scene.Drawing(); }
    UT_UndoRedoManager& History() { return m_scene.History(); }

private:
    void Send(DT_ToolManager::DrawingViewToolMessage message, uint32_t flags, UT_Point point)
    {
        float pressure = 1.0f;
        m_manager->HandleToolMessage(message, PL_Keyboard::Flags::FromBits(flags), &point, &pressure, 1,
                                     m_attached->view.GetWindow());
    }

    SceneOfLevels& m_scene;
    FocusedViewHost m_host;
    UT_Hook<DT_ToolHost*>::ScopedOverride m_hostOverride{DT_ToolHost::Hook(), &m_host};
    std::unique_ptr<DT_DrawingToolManager> m_manager;
    VS_PickingCanvas m_picking{200, 100, false};
    std::unique_ptr<canvas_test::AttachedView<QDSCanvasWidget>> m_attached;
    VS_Canvas* m_visual = nullptr;
    int m_drawingPaints = 0;
};

} // namespace bench_support
