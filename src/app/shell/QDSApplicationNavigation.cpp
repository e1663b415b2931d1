// The application's commands that belong to no one view: stepping the current position through frames, drawings
// and levels, the view tools of both editors, arranging and minimising windows, and the help and web pages.

#include "app/shell/QDSApplication.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_TemplateLibrary.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/CLevelNavigator.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/windows/UI_WindowState.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The path is relative to the resources. OpenBundlePage rebuilds the same path under its temporary
// folder, so the subfolders named here appear there too.
constexpr char kHelpPage[] = "English.lproj/help/full/wwhelp.htm";
constexpr char kClipArtPage[] = "MoreClipArt/more_clips.html";
constexpr char kProductUrlKey[] = "IDS_WEB_PRODUCT_URL";

// Where the cascade puts the panels, in percent of the workspace, whatever the user stored.
struct CascadePlace
{
    char const* panel;
    // Handed to UI_WindowState::LoadState as the section, while the field above is the key for
    // GetPanel. The two texts are separate and need not match.
    char const* section;
    // Left and top are offsets, width and height are sizes. The template browser with 1, 70, 60,
    // 28 therefore spans 1 to 61 percent across and 70 to 98 percent down.
    int left, top, width, height;
    UI_WindowState::Visibility_t visibility;
};
constexpr CascadePlace kCascade[] = {
    {QDS_PanelCreators::s_templateBrowser, "Template Browser", 1, 70, 60, 28, UI_WindowState::eHidden},
    {QDS_PanelCreators::s_exposureSheet, "Exposure Sheet", 5, 5, 90, 90, UI_WindowState::eNormal},
    {QDS_PanelCreators::s_functionEditor, "Function Editor", 29, 19, 49, 63, UI_WindowState::eHidden},
    {QDS_PanelCreators::s_timeline, "TimeLine", 0, 0, 80, 80, UI_WindowState::eNormal},
};

// Copies the folder's files, and those of its subfolders, that the target does not hold yet.
bool CopyMissingFiles(QString const& sourceFolder, QString const& targetFolder)
{
    // Hidden files are asked for explicitly, because QDir::Files alone would leave them out of the
    // copy.
    QDirIterator files(sourceFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const source = files.next();
        // The path below the source folder is kept: with source folder a/full, the file
        // a/full/img/x.png lands in img/x.png under the target, so relative links between pages
        // still work.
        QString const target = QDir(targetFolder).filePath(QDir(sourceFolder).relativeFilePath(source));
        // A file that is already there is not compared or refreshed. Opening a second page from
        // the same folder in one run therefore copies only what is still absent.
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy does not create folders, so the path is made first; mkpath also succeeds
        // when the folder exists. The first failure ends the copy and leaves the files copied so
        // far in place.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

enum class QDSApplication::Step
{
    NextFrame,
    PreviousFrame,
    NextDrawing,
    PreviousDrawing,
};

// --- the tool managers ---

DT_DrawingToolManager* QDSApplication::DrawingToolManager() const
{
    QDSEditorEnvironment const* drawing = m_environments[QDS_ViewWiring::kDrawing];
    // Null when the drawing editor does not exist or its manager is of another type, so callers
    // have to test the result.
    return drawing ? dynamic_cast<DT_DrawingToolManager*>(drawing->GetDrawingToolManager()) : nullptr;
}

DT_ScenePlanningToolManagerInterface* QDSApplication::ScenePlanningToolManager() const
{
    QDSEditorEnvironment const* camera = m_environments[QDS_ViewWiring::kCamera];
    return camera ? dynamic_cast<DT_ScenePlanningToolManagerInterface*>(camera->GetScenePlanningToolManager())
                  : nullptr;
}

// --- stepping the current position ---

// A gesture in progress owns the current drawing: moving away under it would end the stroke on another cell.
bool QDSApplication::NavigationAllowed() const
{
    // Without a document there is no position to move.
    if (!m_workingDoc)
        return false;
    QDSEditorEnvironment const* drawing = m_environments[QDS_ViewWiring::kDrawing];
    DT_DrawingToolManagerInterface const* tools = drawing ? drawing->GetDrawingToolManager() : nullptr;
    // Without a drawing editor or its manager no stroke can be running, so stepping is allowed.
    return !tools || !tools->ToolInUse();
}

// The four frame and drawing commands meet here: check that moving is allowed, move the shared
// iterator, then bring the selection, the timeline title and the observers up to date, in that
// order.
void QDSApplication::StepCellIterator(Step step)
{
    if (!NavigationAllowed())
        return;
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    // Read before the move. Afterwards the current position has changed, and the test could no
    // longer tell whether the selection had been on it.
    bool const selectionFollows = cells.IsCurrentCellSelection();
    bool moved = false;
    switch (step) {
    case Step::NextFrame:
        moved = cells.NextFrameUnbounded();
        break;
    case Step::PreviousFrame:
        moved = cells.PreviousFrameUnbounded();
        break;
    case Step::NextDrawing:
        moved = cells.NextDrawingUnbounded();
        break;
    case Step::PreviousDrawing:
        moved = cells.PreviousDrawingUnbounded();
        break;
    }
    // When the iterator did not move, the selection, title and observers are left alone, which
    // spares the views a needless update.
    if (!moved)
        return;
    // A selection that was just the current cell travels with it; a different selection made by
    // the user stays where it is.
    if (selectionFollows)
        cells.SetSelectionToCurrentPos();
    UpdateTimelineTitle();
    AS_CellIteratorObserverData const data{0, -1};
    // Observers are told last, so they already find the new position and selection.
    cells.UpdateAllObserver(this, data);
}

void QDSApplication::OnGlobalNextFrame()
{
    StepCellIterator(Step::NextFrame);
}

void QDSApplication::OnGlobalPrevFrame()
{
    StepCellIterator(Step::PreviousFrame);
}

void QDSApplication::OnGlobalNextDrawing()
{
    StepCellIterator(Step::NextDrawing);
}

void QDSApplication::OnGlobalPrevDrawing()
{
    StepCellIterator(Step::PreviousDrawing);
}

void QDSApplication::StepLevel(char const* panel, bool next)
{
    if (!NavigationAllowed())
        return;
    // The panel is looked up by name and then asked for its CLevelNavigator side. A panel that is
    // not open, or does not offer that interface, makes the command do nothing.
    auto* navigator = dynamic_cast<CLevelNavigator*>(GetPanel(UT_String(panel)));
    if (!navigator)
        return;
    if (next)
        navigator->NextLevel();
    else
        navigator->PreviousLevel();
}

void QDSApplication::OnGlobalNextLevel()
{
    // The timeline and the exposure sheet each step through levels by their own navigator, so the
    // same command exists once for each panel.
    StepLevel(QDS_PanelCreators::s_timeline, true);
}

void QDSApplication::OnGlobalPrevLevel()
{
    StepLevel(QDS_PanelCreators::s_timeline, false);
}

void QDSApplication::OnGlobalNextDopeSheetLevel()
{
    StepLevel(QDS_PanelCreators::s_exposureSheet, true);
}

void QDSApplication::OnGlobalPrevDopeSheetLevel()
{
    StepLevel(QDS_PanelCreators::s_exposureSheet, false);
}

// --- the view tools of both editors ---

// Both editors switch together, and the manager that had the keyboard keeps it.
void QDSApplication::SelectViewTool(bool zoom)
{
    DT_DrawingToolManager* drawing = DrawingToolManager();
    DT_ScenePlanningToolManagerInterface* planning = ScenePlanningToolManager();
    // Taken before the tools are switched, since choosing a tool may change which manager is
    // current. It can be true only if the drawing manager exists, which is why the use further
    // down needs no null test.
    bool const drawingWasCurrent = drawing && drawing->IsCurrentToolManager();
    if (drawing) {
        if (zoom)
            drawing->OnZoomTool();
        else
            drawing->OnGrabberTool();
    }
    if (planning) {
        if (zoom)
            planning->OnSceneZoomTool();
        else
            planning->OnSceneGrabberTool();
    }
    // When the drawing manager was not current, the scene planning manager is made current if
    // there is one, even if neither had been current before.
    if (drawingWasCurrent)
        drawing->SetCurrentToolManager(true);
    else if (planning)
        planning->SetCurrentToolManager(true);
}

// Asks each existing manager for the state of its own tool and joins the answers with a logical
// or. If one reports enabled and off and the other disabled and on, the command ends up enabled
// and checked. With neither editor present it is disabled and unchecked.
void QDSApplication::UpdateViewTool(GUT_CmdUI* cmdUI, bool zoom)
{
    bool enabled = false;
    bool on = false;
    auto const merge = [&](GUT_CmdUI const& record) {
        enabled = enabled || record.IsEnabled();
        on = on || record.IsOn();
    };
    if (DT_DrawingToolManager* drawing = DrawingToolManager()) {
        // Each manager gets a record of its own, so the second cannot overwrite the answer of the
        // first. The record starts enabled because an update handler may only speak up to disable
        // it.
        GUT_CmdUI record;
        record.SetEnabled(true);
        if (zoom)
            drawing->OnUpdateZoomTool(&record);
        else
            drawing->OnUpdateGrabberTool(&record);
        merge(record);
    }
    if (DT_ScenePlanningToolManagerInterface* planning = ScenePlanningToolManager()) {
        GUT_CmdUI record;
        record.SetEnabled(true);
        if (zoom)
            planning->OnUpdateSceneZoomTool(&record);
        else
            planning->OnUpdateSceneGrabberTool(&record);
        merge(record);
    }
    cmdUI->SetEnabled(enabled);
    cmdUI->SetCheck(on, true);
}

void QDSApplication::OnZoomTool()
{
    SelectViewTool(true);
}

void QDSApplication::OnUpdateZoomTool(GUT_CmdUI* cmdUI)
{
    UpdateViewTool(cmdUI, true);
}

void QDSApplication::OnGrabberTool()
{
    SelectViewTool(false);
}

void QDSApplication::OnUpdateGrabberTool(GUT_CmdUI* cmdUI)
{
    UpdateViewTool(cmdUI, false);
}

// Lets the drawing manager work out the next step of the cycle, then copies the resulting tool to
// the scene planning editor, so that both show the same view tool.
void QDSApplication::OnCycleZoom()
{
    DT_DrawingToolManager* drawing = DrawingToolManager();
    if (!drawing)
        return;
    // Must be read before the scene editor's tool is looked at, because the branch below can make
    // the drawing manager current itself and the final restore would then be wrong.
    bool const drawingWasCurrent = drawing->IsCurrentToolManager();
    DT_ScenePlanningToolManagerInterface* planning = ScenePlanningToolManager();
    // The cycle starts from the scene editor's view tool when that one is in use.
    if (planning) {
        int const current = planning->GetCurrentToolID();
        if (current == DT_ScenePlanningToolManagerInterface::s_grabberTool ||
            current == DT_ScenePlanningToolManagerInterface::s_zoomTool)
            drawing->SetCurrentToolManager(true);
    }
    drawing->OnCycleZoom();
    if (!planning)
        return;
    // The tool is read back after the cycle. If it is neither zoom nor grabber, the scene planning
    // editor keeps the tool it had.
    auto const tool = static_cast<DT_ToolEnum>(drawing->GetDrawingToolID());
    if (tool == DT_ToolEnum::Zoom)
        planning->OnSceneZoomTool();
    else if (tool == DT_ToolEnum::Grabber)
        planning->OnSceneGrabberTool();
    if (drawingWasCurrent)
        drawing->SetCurrentToolManager(true);
    else
        planning->SetCurrentToolManager(true);
}

// --- windows ---

// The front window: an editor or panel inside the workspace when the main window is in front, else the window
// itself. None while a pop-up is open.
QWidget* QDSApplication::WindowToMinimize() const
{
    // The pop-up may be the very menu holding the command, and minimising the window behind it is
    // not wanted.
    if (QApplication::activePopupWidget())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (active && active == m_mainWindow && m_workspace && m_workspace->activeSubWindow())
        return m_workspace->activeSubWindow();
    // Null when no window of the application is active. OnUpdateMinimizeWindow turns that into a
    // disabled command, and OnMinimizeWindow does nothing.
    return active;
}

void QDSApplication::OnMinimizeWindow()
{
    if (QWidget* window = WindowToMinimize())
        window->showMinimized();
}

void QDSApplication::OnUpdateMinimizeWindow(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(WindowToMinimize() != nullptr);
}

void QDSApplication::OnBringAllToFront()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, so the command does not reorder anything the user has closed
        // or put away.
        if (window->isVisible())
            window->raise();
    }
    // Activated after the raising loop, so that the main window ends up with the focus whatever
    // order the list had.
    if (m_mainWindow)
        m_mainWindow->activateWindow();
}

void QDSApplication::OnCascade()
{
    for (CascadePlace const& place : kCascade) {
        // Panels that do not exist are passed over and not created.
        if (QWidget* panel = GetPanel(UT_String(place.panel)))
            UI_WindowState::Get()->LoadState(UT_String(place.section), panel, place.left, place.top, place.width,
                                             place.height, place.visibility, true);
    }
}

void QDSApplication::OnTile()
{
    if (m_workspace)
        m_workspace->tileSubWindows();
}

// --- pages ---

UT_Hook<QDSApplication::UrlOpener>& QDSApplication::UrlOpenerHook()
{
    // Both bundled pages and web addresses go through this one hook. The function-local static is
    // built on first use, so it does not depend on the order in which other statics are set up.
    static UT_Hook<UrlOpener> hook([](QUrl const& url) { return QDesktopServices::openUrl(url); });
    return hook;
}

// Compiled-in pages cannot be handed to a browser: the page's folder (its pictures and linked pages with it) is
// copied into a folder of this run that only the user can read, and the copy is opened.
void QDSApplication::OpenBundlePage(UT_String const& name)
{
    QString const source = RM_GetResourcePath(name).ToQString();
    QFileInfo const page(source);
    // A resource that cannot be found or read ends the command quietly; the message in
    // TellPageNotShown is kept for a page that exists but could not be opened.
    if (source.isEmpty() || !page.isFile() || !page.isReadable())
        return;
    // The folder is made on first use and shared by later pages. It is stored only once it is
    // valid, so a failed attempt leaves the member empty and the next call tries again.
    if (!m_pageFolder) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            return;
        m_pageFolder = std::move(folder);
    }
    // For English.lproj/help/full/wwhelp.htm this is English.lproj/help/full. Keeping it stops
    // pages from different folders from mixing in the temporary folder.
    QString const relativeFolder = QFileInfo(name.ToQString()).path();
    if (!CopyMissingFiles(page.path(), m_pageFolder->filePath(relativeFolder)))
        return;
    QString const copy = m_pageFolder->filePath(name.ToQString());
    if (!UrlOpenerHook().Get()(QUrl::fromLocalFile(copy)))
        TellPageNotShown(UT_String(copy));
}

// The page exists but nothing could show it (no browser, or none that starts): the user hears why.
void QDSApplication::TellPageNotShown(UT_String const& page)
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                  UT_FormatMessage(UT_LoadString(UT_String("IDS_QDS_PAGE_NOT_SHOWN"), nullptr), page));
}

void QDSApplication::OnHelp()
{
    OpenBundlePage(UT_String(kHelpPage));
}

void QDSApplication::OnMoreClipArtPage()
{
    OpenBundlePage(UT_String(kClipArtPage));
}

void QDSApplication::OnProductHomePage()
{
    UT_String const url = UT_LoadString(UT_String(kProductUrlKey), nullptr);
    // A false result covers both an address that was refused and an opener that failed, and the
    // user gets the same message for either.
    if (!ShowURL(url, UT_String()))
        TellPageNotShown(url);
}

bool QDSApplication::ShowURL(UT_String const& url, UT_String const& unused)
{
    (void)unused;
    // Strict parsing makes a malformed address invalid where the tolerant mode would try to repair
    // it.
    QUrl const address(url.ToQString(), QUrl::StrictMode);
    // An address without a scheme counts as relative and is refused here, before the opener sees
    // it.
    if (!address.isValid() || address.isRelative())
        return false;
    return UrlOpenerHook().Get()(address);
}

void QDSApplication::OnSwitchFileFormat() {}

void QDSApplication::OnReloadQDSTemplates()
{
    // Without a template browser nothing is reloaded.
    if (GetTemplateBrowser())
        QDS_TemplateLibrary::Get().ReloadQDSTemplates();
}
