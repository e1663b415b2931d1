// What a project's views hold besides the four editors: the interactive playback, the reset pen, the application's
// observers, the panels, the floating tool bars, the camera list and the stored places of them all. Built around
// the editors when a project stands, saved and torn down before it goes, in mirrored order: observers only once
// the views exist, stored places only once their windows exist, and everything saved before it is destroyed.
#include "app/shell/CInteractivePlaybackControl.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/toolbars/CameraListWidget.h"
#include "uikit/toolbars/RM_LoadToolBars.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr char kDrawingToolBarFile[] = "drawing_tool_bar.xml";
constexpr char kSceneToolBarFile[] = "scene_tool_bar.xml";

// The pen a project starts with.
constexpr uint32_t kPenMinSize = 3;
constexpr uint32_t kPenMaxSize = 12;
constexpr uint32_t kPenSmoothing = 2;

// The pen's colour when it is none of the project's: the first colour of the current palette, so that the tools
// draw in a colour of the project until the user chooses one.
void KeepPenColorInProject(CPenStyle& pen, CM_PaletteList const* palettes)
{
    if (!palettes || palettes->GetPaletteCount() == 0)
        return;
    CM_BaseColorObj const* current = palettes->FindColor(pen.GetColorID());
    if (current && palettes->GetPaletteForColor(pen.GetColorID()))
        return;
    std::size_t const chosen = static_cast<std::size_t>(std::max(palettes->GetCurrentPalette(), 0));
    CM_Palette const* palette = palettes->GetPalette(chosen < palettes->GetPaletteCount() ? chosen : std::size_t{0});
    for (std::size_t i = 0; palette && i < palette->GetColorCount(); ++i) {
        if (CM_BaseColorObj const* color = palette->GetColor(i)) {
            pen.SetColorID(color->GetColorID());
            return;
        }
    }
}

void ResetCurrentPen(CAnimationSetObj* project)
{
    CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
    pen.SetMinSize(kPenMinSize);
    pen.SetMaxSize(kPenMaxSize);
    pen.SetSmoothing(kPenSmoothing);
    KeepPenColorInProject(pen, project ? project->GetCurrentPaletteList() : nullptr);
    GR_GlobalPenStyleObservable().NotifyPenChanged(0);
}

} // namespace

void QDSApplication::BuildPlaybackAndObservers()
{
    m_playbackControl = new CInteractivePlaybackControl(this, m_workingDoc->GetSettingsMgr());
    ResetCurrentPen(m_workingDoc->GetAnimationSet());
    m_workingDoc->GetAnimationSet()->GetDopeSheetNotifProxy()->AttachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    m_observing = true;
}

void QDSApplication::BuildPanelsAndToolBars()
{
    // Panels whose code is not part of the program have no maker and are not made.
    for (char const* panel :
         {QDS_PanelCreators::s_templateBrowser, QDS_PanelCreators::s_functionEditor, QDS_PanelCreators::s_timeline,
          QDS_PanelCreators::s_exposureSheet, QDS_PanelCreators::s_propertyBar, QDS_PanelCreators::s_sceneList})
        CreatePanel(UT_String(panel));
    FitLayoutsToWindows();
    LoadSceneListDlgState(UT_String());

    m_drawingToolBar = RM_LoadFloatingToolBar(m_mainWindow, m_accelerators, UT_String(kDrawingToolBarFile)).release();
    m_sceneToolBar = RM_LoadFloatingToolBar(m_mainWindow, m_accelerators, UT_String(kSceneToolBarFile)).release();
    // The bars' column is known now: at the first project of the run, the main window takes its place beside it
    // (later ones find it where the user has put it since).
    FitLayoutsToWindows();
    if (!m_mainWindowBesideToolBars)
        PlaceMainWindow(UT_String(), false);
    m_mainWindowBesideToolBars = true;

    AS_GlobalCellIteratorObservable.ValidateGlobalCellIterator();
    LoadPropertyBarState(UT_String());
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, AS_CellIteratorObserverData{2, -1});
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, AS_CellIteratorObserverData{1, -1});
    CameraListWidget::Hook().Install(cameraListWidget());
    if (DT_ScenePlanningToolManagerInterface* planning = ScenePlanningToolManager())
        planning->SetCameraList(cameraListWidget());

    LoadSceneOpBarState(UT_String());
    LoadDrawingBarState(UT_String());
    LoadDopeSheetState(UT_String());
    LoadTemplateBrowserState(UT_String());
    // Hidden at first, the editor still takes its place now, so that it opens at a size that shows its curve.
    LoadFunctionEditorState(UT_String());
    LoadTimelineState(UT_String());
    LoadEditorWindowState(UT_String());
}

void QDSApplication::StoreClosedEditorStates()
{
    for (size_t which = 0; which < m_environments.size(); ++which) {
        QDSEditorEnvironment const* environment = m_environments[which];
        if (environment && !environment->GetEditorWindow())
            PR_Preferences::GetInstance()->StoreUserPref(QDS_DocumentViews::EditorStateSection(which),
                                                         UT_String("State"), 0);
    }
}

void QDSApplication::SaveAndDeletePanels()
{
    SaveFunctionEditorState(UT_String());
    DeletePanel(UT_String(QDS_PanelCreators::s_functionEditor));
    SaveSceneListState(UT_String());
    SaveTimelineState(UT_String());
    if (m_sceneToolBar)
        SaveSceneOpBarState(UT_String());
    if (QWidget* timeline = GetPanel(UT_String(QDS_PanelCreators::s_timeline)))
        timeline->hide();
    ClearStatusBar();
    ClearMenusAndToolBars();
    delete m_drawingToolBar;
    m_drawingToolBar = nullptr;
    delete m_sceneToolBar;
    m_sceneToolBar = nullptr;
    for (char const* panel : {QDS_PanelCreators::s_templateBrowser, QDS_PanelCreators::s_timeline,
                              QDS_PanelCreators::s_propertyBar, QDS_PanelCreators::s_sceneList})
        DeletePanel(UT_String(panel));
}

void QDSApplication::DeletePlaybackAndObservers()
{
    if (m_observing) {
        AS_GlobalCellIteratorObservable.DetachObserver(this);
        if (m_workingDoc && m_workingDoc->GetAnimationSet())
            m_workingDoc->GetAnimationSet()->GetDopeSheetNotifProxy()->DetachObserver(this);
        m_observing = false;
    }
    delete m_playbackControl;
    m_playbackControl = nullptr;
    if (DT_ScenePlanningToolManagerInterface* planning = ScenePlanningToolManager();
        planning && planning->GetCameraList() == m_cameraList)
        planning->SetCameraList(nullptr);
    if (CameraListWidget::Hook().Get() == m_cameraList)
        CameraListWidget::Hook().Install(nullptr);
    delete m_cameraList;
    m_cameraList = nullptr;
    // A refresh asked for by the views that went has nothing left to redraw.
    delete m_refreshTimer;
    m_refreshTimer = nullptr;
    m_refreshRequester = nullptr;
}
