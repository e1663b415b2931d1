/*
 * Supplies the default behaviour of the canvas tools, so that a tool overrides only what it reacts
 * to: most hooks do nothing, show the arrow cursor or answer false. A few do real work, namely
 * finding the mouse for the cursor, passing point selections on to the peg, announcing a new
 * selection and redrawing the canvas.
 */
#include "app/sceneplanning/SP_CanvasTool.h"

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/sceneplanning/SP_SplinePointClipboard.h"
#include "app/views/CSceneView.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/platform/PL_Window.h"
#include "render/editor/CCanvas.h"

SP_CanvasTool::~SP_CanvasTool() = default;

void SP_CanvasTool::Refresh(SP_CanvasToolContext&, bool) {}

int SP_CanvasTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    return s_arrowCursor;
}

// Ignores the picked object and asks the tool's virtual GetInteractiveCursor instead. Without a
// tool manager or a current view the position passed on is (0, 0).
int SP_CanvasTool::GetCursor(SP_CanvasToolContext& context, SP_PickableObject*)
{
    UT_Point point(0, 0);
    if (context.m_toolManager)
        if (CSceneView* view = context.m_toolManager->GetCurrentView())
            point = view->GetWindow().GetMouseLocation();
    return GetInteractiveCursor(context, point);
}

bool SP_CanvasTool::OnKeyUp(SP_CanvasToolContext&, PL_Keyboard::Key)
{
    return false;
}

void SP_CanvasTool::Draw(CGraphicOps&) {}

void SP_CanvasTool::SetSettingsMgr(SPO_SettingsMgr* settings)
{
    m_settingsMgr = settings;
}

void SP_CanvasTool::SetSelectedHandle(int) {}

void SP_CanvasTool::SetSelectedCamera(AS_CameraLevelObj*) {}

void SP_CanvasTool::SetSelectedPeg(AS_PegLevelObj*) {}

void SP_CanvasTool::SetSelectedBaseLevelElement(AS_BaseLevelElement*) {}

// Goes through the virtual SetSelectedPeg, so a tool that handles only whole pegs also reacts when
// one of their points is hit.
void SP_CanvasTool::SetSelectedFramePoint(AS_PegLevelObj* peg, int)
{
    SetSelectedPeg(peg);
}

void SP_CanvasTool::SetSelectedSplinePoint(AS_PegLevelObj* peg, int)
{
    SetSelectedPeg(peg);
}

// Unlike the point setters above, this does not fall back to selecting the peg.
void SP_CanvasTool::SetSelectedGhostSpline(AS_PegLevelObj*, AS_BaseLevelElement*) {}

int SP_CanvasTool::GetHandleHoverCursor(int)
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetCameraHoverCursor()
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetPegHoverCursor(AS_PegLevelObj*, bool)
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetDrawingHoverCursor(AS_BaseLevelElement*)
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetLinkHoverCursor()
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetFramePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_arrowCursor;
}

int SP_CanvasTool::GetSplinePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_arrowCursor;
}

bool SP_CanvasTool::GetDrawMotionPoints()
{
    return false;
}

void SP_CanvasTool::NotifyForNewSelection()
{
    AS_CellIteratorObserverData data{1, -1};
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
}

void SP_CanvasTool::SetEmptySelection() {}

void SP_CanvasTool::RedrawNow(SP_CanvasToolContext& context)
{
    if (!context.m_canvas || !context.m_grOps)
        return;
    // The context must be aimed at this canvas before drawing, as it may last have been set to
    // another one.
    context.m_grOps->SetVisualCanvas(context.m_canvas->GetVisualCanvas());
    context.m_canvas->Draw(*context.m_grOps);
}

void SP_CanvasTool::GetPasteSpecs(SP_SplinePointPasteSpec& spec)
{
    // Overwrites whatever the caller passed in, so no values from an earlier paste remain.
    spec = SP_SplinePointPasteSpec();
}

bool SP_CanvasTool::PerformPastePoint(SP_CanvasToolContext&, SP_SplinePointClipboardInfo const&, bool,
                                      SP_SplinePointPasteSpec&)
{
    return false;
}
