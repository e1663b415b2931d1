/*
 * Connects the application's light-table, onion-skin and outline commands to the overlay classes
 * that carry them out. An action arrives as an On... method and its menu state as the matching
 * OnUpdate... method; both forward at once, and the None to Three variants differ only in the
 * count they pass, 0 to 3. Control comes back through the redraw methods, which repaint the
 * editors that are open, and through IsToolBusy, which reports whether a drawing gesture is
 * running.
 */
#include "app/shell/QDSApplication.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CAutoLightTableControl.h"
#include "app/views/CCanvasView.h"
#include "app/views/COnionSkinControl.h"
#include "app/views/CPreferenceToggles.h"
#include "app/views/QDSEditorEnvironment.h"

// The commands live with the overlays (COnionSkinControl, CAutoLightTableControl, CPreferenceToggles); the
// application only keeps their state and answers what they ask of it.

bool QDSApplication::IsToolBusy() const
{
    // The cast gives null when there is no current manager or when it is not a drawing tool
    // manager. The answer is then false, so a tool of another kind of manager does not count as
    // busy here.
    auto const* drawingTools = qobject_cast<DT_DrawingToolManagerInterface const*>(
        QDS_ViewWiring::CurrentToolManager(m_environments, DrawingViewInFocus()));
    return drawingTools && drawingTools->ToolInUse();
}

// The index must be one of the QDS_ViewWiring positions, because it goes straight into
// m_environments.
void QDSApplication::InvalidateShownEditor(size_t which) const
{
    QDSEditorEnvironment const* environment = m_environments[which];
    // An editor may not have been created, or may have no window yet. Either way there is no
    // canvas to repaint and the request is dropped.
    if (environment && environment->GetEditorWindow())
        environment->GetCanvasView()->InvalidateCanvas();
}

// Onion skin is redrawn in both the drawing and the camera editor, unlike RedrawDrawingView, which
// leaves the camera editor alone.
void QDSApplication::RedrawOnionSkinViews()
{
    InvalidateShownEditor(QDS_ViewWiring::kDrawing);
    InvalidateShownEditor(QDS_ViewWiring::kCamera);
}

void QDSApplication::RedrawDrawingView()
{
    InvalidateShownEditor(QDS_ViewWiring::kDrawing);
}

void QDSApplication::OnShowOutlineOnSelection()
{
    CPreferenceToggles::OnShowOutlineOnSelection();
}

void QDSApplication::OnUpdateShowOutlineOnSelection(GUT_CmdUI* pCmdUI)
{
    CPreferenceToggles::OnUpdateShowOutlineOnSelection(*this, pCmdUI);
}

void QDSApplication::OnSnapLastKeyFrame()
{
    CPreferenceToggles::OnSnapLastKeyFrame();
}

void QDSApplication::OnUpdateSnapLastKeyFrame(GUT_CmdUI* pCmdUI)
{
    CPreferenceToggles::OnUpdateSnapLastKeyFrame(*this, pCmdUI);
}

void QDSApplication::OnPreviousDrawingNone()
{
    // Zero stands for no previous drawings. This number must match the one in the OnUpdate method
    // below, or the menu would report the state of another choice.
    COnionSkinControl::OnPreviousDrawings(*this, 0);
}

void QDSApplication::OnUpdatePreviousDrawingNone(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdatePreviousDrawings(*this, 0, pCmdUI);
}

void QDSApplication::OnPreviousDrawingOne()
{
    COnionSkinControl::OnPreviousDrawings(*this, 1);
}

void QDSApplication::OnUpdatePreviousDrawingOne(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdatePreviousDrawings(*this, 1, pCmdUI);
}

void QDSApplication::OnPreviousDrawingTwo()
{
    COnionSkinControl::OnPreviousDrawings(*this, 2);
}

void QDSApplication::OnUpdatePreviousDrawingTwo(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdatePreviousDrawings(*this, 2, pCmdUI);
}

void QDSApplication::OnPreviousDrawingThree()
{
    COnionSkinControl::OnPreviousDrawings(*this, 3);
}

void QDSApplication::OnUpdatePreviousDrawingThree(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdatePreviousDrawings(*this, 3, pCmdUI);
}

void QDSApplication::OnNextDrawingNone()
{
    COnionSkinControl::OnNextDrawings(*this, 0);
}

void QDSApplication::OnUpdateNextDrawingNone(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdateNextDrawings(*this, 0, pCmdUI);
}

void QDSApplication::OnNextDrawingOne()
{
    COnionSkinControl::OnNextDrawings(*this, 1);
}

void QDSApplication::OnUpdateNextDrawingOne(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdateNextDrawings(*this, 1, pCmdUI);
}

void QDSApplication::OnNextDrawingTwo()
{
    COnionSkinControl::OnNextDrawings(*this, 2);
}

void QDSApplication::OnUpdateNextDrawingTwo(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdateNextDrawings(*this, 2, pCmdUI);
}

void QDSApplication::OnNextDrawingThree()
{
    COnionSkinControl::OnNextDrawings(*this, 3);
}

void QDSApplication::OnUpdateNextDrawingThree(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdateNextDrawings(*this, 3, pCmdUI);
}

void QDSApplication::OnNextDrawingCycle()
{
    COnionSkinControl::OnNextDrawingCycle(*this);
}

void QDSApplication::OnUpdateNextDrawingCycle(GUT_CmdUI* pCmdUI)
{
    // Both cycle commands share this one update handler, so the next and previous entries get
    // their state by the same rule.
    COnionSkinControl::OnUpdateDrawingCycle(*this, pCmdUI);
}

void QDSApplication::OnPreviousDrawingCycle()
{
    COnionSkinControl::OnPreviousDrawingCycle(*this);
}

void QDSApplication::OnUpdatePreviousDrawingCycle(GUT_CmdUI* pCmdUI)
{
    COnionSkinControl::OnUpdateDrawingCycle(*this, pCmdUI);
}

void QDSApplication::OnAutoLightTable()
{
    CAutoLightTableControl::OnAutoLightTable(*this);
}

void QDSApplication::OnUpdateAutoLightTable(GUT_CmdUI* pCmdUI)
{
    CAutoLightTableControl::OnUpdateAutoLightTable(*this, pCmdUI);
}
