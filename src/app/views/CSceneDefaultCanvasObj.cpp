#include "app/views/CSceneDefaultCanvasObj.h"

#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/planning/SP_PegDrawingObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

namespace {

using LevelInfo = AS_DopeSheetRenderData::LevelInfo;

// Pegs and cameras through their scene-planning drawing objects, picked as the objects those draw.
class DefaultPlanningRendering : public AS_DopeSheetRenderer::SPRendering
{
public:
    void DrawPeg(AS_DopeSheetRenderer& renderer, LevelInfo const& entry) override
    {
        CGraphicOps& ops = *renderer.m_graphicOps;
        SP_PegDrawingObj peg(static_cast<AS_PegLevelObj*>(entry.m_level));
        peg.SetPicking(ops.GetPickingMode() == CGraphicOps::ScenePicking);
        peg.DrawCatmullCurve(ops, renderer.m_displayPivotPath != 0, renderer.m_displayPegGhosts != 0,
                             renderer.m_displayPegTicks != 0, entry.m_frame, renderer.m_drawMotionPoints != 0,
                             entry.m_level == renderer.m_currentLevel);
    }

    void DrawCamera(AS_DopeSheetRenderer& renderer, LevelInfo const& entry) override
    {
        CGraphicOps& ops = *renderer.m_graphicOps;
        SP_CameraDrawingObj camera(static_cast<AS_CameraLevelObj*>(entry.m_level));
        camera.SetPicking(ops.GetPickingMode() == CGraphicOps::ScenePicking);
        camera.DrawCamera(ops, static_cast<short>(entry.m_frame), entry.m_level == renderer.m_currentLevel,
                          entry.m_level == renderer.m_viewCamera, entry.m_level == renderer.m_defaultCamera,
                          renderer.m_transparency != 0);
    }
};

// Lends the renderer the default rendering for one frame, unless the scene planning has installed its own.
class RenderingScope
{
public:
    RenderingScope() : m_installed(!AS_DopeSheetRenderer::m_spRendering)
    {
        if (m_installed)
            AS_DopeSheetRenderer::m_spRendering = &m_rendering;
    }
    ~RenderingScope()
    {
        if (m_installed)
            AS_DopeSheetRenderer::m_spRendering = nullptr;
    }
    RenderingScope(RenderingScope const&) = delete;
    RenderingScope& operator=(RenderingScope const&) = delete;

private:
    DefaultPlanningRendering m_rendering;
    bool m_installed;
};

} // namespace

void CSceneDefaultCanvasObj::Draw(CGraphicOps& ops)
{
    CDopeSheetObj* scene = m_sources.animationSet ? m_sources.animationSet->GetCurrentDopeSheet() : nullptr;
    VL_View* view = m_sources.view;
    if (!scene || !view)
        return;
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    view->SetupGraphicOps(ops, frame);
    // The scene lies in world space. The drawing tools leave the current drawing's placement on the context, for
    // their input; drawn through it, whatever takes no placement of its own, as the camera's frame, would move too.
    VS_Matrix const toolsModel = ops.GetModelMatrix();
    ops.SetModelMatrix(VS_Matrix());
    DrawScene(ops, *scene, *view, frame);
    ops.SetModelMatrix(toolsModel);
}

void CSceneDefaultCanvasObj::DrawScene(CGraphicOps& ops, CDopeSheetObj& scene, VL_View& view, int frame)
{
    SPO_SettingsMgr const* settings = m_sources.settings;
    AS_DopeSheetRenderData renderData;
    AS_DopeSheetCompositor compositor;
    compositor.Compose(&renderData, scene.GetSPCompositionOrder(), frame,
                       AS_GlobalCellIteratorObservable.GetCurrentLevelId(), view.GetCamera(), true,
                       settings && settings->DisplayAllPegs(), settings && settings->DisableAllEffects(), false,
                       static_cast<VL_View::ViewType>(view.GetViewType()));

    RenderingScope rendering;
    AS_DopeSheetRenderer renderer;
    renderer.m_viewCamera = view.GetCamera();
    renderer.m_defaultCamera = scene.GetDefaultCamera();
    renderer.m_currentLevel = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (settings) {
        renderer.m_displayPivotPath = settings->DisplayPivotPath() ? 1 : 0;
        renderer.m_displayPegGhosts = settings->DisplayPegGhosts() ? 1 : 0;
        renderer.m_displayPegTicks = settings->DisplayPegTicks() ? 1 : 0;
    }
    // On top, the current drawing leaves its place in the depth order and is drawn after everything else.
    renderer.m_drawCurrentLevel = m_currentDrawingOnTop ? 0 : 1;
    m_currentDrawingMatrix = VS_Matrix();
    renderer.Draw(ops, renderData, &m_currentDrawingMatrix);
    if (m_currentDrawingOnTop && renderer.m_currentLevel)
        for (LevelInfo const& entry : renderData.GetRenderingList())
            if (entry.m_level == renderer.m_currentLevel)
                renderer.DrawLevel(entry, nullptr);
    // The camera the view looks through is left out of the list, so its frame lies over the scene.
    if (renderer.m_viewCameraInfo.m_level)
        AS_DopeSheetRenderer::GetSPRenderingImplementation()->DrawCamera(renderer, renderer.m_viewCameraInfo);
}
