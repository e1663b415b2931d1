#pragma once

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_ExportServices.h"
#include "app/shell/QDS_ViewWiring.h"
#include "app/shell/QDS_WindowLayouts.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CLightTableHost.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "foundation/config/config.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRect>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AS_SceneExportIterator;
class DT_DrawingToolManager;
class DT_ScenePlanningToolManagerInterface;
class CInteractivePlaybackControl;
class CameraListWidget;
class GUT_CmdUI;
class UT_Command;
class UT_Progress;
class QDSMainWindow;
class QTimer;
class UI_CarbonFloatingToolBar;
class QDS_LayoutArea;
class QDS_AcceleratorHandler;
class QDS_RecentFileList;
class QLabel;
class QMdiArea;
class QMenuBar;
class QStatusBar;
class UI_CarbonFloatingToolBar;

// The application object: start-up in a fixed order (preferences before the renderer, actions before any menu,
// the user's shortcuts after the actions), the main window with its menus, status bar and workspace, the open
// project and the commands that create, open, save, close and quit, and the services the views and tools ask of
// the application. There is one, made by main; everything else reaches it through Instance().
class QDSApplication : public QApplication,
                       public AS_CellIteratorObserverInterface,
                       public AS_DopeSheetObserverInterface,
                       public DT_ToolHost,
                       public CLightTableHost
{
    Q_OBJECT

public:
    // The top-level menus, always in this order.
    static constexpr char const* s_menuNames[] = {"File", "Edit", "View", "Play", "Element", "Tools", "Window", "Help"};
    static constexpr char s_actionsFile[] = "actions.xml";
    static constexpr char s_menusFile[] = "default_menu_bar.xml";
    static constexpr char s_mainWindowSection[] = "Main Window";
    static constexpr char s_recentSection[] = "Recent Files List";

    // The first argument that is not an option (a project file or project folder) is opened once start-up ends;
    // without one a new project is made. Throws std::runtime_error when a step of start-up fails.
    QDSApplication(int& argc, char** argv);
    ~QDSApplication() override;

    static QDSApplication* Instance();

    void RegisterOpenNew() { m_openNewRequest = true; }
    void RegisterOpenFile(PL_FileSpec const& file) { m_fileToOpen = file; }
    bool IsStartupFinished() const { return m_startupFinished; }

    // The tool host.
    DT_ToolManager* GetCurrentToolManager() override;
    UI_Accelerators* GetAccelerators() override { return &m_accelerators; }
    QMainWindow* GetMainWindow() override;
    bool DrawingViewInFocus() const override;
    bool XSheetInFocus() const override;
    bool IsInteractivePlaybackRunning() const override { return m_playing; }
    void ClearStatusBar() override;
    void SetStatusBarLongMessage(QString const& text) override;
    void SetStatusBarFirstShortMessage(QString const& text) override;
    void SetStatusBarSecondShortMessage(QString const& text) override;
    void SetupMainWindowTitle() override;
    void editorWindowDestroyed(CScrollDrawView* window) override;

    bool WindowIsActive(QWidget* widget) const;
    QDSDocument* GetWorkingDoc() const { return m_workingDoc; }
    // The open project's editors (drawing, camera, top, side), null without a project, and the windows showing them.
    QDSEditorEnvironment* GetEditorEnvironment(size_t which) const { return m_environments.at(which); }
    std::vector<CScrollDrawView*> const& GetEditorWindows() const { return m_editorWindows; }
    // False when the document may not close (the user cancelled, or a save the user asked for failed).
    bool CloseWorkingDoc(bool quitting);
    QDS_RecentFileList* GetRecentFileList() const { return m_recentFiles; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    QWidget* GetWorkspace() const;
    std::map<UT_String, tMenuBarElem> const& GetMenus() const { return m_menus; }
    QDS_AcceleratorHandler* GetAcceleratorHandler() const { return m_acceleratorHandler; }
    std::string const& GetLanguage() const { return m_language; }

    void RefreshStatusBar();
    // Interactive playback starts and stops; the timeline and the tool managers follow.
    void OnInteractivePlaybackStart();
    void OnInteractivePlaybackStop();
    // The frame the playback's sound has reached (TL_WebQuenTimeline::PlaybackSoundFrame); -1 without sound.
    int PlaybackSoundFrame() const;

    // The panels around the editors, each made by the maker its code installed (QDS_PanelCreators); null while
    // it does not exist.
    QWidget* GetPanel(UT_String const& name) const;
    QWidget* CreatePanel(UT_String const& name);
    void DeletePanel(UT_String const& name);
    QWidget* GetTemplateBrowser() const;
    // The bodies of the show/hide panel commands.
    void ShowHide(QWidget* panel);
    // Places the browser just shown and the timeline apart when the browser's place would cover the timeline.
    void ShareRowWithTimeline(QWidget* browser);
    void UpdateShowHide(GUT_CmdUI* cmdUI, QWidget* panel, UT_String const& displayName, bool inFullScreen);

    void LoadActions(UT_String const& file);
    void BuildMenus();
    void BuildPredefinedLayouts();
    void ClearMenusAndToolBars() {}

    // A new or opened project stands, or the open one goes.
    void OnNewDocument();
    void OnCloseDocument();
    // Opens a project file or project folder; false when it did not open (the reason has been shown).
    bool fileOpen(PL_FileSpec const& file);
    // The project file to open in a project folder: the one named like the folder, else the only one, else the one
    // the user chooses (invalid when the user cancels).
    PL_FileSpec ProjectFileInFolder(PL_FileSpec const& folder);

    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every event passes here before any filter: the keys held are followed even where a filter eats the key (a
    // shortcut).
    bool notify(QObject* receiver, QEvent* event) override;

    // --- onion skin and light table: the overlays' state, kept here for the whole run ---
    int GetPreviousDrawings() const override { return m_previousDrawings; }
    void SetPreviousDrawings(int count) override { m_previousDrawings = count; }
    int GetNextDrawings() const override { return m_nextDrawings; }
    void SetNextDrawings(int count) override { m_nextDrawings = count; }
    bool IsAutoLightTableOn() const override { return m_autoLightTable; }
    void SetAutoLightTable(bool on) override { m_autoLightTable = on; }
    bool IsInteractivePlayback() const override { return m_playing; }
    bool HasDocument() const override { return !m_workingDoc.isNull(); }
    bool IsToolBusy() const override;
    void RedrawOnionSkinViews() override;
    void RedrawDrawingView() override;
    // --- end onion skin and light table ---
    // ---- Play, import and export commands; global navigation, view tools, window commands and pages ----
    // (QDSApplicationCommands.cpp, QDSApplicationNavigation.cpp)
public:
    // Exports the frames to a temporary movie and plays it; nothing while a movie or preview is being produced.
    void PlayWithQuickTime(AS_SceneExportIterator const& frames);
    // The playback dialog on a movie file; a failure is shown to the user.
    void ShowQuickTimePlayback(PL_FileSpec const& movie, UT_String const* report);
    // Set while a played movie or a SWF preview is being produced.
    bool IsExportBusy() const { return m_exportBusy; }
    // Opens the address with the system's handler; false for an address that is not a full URL.
    using UrlOpener = std::function<bool(QUrl const&)>;
    static UT_Hook<UrlOpener>& UrlOpenerHook();
    // The private folder the bundle pages are copied into before they are opened; null before the first page.
    QTemporaryDir const* GetPageFolder() const { return m_pageFolder.get(); }

public slots:
    void OnPlayMovie();
    void OnUpdatePlayMovie(GUT_CmdUI* cmdUI);
    void OnSPPlayScene();
    void OnUpdateSPPlayScene(GUT_CmdUI* cmdUI);
    void OnDMPlaySceneAll();
    void OnUpdateDMPlaySceneAll(GUT_CmdUI* cmdUI);
    void OnDMPlaySceneSelection();
    void OnUpdateDMPlaySceneSelection(GUT_CmdUI* cmdUI);
    void OnQuickFlashExport();
    void OnUpdateQuickFlashExport(GUT_CmdUI* cmdUI);
    void OnAppExport();
    void OnUpdateAppExport(GUT_CmdUI* cmdUI);
    void OnFileImportFlashmovie();
    void OnUpdateFileImportFlashmovie(GUT_CmdUI* cmdUI);
    void OnFileImportMovieClip();
    void OnUpdateFileImportMovieClip(GUT_CmdUI* cmdUI);
    void OnShowAnimProperties();
    void OnUpdateShowAnimProperties(GUT_CmdUI* cmdUI);
    void OnSaveGlobalTemplates();
    void OnUpdateSaveGlobalTemplates(GUT_CmdUI* cmdUI);

    void OnGlobalNextFrame();
    void OnGlobalPrevFrame();
    void OnGlobalNextDrawing();
    void OnGlobalPrevDrawing();
    void OnGlobalNextLevel();
    void OnGlobalPrevLevel();
    void OnGlobalNextDopeSheetLevel();
    void OnGlobalPrevDopeSheetLevel();
    void OnZoomTool();
    void OnUpdateZoomTool(GUT_CmdUI* cmdUI);
    void OnGrabberTool();
    void OnUpdateGrabberTool(GUT_CmdUI* cmdUI);
    void OnCycleZoom();
    void OnMinimizeWindow();
    void OnUpdateMinimizeWindow(GUT_CmdUI* cmdUI);
    void OnBringAllToFront();
    void OnCascade();
    void OnTile();
    void OnHelp();
    void OnProductHomePage();
    void OnMoreClipArtPage();
    bool ShowURL(UT_String const& url, UT_String const& unused);
    void OnSwitchFileFormat();
    void OnReloadQDSTemplates();

private:
    enum class Step;
    bool NavigationAllowed() const;
    void StepCellIterator(Step step);
    void StepLevel(char const* panel, bool next);
    QWidget* WindowToMinimize() const;
    DT_DrawingToolManager* DrawingToolManager() const;
    void SelectViewTool(bool zoom);
    void UpdateViewTool(GUT_CmdUI* cmdUI, bool zoom);
    void OpenBundlePage(UT_String const& name);
    void TellPageNotShown(UT_String const& page);
    bool CanPlay() const;
    // Runs one export to a temporary file with the settings (QDS_MovieExporter's) and shows it; the file goes on every
    // path.
    void ExportAndPlay(QDS_ExportServices::Format format, AS_SceneExportIterator const& frames,
                       UT_String const& extension, bool withReport, int settings);
    void ImportWithCommand(PL_FileSpec const& file, char const* progressKey, char const* labelKey,
                           std::function<std::unique_ptr<UT_Command>(UT_Progress&)> const& makeCommand);

    bool m_exportBusy = false;
    std::unique_ptr<QTemporaryDir> m_pageFolder;
    // ---- end of play, import, export, navigation and window commands ----

public:
    // --- editors, full screen and refreshes ---
    // Shows the editor (drawing, camera, top, side) in a new window at its place, or closes its window.
    void OnShowHideEditor(size_t which);
    void UpdateShowHideEditor(GUT_CmdUI* cmdUI, size_t which, UT_String const& name);
    // Shows the editor in the window, or raises the window that already shows it.
    void OnSwitchToEditor(CScrollDrawView* window, size_t which);
    void switchToDrawing(CScrollDrawView* window) override;
    void switchToCamera(CScrollDrawView* window) override;
    void switchToTop(CScrollDrawView* window) override;
    void switchToSide(CScrollDrawView* window) override;
    // Gathers the requests into one refresh of the shown editors a second after the last; the requester is spared
    // unless several editors asked.
    void RefreshAllEditors(CCanvasView* requester) override;
    bool IsRefreshPending() const { return m_refreshTimer != nullptr; }
    // Milliseconds until the gathered refresh runs; -1 when none is pending.
    int RefreshDueIn() const;
    CameraListWidget* cameraListWidget();
    // The camera view's scene-planning tools; null before the views are built.
    DT_ScenePlanningToolManagerInterface* ScenePlanningToolManager() const;
    CInteractivePlaybackControl* GetPlaybackControl() const { return m_playbackControl; }
    UI_CarbonFloatingToolBar* GetDrawingToolBar() const { return m_drawingToolBar; }
    UI_CarbonFloatingToolBar* GetSceneToolBar() const { return m_sceneToolBar; }

public slots:
    void OnShowDrawingView();
    void OnUpdateShowDrawingView(GUT_CmdUI* cmdUI);
    void OnShowCameraView();
    void OnUpdateShowCameraView(GUT_CmdUI* cmdUI);
    void OnShowTopView();
    void OnUpdateShowTopView(GUT_CmdUI* cmdUI);
    void OnShowSideView();
    void OnUpdateShowSideView(GUT_CmdUI* cmdUI);
    void OnShowHideSceneList();
    void OnUpdateShowHideSceneList(GUT_CmdUI* cmdUI);
    void OnShowHideInspector();
    void OnUpdateShowHideInspector(GUT_CmdUI* cmdUI);
    void OnShowDopeSheet();
    void OnUpdateShowDopeSheet(GUT_CmdUI* cmdUI);
    void OnShowTemplate();
    void OnUpdateShowTemplate(GUT_CmdUI* cmdUI);
    void OnShowTimeline();
    void OnUpdateShowTimeline(GUT_CmdUI* cmdUI);
    void OnShowFctEditor();
    void OnUpdateShowFctEditor(GUT_CmdUI* cmdUI);
    void OnShowStatusBar();
    void OnUpdateShowStatusBar(GUT_CmdUI* cmdUI);
    void OnShowFullScreen();
    void OnUpdateShowFullScreen(GUT_CmdUI* cmdUI);
    void OnShowFullScreenTools();

public slots:
    void OnFileNewIndirect();
    void OnFileOpenIndirect();
    void OnQuit();
    void OnAppAbout();
    void OnContextHelp();
    void OnFileNew();
    void OnFileOpen();
    void OnFileOpenRegistered();
    void OnFileClose();
    void OpenRecent(int index);
    void OnShowPreferences();

    // --- onion skin, light table, outline and snapping commands (QDSApplicationLightTable.cpp) ---
    void OnShowOutlineOnSelection();
    void OnUpdateShowOutlineOnSelection(GUT_CmdUI* pCmdUI);
    void OnSnapLastKeyFrame();
    void OnUpdateSnapLastKeyFrame(GUT_CmdUI* pCmdUI);
    void OnPreviousDrawingNone();
    void OnUpdatePreviousDrawingNone(GUT_CmdUI* pCmdUI);
    void OnPreviousDrawingOne();
    void OnUpdatePreviousDrawingOne(GUT_CmdUI* pCmdUI);
    void OnPreviousDrawingTwo();
    void OnUpdatePreviousDrawingTwo(GUT_CmdUI* pCmdUI);
    void OnPreviousDrawingThree();
    void OnUpdatePreviousDrawingThree(GUT_CmdUI* pCmdUI);
    void OnNextDrawingNone();
    void OnUpdateNextDrawingNone(GUT_CmdUI* pCmdUI);
    void OnNextDrawingOne();
    void OnUpdateNextDrawingOne(GUT_CmdUI* pCmdUI);
    void OnNextDrawingTwo();
    void OnUpdateNextDrawingTwo(GUT_CmdUI* pCmdUI);
    void OnNextDrawingThree();
    void OnUpdateNextDrawingThree(GUT_CmdUI* pCmdUI);
    void OnNextDrawingCycle();
    void OnUpdateNextDrawingCycle(GUT_CmdUI* pCmdUI);
    void OnPreviousDrawingCycle();
    void OnUpdatePreviousDrawingCycle(GUT_CmdUI* pCmdUI);
    void OnAutoLightTable();
    void OnUpdateAutoLightTable(GUT_CmdUI* pCmdUI);
    // --- end onion skin, light table, outline and snapping commands ---

private slots:
    void TopLevelWindowActivated(QWidget* window);
    void RefreshAllEditorsDelayed();
    // The main window's title marks unsaved changes of the project: every edit, undo, save and opening moves the
    // project's modified state, and this follows it between events.
    void RefreshModifiedMark();

private:
    class LanguageSource;

    void Start(int argc, char** argv);
    void ReleaseWindowsAndHooks();
    void AddWidgetFactory();
    void SetUpLocalization();
    // The first argument that is not an option names the project to open; its bytes name the file as they are.
    void RegisterArguments(int argc, char** argv);
    void CheckMediaSupport();
    void ChooseCanvasBackEnd();
    void InitWindowsApplication();
    void SetupStatusBar();
    void SaveMainWindowState();
    // Makes the document current and runs the build; false (the document gone, the reason shown) when it throws.
    // The editor windows go before the environments they show.
    void TearDownViews();
    bool InstallNewDocument(std::unique_ptr<QDSDocument> document, PL_FileSpec const* file);
    enum class OpenResult
    {
        kOpened,
        // Nothing changed: the project is in use by another copy, or the open project was not let go.
        kKept,
        // The open project is gone, the new one did not open (the reason has been shown).
        kFailed
    };
    // Opens the project file in place of the open project.
    OpenResult ReplaceWorkingDoc(PL_FileSpec const& file);
    // The lock of the project file's folder, taken before the open project is asked to close, so that a project in
    // use by another copy is refused while the work open here is untouched. False (the user told) when it is in use.
    bool TakeLockBeforeClosing(PL_FileSpec const& file, QDS_ProjectLock& lock);
    static bool IsBlockedByModalOrPopup();
    // The parts of a project's views around the editors: playback, pen, observers first; panels, floating tool bars
    // and the stored places after the editors stand. Their teardown mirrors them.
    void BuildPlaybackAndObservers();
    void BuildPanelsAndToolBars();
    void SaveAndDeletePanels();
    void DeletePlaybackAndObservers();
    void StoreClosedEditorStates();
    // Full screen comes and goes in a turn of the event loop of its own: the window changes parents, which must never
    // happen inside an event (the shortcut's key press) that Qt is still delivering to it.
    void ToggleFullScreen();
    // True when the command was put off until full screen has been left.
    bool LeaveFullScreenFirst(void (QDSApplication::*command)());
    void LeaveFullScreenOnEscape(QObject* watched, QEvent* event);
    void EnterFullScreen();
    void LeaveFullScreen();
    void UpdateShowHidePanel(GUT_CmdUI* cmdUI, char const* panel, char const* nameKey, bool inFullScreen);

    QPointer<QDSDocument> m_workingDoc;
    bool m_playing = false;
    std::vector<CScrollDrawView*> m_editorWindows;
    QDS_ViewWiring::Environments m_environments{};
    std::map<UT_String, QPointer<QWidget>> m_panels;
    UI_Accelerators m_accelerators;
    std::string m_language = "English";
    std::vector<UT_String> m_localizations;
    std::unique_ptr<LanguageSource> m_localizationSource;
    bool m_openNewRequest = true;
    bool m_startupFinished = false;
    PL_FileSpec m_fileToOpen;
    std::map<UT_String, tMenuBarElem> m_menus;
    QMenuBar* m_menuBar = nullptr;
    QDSMainWindow* m_mainWindow = nullptr;
    QMdiArea* m_workspace = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusLabels[3] = {};
    QDS_RecentFileList* m_recentFiles = nullptr;
    QDS_AcceleratorHandler* m_acceleratorHandler = nullptr;
    // --- onion skin and light table ---
    int m_previousDrawings = 0;
    int m_nextDrawings = 0;
    bool m_autoLightTable = false;
    void InvalidateShownEditor(size_t which) const;
    // --- end onion skin and light table ---

    // --- window layouts and panel states (QDS_WindowLayouts.cpp, QDS_PanelStates.cpp) ---
public:
    using windowInfo = QDS_WindowInfo;
    using PresetLayout = QDS_PresetLayout;

    // The layout of the name, or "default" when there is none of that name.
    PresetLayout const& GetPresetLayout(UT_String const& name) const;
    // The same layout as applied: its windows grown to the panels' least sizes on the screen as it is, the others
    // giving way.
    PresetLayout const& FittedLayout(UT_String const& name) const;
    // A user layout under its prefix ("User Position1" or "User Position1/"): the main window's dock layout and
    // every panel's place. Both throw std::out_of_range for an empty prefix.
    void RestoreUserWindowPositions(UT_String const& prefix);
    void SaveUserWindowPositions(UT_String const& prefix);

    // The panels' places. A predefined layout's name applies that layout without reading the preferences; an
    // empty name or a prefix ending in "/" reads the places stored under it, with the "default" layout for what
    // is missing or would be out of sight. A panel that does not exist is skipped.
    void LoadPropertyBarState(UT_String const& name);
    void LoadSceneListDlgState(UT_String const& name);
    void LoadTemplateBrowserState(UT_String const& name);
    // Closes every editor window, then opens those the layout (or the stored "State") shows.
    void LoadEditorWindowState(UT_String const& name);
    void LoadDopeSheetState(UT_String const& name);
    void LoadDrawingBarState(UT_String const& name);
    void LoadSceneOpBarState(UT_String const& name);
    void LoadFunctionEditorState(UT_String const& name);
    void LoadTimelineState(UT_String const& name);
    // The savers store under the name followed by each panel's section. In full-screen mode the property bar,
    // scene list, template browser and exposure sheet keep the places they had before it.
    void SavePropertyBarState(UT_String const& name);
    void SaveSceneListState(UT_String const& name);
    void SaveTemplateBrowserState(UT_String const& name);
    // A closed editor stores "State" 0, so that it stays closed when the state is loaded.
    void SaveEditorWindowState(UT_String const& name);
    void SaveDopeSheetState(UT_String const& name);
    void SaveDrawingBarState(UT_String const& name);
    void SaveSceneOpBarState(UT_String const& name);
    void SaveFunctionEditorState(UT_String const& name);
    void SaveTimelineState(UT_String const& name);
    // Docks the main window's tool bars at their default places.
    void LoadDefaultToolbarPos();

    // The full-screen mode of the active editor, turned on and off by the full-screen command (and off by Escape).
    bool IsFullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool on) { m_fullScreen = on; }

public slots:
    void OnRestoreDefaultWindowPositions();
    void OnRestoreDrawingWindowPositions();
    void OnRestoreScenePlanningWindowPositions();
    void OnRestoreSavedWindowPositions1();
    void OnRestoreSavedWindowPositions2();
    void OnRestoreSavedWindowPositions3();
    void OnUpdateRestoreSavedWindowPositions1(GUT_CmdUI* cmdUI);
    void OnUpdateRestoreSavedWindowPositions2(GUT_CmdUI* cmdUI);
    void OnUpdateRestoreSavedWindowPositions3(GUT_CmdUI* cmdUI);
    void OnSaveWindowPositions1();
    void OnSaveWindowPositions2();
    void OnSaveWindowPositions3();
    void OnUpdateSaveWindowPositions1(GUT_CmdUI* cmdUI);
    void OnUpdateSaveWindowPositions2(GUT_CmdUI* cmdUI);
    void OnUpdateSaveWindowPositions3(GUT_CmdUI* cmdUI);

private:
    void ApplyPredefinedLayout(char const* name);
    void RestoreUserSlot(int slot);
    void SaveUserSlot(int slot);
    void UpdateRestoreUserSlot(GUT_CmdUI* cmdUI, int slot) const;
    void UpdateSaveUserSlot(GUT_CmdUI* cmdUI, int slot) const;
    // Fits every layout to the least sizes of the panels as they are now, on the screen as it is now.
    void FitLayoutsToWindows();
    // The main window at the box of the layout's editor windows (its workspace holds them).
    void PlaceMainWindow(UT_String const& layout, bool preset);
    // The floating tool bars, found by their names among the action targets; null while they do not exist.
    static UI_CarbonFloatingToolBar* FloatingToolBar(char const* name);

    QDS_WindowLayouts::LayoutMap m_layouts;
    // The layouts as the panels' least sizes need them; empty until the panels are measured.
    QDS_WindowLayouts::LayoutMap m_fittedLayouts;
    QDS_LayoutArea* m_layoutArea = nullptr;
    bool m_mainWindowBesideToolBars = false;
    bool m_fullScreen = false;
    // --- end of window layouts and panel states ---

    // --- the views around the editors ---
    CInteractivePlaybackControl* m_playbackControl = nullptr;
    UI_CarbonFloatingToolBar* m_drawingToolBar = nullptr;
    UI_CarbonFloatingToolBar* m_sceneToolBar = nullptr;
    CameraListWidget* m_cameraList = nullptr;
    bool m_observing = false;
    bool m_sceneListWasVisible = false;
    // The editor shown full screen, and where its window stood in the workspace before.
    size_t m_fullScreenEditor = 0;
    bool m_fullScreenTogglePending = false;
    QRect m_placeBeforeFullScreen;
    QTimer* m_refreshTimer = nullptr;
    // When the gathered refresh is due: a second after the last request.
    QDeadlineTimer m_refreshDue;
    CCanvasView* m_refreshRequester = nullptr;
};
