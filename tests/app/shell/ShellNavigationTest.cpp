/*
 * Drives the shell's navigation, tool, zoom, window and help commands through their action ids and
 * checks what they change: the current cell and selection, the tool managers, the panels, and the
 * addresses handed to the system. The fixture looks actions up in the running application, so a
 * test has to start it before running a command. Tool managers, panels and address opening are
 * replaced through hooks and panel makers that the whole program shares. A test that replaces a
 * panel maker stops the application first and then puts the previous maker back.
 */
#include "ShellTestSupport.h"

#include "app/RegisterAppTypes.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/CLevelNavigator.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

#include <vector>

namespace {

// A scene-planning tool manager that only keeps its tool number.
class FakePlanningTools : public DT_ScenePlanningToolManagerInterface
{
public:
    FakePlanningTools() : DT_ScenePlanningToolManagerInterface("ScenePlanningToolManager") {}

    int GetCurrentToolID() const override { return tool; }
    void HintApplyOnFunction(bool&, bool&, bool&, bool&) const override {}
    bool IsTransformToolCurrent() const override { return false; }
    void OnSceneZoomTool() override { Select(s_zoomTool); }
    void OnUpdateSceneZoomTool(GUT_CmdUI* cmdUI) override { cmdUI->SetCheck(tool == s_zoomTool, true); }
    void OnSceneGrabberTool() override { Select(s_grabberTool); }
    void OnUpdateSceneGrabberTool(GUT_CmdUI* cmdUI) override { cmdUI->SetCheck(tool == s_grabberTool, true); }

    bool OnKeyUp(PL_Keyboard::Key) override { return false; }
    bool OnKeyDown(PL_Keyboard::Key, bool, UT_String const&) override { return false; }
    bool HandleToolMessage(DrawingViewToolMessage, PL_Keyboard::Flags, UT_Point const*, float*, int,
                           PL_Window const&) override
    {
        return false;
    }
    void ResetCurrentTool() override {}
    void SetCurrentCursor(UT_Point const&) override {}
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}

    // Tests read this directly to learn which tool a command chose; Select is the one place that
    // changes it.
    int tool = 1;

private:
    // Choosing a tool makes the manager current, as the scene-planning tool commands do.
    void Select(int number)
    {
        // The number is stored before the manager becomes current, so anything that asks for
        // GetCurrentToolID during the next call already gets the new tool.
        tool = number;
        SetCurrentToolManager(true);
    }
};

// Adds lookup of actions by id and a fake scene-planning tool manager to the shell fixture.
// m_planning stays null unless a test starts through StartWithPlanningTools, so tests that call
// StartWithNewProject alone must not use it.
class ShellNavigationTest : public ShellTest
{
protected:
    void StartWithPlanningTools()
    {
        // The override has to be in place before the project starts, because the manager is
        // created during that start. The assertion after it confirms that the creator was called.
        m_planningCreator.emplace(QDS_DocumentViews::ScenePlanningToolManagerCreatorHook(),
                                  [this](CAnimationSetObj*, SPO_SettingsMgr*) {
                                      // The fixture keeps a plain pointer and does not delete the
                                      // manager. If the creator ran again, m_planning would point
                                      // to the newest one.
                                      m_planning = new FakePlanningTools;
                                      return m_planning;
                                  });
        StartWithNewProject();
        ASSERT_NE(m_planning, nullptr);
    }

    // Needs a started project, since the drawing editor's environment is reached through the
    // running application.
    DT_DrawingToolManager& DrawingTools()
    {
        return *dynamic_cast<DT_DrawingToolManager*>(
            m_application->GetEditorEnvironment(QDS_DocumentViews::kDrawing)->GetDrawingToolManager());
    }

    GUT_Action& Action(char const* id)
    {
        GUT_Action* action = m_application->GetAccelerators()->GetAction(QString::fromLatin1(id));
        EXPECT_NE(action, nullptr) << id;
        return *action;
    }
    // Makes no validateAction call of its own. Tests that look at the enabled or checked state
    // call validateAction on the action themselves before reading it.
    void Run(char const* id) { Action(id).activateAction(); }

    // Optional, so that the override begins only when StartWithPlanningTools asks for it. As a
    // fixture member it outlasts the test body and TearDown, and ends when the fixture is
    // destroyed.
    std::optional<UT_Hook<QDS_DocumentViews::ScenePlanningToolManagerCreator>::ScopedOverride> m_planningCreator;
    FakePlanningTools* m_planning = nullptr;
};

// Records the addresses handed to the system instead of opening them.
class UrlRecorder
{
public:
    // The callback captures this, so a recorder must stay where it was built for as long as its
    // override is installed.
    UrlRecorder()
        : m_override(QDSApplication::UrlOpenerHook(), [this](QUrl const& url) {
              // True reports that the page was shown. An opener that returns false leads to a
              // message to the user instead.
              urls.push_back(url);
              return true;
          })
    {
    }
    // Declared before m_override on purpose: members are destroyed in reverse order, so the
    // callback is uninstalled before the list it writes to goes away.
    std::vector<QUrl> urls;

private:
    UT_Hook<QDSApplication::UrlOpener>::ScopedOverride m_override;
};

} // namespace

TEST_F(ShellNavigationTest, TheScenePlanningToolsGetTheTimelinesHandlerAndTheCameraList)
{
    // Other tests of the program take the timeline's maker away; this one needs the program's own.
    QDS_PanelCreators::Creator const previous = InstallTimelinePanelCreator();
    StartWithPlanningTools();
    auto* timeline = dynamic_cast<TL_TimelinePanel*>(m_application->GetPanel(UT_String(QDS_PanelCreators::s_timeline)));
    // EXPECT with an if, not ASSERT: a fatal assertion would leave the test here, and the previous
    // panel maker would not be put back for the tests that follow.
    EXPECT_NE(timeline, nullptr);
    if (timeline) {
        EXPECT_EQ(m_planning->GetTimelineCommandHandler(), &timeline->GetCommandHandler());
        EXPECT_EQ(timeline->GetTimeline().GetSPToolManager(), m_planning);
    }
    EXPECT_EQ(m_planning->GetCameraList(), m_application->cameraListWidget());
    Stop();
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_timeline), previous);
}

TEST_F(ShellNavigationTest, NextFrameMovesASingleSelectedCellButLeavesARangeWhereItIs)
{
    StartWithNewProject();
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    AS_COVisIdx const level = cells.GetCurrentPos().GetLevel();

    // A selection of one cell follows the current position: both start at frame 2 and both are at
    // 3 after the step.
    cells.SetCurrentPos(2, level);
    cells.SetSelectionToCurrentPos();
    Run("globalNextFrame");
    EXPECT_EQ(cells.GetCurrentFrame(), 3);
    EXPECT_TRUE(cells.IsOneCellSelection());
    EXPECT_EQ(cells.GetTopFrame(), 3);

    // The range covers frames 3 to 6 and starts where the first step left the current cell.
    // Stepping on moves the current frame to 4 while the top stays 3 and the bottom 6; stepping
    // back returns it to 3, again without touching the range.
    cells.SetSelection(3, level, 6, level);
    Run("globalNextFrame");
    EXPECT_EQ(cells.GetCurrentFrame(), 4);
    EXPECT_EQ(cells.GetTopFrame(), 3);
    EXPECT_EQ(cells.GetBottomFrame(), 6);

    Run("globalPrevFrame");
    EXPECT_EQ(cells.GetCurrentFrame(), 3);
    EXPECT_EQ(cells.GetTopFrame(), 3);
    EXPECT_EQ(cells.GetBottomFrame(), 6);

    // Before the first frame there is nowhere to go.
    cells.SetCurrentPos(0, level);
    cells.SetSelectionToCurrentPos();
    // At frame 0 the step must neither go to -1 nor wrap round to the last frame.
    Run("globalPrevFrame");
    EXPECT_EQ(cells.GetCurrentFrame(), 0);
    EXPECT_EQ(cells.GetTopFrame(), 0);
}

TEST_F(ShellNavigationTest, NavigationDoesNothingWhileADrawingGestureIsInProgress)
{
    StartWithNewProject();
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    AS_COVisIdx const level = cells.GetCurrentPos().GetLevel();
    cells.SetCurrentPos(2, level);
    cells.SetSelectionToCurrentPos();

    BeginDrawingGesture();
    // The position is not reset between the commands, since each one has to leave both the current
    // frame and the selection at 2.
    for (char const* id : {"globalNextFrame", "globalPrevFrame", "globalNextDrawing", "globalPrevDrawing"}) {
        Run(id);
        EXPECT_EQ(cells.GetCurrentFrame(), 2) << id;
        EXPECT_EQ(cells.GetTopFrame(), 2) << id;
    }
    EndDrawingGesture();

    // The same command works once the gesture has ended, which shows that the gesture held it back
    // and not an action that does nothing.
    Run("globalNextFrame");
    EXPECT_EQ(cells.GetCurrentFrame(), 3);
}

TEST_F(ShellNavigationTest, ZoomAndHandSwitchBothEditorsAndKeepTheCurrentToolManager)
{
    StartWithPlanningTools();
    DT_DrawingToolManager& drawing = DrawingTools();

    // The scene editor has the keyboard: it keeps it.
    m_planning->SetCurrentToolManager(true);
    // Only one manager is current at a time, so making the fake current must have taken that role
    // from the drawing manager.
    ASSERT_FALSE(drawing.IsCurrentToolManager());
    Run("zoomTool");
    EXPECT_EQ(drawing.GetRememberedTool(), DT_ToolEnum::Zoom);
    EXPECT_EQ(m_planning->tool, DT_ScenePlanningToolManagerInterface::s_zoomTool);
    EXPECT_TRUE(m_planning->IsCurrentToolManager());
    EXPECT_FALSE(drawing.IsCurrentToolManager());

    // The drawing editor has it: it keeps it.
    drawing.SetCurrentToolManager(true);
    // The fake makes itself current in Select while this command runs. The drawing manager is
    // still expected to be current afterwards, so the command has to give the role back after
    // setting both tools.
    Run("grabberTool");
    EXPECT_EQ(drawing.GetRememberedTool(), DT_ToolEnum::Grabber);
    EXPECT_EQ(m_planning->tool, DT_ScenePlanningToolManagerInterface::s_grabberTool);
    EXPECT_TRUE(drawing.IsCurrentToolManager());
    EXPECT_FALSE(m_planning->IsCurrentToolManager());

    GUT_Action& grabber = Action("grabberTool");
    // The on state is brought up to date by validateAction, so each action is validated before it
    // is read. After grabberTool the hand is on and zoom is off.
    grabber.validateAction();
    EXPECT_TRUE(grabber.isEnabled());
    EXPECT_TRUE(grabber.isOn());
    GUT_Action& zoom = Action("zoomTool");
    zoom.validateAction();
    EXPECT_FALSE(zoom.isOn());
}

TEST_F(ShellNavigationTest, CycleZoomFromTheSceneEditorCyclesThroughTheDrawingEditorAndComesBack)
{
    StartWithPlanningTools();
    DT_DrawingToolManager& drawing = DrawingTools();
    // Gives both editors a known starting tool, as the result of the cycle depends on where it
    // begins.
    Run("zoomTool");
    // Set explicitly, because zoomTool leaves the current role with whichever manager had it.
    m_planning->SetCurrentToolManager(true);
    ASSERT_EQ(drawing.GetRememberedTool(), DT_ToolEnum::Zoom);

    Run("cycleZoom");

    // Zoom is followed by the hand in both editors.
    EXPECT_EQ(drawing.GetRememberedTool(), DT_ToolEnum::Grabber);
    EXPECT_EQ(m_planning->tool, DT_ScenePlanningToolManagerInterface::s_grabberTool);
    EXPECT_TRUE(m_planning->IsCurrentToolManager());
    EXPECT_FALSE(drawing.IsCurrentToolManager());
}

TEST_F(ShellNavigationTest, TheHelpPageIsOpenedFromACopyInAPrivateTemporaryFolder)
{
    // The pages come from a resource folder of the test's own, found before the compiled-in ones.
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("English.lproj/help/full/images")));
    // The image lies in a folder below the page, so finding it in the copy later shows that the
    // page's surroundings were copied too and not just the page.
    for (char const* name : {"English.lproj/help/full/wwhelp.htm", "English.lproj/help/full/images/logo.png"}) {
        QFile page(QDir(resources.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html>help</html>");
    }
    // Set before the start so that the application sees the test's resources from the beginning.
    qputenv(kResourceDirVariable, resources.path().toUtf8());
    StartWithNewProject();
    UrlRecorder opened;

    Run("help");

    // Cleared before the first assertion on the result, so that a failure below cannot leave the
    // variable set for later tests.
    qunsetenv(kResourceDirVariable);
    ASSERT_EQ(opened.urls.size(), 1u);
    QUrl const url = opened.urls.front();
    ASSERT_TRUE(url.isLocalFile());
    QFileInfo const copy(url.toLocalFile());
    QTemporaryDir const* folder = m_application->GetPageFolder();
    ASSERT_NE(folder, nullptr);
    // The copy keeps its path relative to the resource folder, so links such as images/logo.png
    // still lead from the page to its image.
    EXPECT_EQ(copy.absoluteFilePath(),
              QDir(folder->path()).filePath(QStringLiteral("English.lproj/help/full/wwhelp.htm")));
    EXPECT_TRUE(copy.isFile());
    EXPECT_TRUE(QFileInfo::exists(QDir(copy.path()).filePath(QStringLiteral("images/logo.png"))));
    // Only the user may look into the folder.
    QFile::Permissions const permissions = QFileInfo(folder->path()).permissions();
    // Passes only if none of the four bits is set. A folder with mode 0700 passes; with 0750 the
    // group's read bit would fail it.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));

    // The folder goes with the application.
    QString const path = folder->path();
    Stop();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ShellNavigationTest, APageNoBrowserCouldShowIsReportedToTheUser)
{
    StartWithNewProject();
    UT_Hook<QDSApplication::UrlOpener>::ScopedOverride const noBrowser(QDSApplication::UrlOpenerHook(),
                                                                       [](QUrl const&) { return false; });
    Run("help");
    EXPECT_TRUE(m_messages.Shown(UT_String("could not be shown")));
    EXPECT_TRUE(m_messages.Shown(UT_String("wwhelp.htm")));
    // Messages from the help command are still in the list, so the home page is checked by the
    // increase of exactly one.
    std::size_t const before = m_messages.GetMessages().size();
    Run("productHomePage");
    EXPECT_EQ(m_messages.GetMessages().size(), before + 1);
}

TEST_F(ShellNavigationTest, AMissingPageOpensNothingAndTheHomePageNeedsAFullAddress)
{
    StartWithNewProject();
    UrlRecorder opened;
    Run("moreClipArt");
    // The page may or may not be among the resources. Only when it is missing is nothing expected
    // to be opened.
    if (RM_GetResourcePath(UT_String("MoreClipArt/more_clips.html")).empty()) {
        EXPECT_TRUE(opened.urls.empty());
    }
    // Drops a clip art page that may have been opened, so that the count below covers the home
    // page alone.
    opened.urls.clear();

    Run("productHomePage");
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls.front().scheme(), QStringLiteral("https"));

    // The first text has no scheme and the second has a space in its host name. Both are refused
    // before the opener is reached, so the recorder still holds just the home page.
    EXPECT_FALSE(m_application->ShowURL(UT_String("not a full address"), UT_String()));
    EXPECT_FALSE(m_application->ShowURL(UT_String("http://exa mple.com"), UT_String()));
    EXPECT_EQ(opened.urls.size(), 1u);
}

namespace {

// An exposure sheet or timeline that counts the level steps asked of it.
class SteppingPanel : public QWidget, public CLevelNavigator
{
public:
    using QWidget::QWidget;
    // The count is a net one: a step forward adds one and a step back takes one away, so opposite
    // steps cancel out.
    void NextLevel() override { ++steps; }
    void PreviousLevel() override { --steps; }
    int steps = 0;
};

} // namespace

TEST_F(ShellNavigationTest, LevelStepsGoToTheirPanelAndWaitForTheGestureToEnd)
{
    StartWithNewProject();
    // Without the panels the commands do nothing. (A project makes the panels whose makers are installed, so the
    // makers come after it.)
    Run("globalNextSheetElement");
    Run("globalNextElement");
    QDS_PanelCreators::Creator const previousSheet = QDS_PanelCreators::Install(
        UT_String(QDS_PanelCreators::s_exposureSheet), [](QWidget* parent) { return new SteppingPanel(parent); });
    QDS_PanelCreators::Creator const previousTimeline = QDS_PanelCreators::Install(
        UT_String(QDS_PanelCreators::s_timeline), [](QWidget* parent) { return new SteppingPanel(parent); });
    // The cast also checks that the panel came from the maker installed above; a panel of another
    // type would give null and stop the test at the assertion.
    auto* sheet =
        dynamic_cast<SteppingPanel*>(m_application->CreatePanel(UT_String(QDS_PanelCreators::s_exposureSheet)));
    auto* timeline = dynamic_cast<SteppingPanel*>(m_application->CreatePanel(UT_String(QDS_PanelCreators::s_timeline)));
    ASSERT_TRUE(sheet && timeline);

    // The sheet commands belong to the exposure sheet and the plain element commands to the
    // timeline. Two steps forward give the sheet 2, and one step back gives the timeline -1.
    Run("globalNextSheetElement");
    Run("globalNextSheetElement");
    Run("globalPrevElement");
    EXPECT_EQ(sheet->steps, 2);
    EXPECT_EQ(timeline->steps, -1);

    BeginDrawingGesture();
    // These go the opposite way to the earlier steps. If the gesture did not hold them back, the
    // counts would become 1 and 0.
    Run("globalPrevSheetElement");
    Run("globalNextElement");
    EndDrawingGesture();
    EXPECT_EQ(sheet->steps, 2);
    EXPECT_EQ(timeline->steps, -1);

    Stop();
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet), previousSheet);
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_timeline), previousTimeline);
}

TEST_F(ShellNavigationTest, MinimiseIsDisabledWhileAPopUpIsOpen)
{
    StartWithNewProject();
    QMainWindow* mainWindow = m_application->GetMainWindow();
    mainWindow->activateWindow();
    // The window system activates windows in its own time, so the test waits before it relies on
    // the main window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    GUT_Action& minimise = Action("minimizeWindow");
    minimise.validateAction();
    EXPECT_TRUE(minimise.isEnabled());

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    // Unlike exec, popup returns at once, so the test can go on while the menu is open. The wait
    // after it lasts until Qt reports an active pop-up.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(Settle([] { return QApplication::activePopupWidget() != nullptr; }));
    minimise.validateAction();
    EXPECT_FALSE(minimise.isEnabled());
    menu.close();
}

TEST_F(ShellNavigationTest, CascadePutsThePanelsAtTheirPresetPlaces)
{
    QDS_PanelCreators::Creator const previous = QDS_PanelCreators::Install(
        UT_String(QDS_PanelCreators::s_exposureSheet), [](QWidget* parent) { return new QWidget(parent); });
    StartWithNewProject();
    QWidget* sheet = m_application->CreatePanel(UT_String(QDS_PanelCreators::s_exposureSheet));
    ASSERT_NE(sheet, nullptr);
    // Hidden first, so that being visible afterwards can only be the work of the cascade command.
    sheet->hide();

    Run("cascade");

    EXPECT_TRUE(sheet->isVisible());
    QSize const area = m_application->GetWorkspace()->size();
    // A panel may sit inside a frame widget of its own, and then the frame has the preset size. If
    // the parent is the workspace itself, or there is none, the panel is measured.
    QWidget const* frame =
        sheet->parentWidget() && sheet->parentWidget() != m_application->GetWorkspace() ? sheet->parentWidget() : sheet;
    // For a workspace 1000 wide the expected width is 900, and 898 to 902 is accepted, which
    // leaves room for rounding.
    EXPECT_NEAR(frame->width(), area.width() * 90 / 100, 2);
    EXPECT_NEAR(frame->height(), area.height() * 90 / 100, 2);

    Stop();
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet), previous);
}

// The menus reach these commands by the slot names their actions give.
TEST_F(ShellNavigationTest, TheApplicationsActionsFindTheirSlots)
{
    Start();
    // Commands that go straight to the application. They are only inspected here, not run.
    char const* const ids[] = {"playMovie",
                               "playScene",
                               "playAllScenes",
                               "playSelectedScenes",
                               "quickExport",
                               "export",
                               "importVectorMovie",
                               "importMovieClip",
                               "animationSettings",
                               "saveGlobalTemplates",
                               "globalNextDrawing",
                               "globalPrevDrawing",
                               "globalNextElement",
                               "globalPrevElement",
                               "globalNextSheetElement",
                               "globalPrevSheetElement",
                               "zoomTool",
                               "grabberTool",
                               "cycleZoom",
                               "minimizeWindow",
                               "bringAllToFront",
                               "cascade",
                               "tile",
                               "help",
                               "productHomePage",
                               "moreClipArt",
                               "reloadTemplates"};
    for (char const* id : ids) {
        GUT_Action& action = Action(id);
        EXPECT_EQ(action.GetTarget().GetName(), "qApp") << id;
        // Slots are found by name at run time, so renaming one would still compile; this check is
        // what notices that an action no longer matches.
        EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(m_application.get(), action.GetSlot().c_str())) << id;
    }
    // The frame steps go along the chain of command, which ends at the application: the function editor steps its
    // own frame while it has the focus.
    for (char const* id : {"globalNextFrame", "globalPrevFrame"}) {
        GUT_Action& action = Action(id);
        // An empty target name sends the command along the chain; naming qApp here would bypass
        // the widget that has the focus.
        EXPECT_EQ(action.GetTarget().GetName(), "") << id;
        EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(m_application.get(), action.GetSlot().c_str())) << id;
    }
}
