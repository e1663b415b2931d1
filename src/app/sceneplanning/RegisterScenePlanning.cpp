/*
 * Ties the scene-planning classes to the places that create them. Each tool constant gets a
 * factory, so the manager can build a tool without knowing its class, and the scene canvas gets a
 * hook that builds an adapter from its sources. The lambdas capture nothing, so they remain usable
 * after this function returns.
 */
#include "app/sceneplanning/RegisterScenePlanning.h"

#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_CanvasNavigationTools.h"
#include "app/sceneplanning/SP_CanvasRotateTool.h"
#include "app/sceneplanning/SP_CanvasScaleTool.h"
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_CanvasSkewTool.h"
#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"

void RegisterScenePlanning()
{
    using Manager = SP_ScenePlanningToolManager;
    // A new tool needs a line here that pairs its manager constant with its class; the motion
    // constant stands for the control-point tool.
    Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
    Manager::RegisterTool(Manager::kRotate, [] { return std::make_unique<SP_CanvasRotateTool>(); });
    Manager::RegisterTool(Manager::kScale, [] { return std::make_unique<SP_CanvasScaleTool>(); });
    Manager::RegisterTool(Manager::kTransform, [] { return std::make_unique<SP_CanvasTransformTool>(); });
    Manager::RegisterTool(Manager::kSkew, [] { return std::make_unique<SP_CanvasSkewTool>(); });
    Manager::RegisterTool(Manager::kMotion, [] { return std::make_unique<SP_CanvasControlPointTool>(); });
    Manager::RegisterTool(Manager::kGrabber, [] { return std::make_unique<SP_CanvasGrabberTool>(); });
    Manager::RegisterTool(Manager::kZoom, [] { return std::make_unique<SP_CanvasZoomTool>(); });
    Sg_InitSP();
    CSceneCanvasObj::Hook().Install(
        [](CSceneCanvasObj::Sources const& sources) { return std::make_unique<SP_SceneCanvasAdapter>(sources); });
}
