/*
 * Starts the application with a new project and checks which of the drawing, camera, top and side
 * editors have a window, how those windows are named and placed, and what the preferences keep of
 * them. The show commands are toggles, so a test gives the same command twice to open and close an
 * editor. Results are read back through the editor environments, the workspace's sub-windows and
 * the stored preferences, with EditorsTest supplying the lookups. Full-screen switches and
 * refreshes finish in later turns of the event loop, so the tests wait for them with Settle before
 * checking.
 */
#include "ShellTestSupport.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/CInteractivePlaybackControl.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/views/CCanvasView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/FakeDrawingToolManager.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace {

using QDS_DocumentViews::kCamera;
using QDS_DocumentViews::kDrawing;
using QDS_DocumentViews::kSide;
using QDS_DocumentViews::kTop;

// The tests meet state 0 for a closed editor and 2 for one shown at its normal size. The fallback
// of -1 is neither, so a state that was never stored cannot pass for a closed editor.
int StoredState(char const* section, int fallback = -1)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(section), UT_String("State"), fallback);
}

// Counts the paints of the canvas widgets it watches.
class PaintCounter : public QObject
{
public:
    // Starts the widget's count at zero; watching the same widget again resets it. Qt forgets a
    // destroyed event filter by itself, so there is no matching call to stop watching.
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        counts[widget] = 0;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // False lets the event travel on to the widget. With true the canvas would never paint,
        // and the counter would change what it measures.
        return false;
    }
    std::map<QObject*, int> counts;
};

// The update type and the pen's sizes and smoothing at each pen notification.
class PenRecorder : public GR_PenStyleObserverInterface
{
public:
    // The recorder registers its own address for its whole lifetime. It hears only what is sent
    // after its construction, so a test has to create it before the action it wants to listen to.
    PenRecorder() { GR_GlobalPenStyleObservable().AttachObserver(this); }
    // Without detaching, the observable would go on notifying a recorder that no longer exists
    // once the test body has ended.
    ~PenRecorder() override { GR_GlobalPenStyleObservable().DetachObserver(this); }
    void OnUpdatePenstyleEditor(OB_PenStyleUpdateData const& data) override
    {
        // The values are copied from the shared pen during the notification, so each entry keeps
        // the pen as it was then, even if it changes later.
        CPenStyle const& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        heard.push_back({static_cast<unsigned>(data.m_updateType), pen.GetMinSize(), pen.GetMaxSize(),
                         static_cast<unsigned>(pen.GetSmoothing())});
    }
    // One entry per notification, in the order heard: update type, smallest size, largest size,
    // smoothing. So {0, 3, 12, 2} is update type 0 with sizes from 3 to 12 and smoothing 2.
    std::vector<std::vector<unsigned>> heard;
};

class EditorsTest : public ShellTest
{
protected:
    QDSApplication& App() { return *m_application; }
    QDSEditorEnvironment* Environment(size_t which) { return App().GetEditorEnvironment(which); }
    // Null when no window shows the editor, which is how the tests recognise a closed one. The
    // environment itself is dereferenced unchecked, so a project must be open.
    CScrollDrawView* WindowOf(size_t which) { return Environment(which)->GetEditorWindow(); }
    // The names come in the order of the application's window list and are not sorted by number,
    // so a comparison with this list also checks that order.
    std::vector<std::string> WindowNames()
    {
        std::vector<std::string> names;
        for (CScrollDrawView* window : App().GetEditorWindows())
            names.push_back(window->objectName().toStdString());
        return names;
    }
    QMdiArea* Workspace() { return qobject_cast<QMdiArea*>(App().GetWorkspace()); }
    // Inside the workspace the parent is the sub-window that carries the editor's position and
    // size, so places are set and read on it and not on the editor window. The window must exist,
    // as its parent is read without a null check.
    QWidget* Frame(CScrollDrawView* window) { return window->parentWidget(); }
    // The drawing editor's window becomes the active one, as a click into it would make it.
    bool FocusDrawingEditor()
    {
        QMainWindow* main = App().GetMainWindow();
        main->activateWindow();
        // The cast gives null when the editor's parent is no sub-window; activating is then
        // skipped and only the wait below decides the result.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(Frame(WindowOf(kDrawing))))
            Workspace()->setActiveSubWindow(frame);
        // Focus arrives through events, so it is waited for and not read at once. Callers assert
        // the result, because the commands that follow depend on the drawing view having the
        // focus.
        return Settle([this] { return App().DrawingViewInFocus(); });
    }
};

} // namespace

TEST_F(EditorsTest, ANewProjectBuildsPlaybackObserversPanelsAndFloatingBars)
{
    // The pen gets sizes 40 to 90 and smoothing 7, all unlike the reset values, so that finding 3,
    // 12 and 2 later proves that starting the project reset it.
    CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
    pen.SetMinSize(40);
    pen.SetMaxSize(90);
    pen.SetSmoothing(7);
    // Attached after the changes above and before the project starts, so the first entry heard
    // belongs to the start itself.
    PenRecorder pens;
    StartWithNewProject();

    ASSERT_NE(App().GetPlaybackControl(), nullptr);
    // The control must be registered under its name as an action target, and the registered object
    // must be the very one the application hands out.
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("InteractivePlaybackControl"),
              App().GetPlaybackControl());
    // The first pen the observers hear of is the reset one (the pen panel then makes its first pen current).
    ASSERT_FALSE(pens.heard.empty());
    EXPECT_EQ(pens.heard.front(), (std::vector<unsigned>{0, 3, 12, 2}));
    EXPECT_NE(App().GetDrawingToolBar(), nullptr);
    EXPECT_NE(App().GetSceneToolBar(), nullptr);
    EXPECT_EQ(CameraListWidget::Hook().Get(), App().cameraListWidget());
    // Only panels whose makers are part of the program exist: here the property bar.
    EXPECT_NE(App().GetPanel(UT_String("PropertyBar")), nullptr);
    EXPECT_EQ(App().GetPanel(UT_String("Timeline")), nullptr);
    EXPECT_EQ(App().GetTemplateBrowser(), nullptr);
    // The Timeline panel was not made, so the menu item that would show it has to be disabled.
    GUT_CmdUI timeline;
    App().OnUpdateShowTimeline(&timeline);
    EXPECT_FALSE(timeline.IsEnabled());

    // These objects last as long as the project. Closing must also clear the target list and the
    // camera list hook, or both would still lead to objects of the closed project.
    ASSERT_TRUE(App().CloseWorkingDoc(false));
    EXPECT_EQ(App().GetPlaybackControl(), nullptr);
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("InteractivePlaybackControl"), nullptr);
    EXPECT_EQ(App().GetDrawingToolBar(), nullptr);
    EXPECT_EQ(App().GetPanel(UT_String("PropertyBar")), nullptr);
    EXPECT_EQ(CameraListWidget::Hook().Get(), nullptr);
}

TEST_F(EditorsTest, WithAScenePlanningManagerTheTwoManagersAreTwins)
{
    // The override has to be in place before the project starts, since the environments get their
    // tool managers then. It ends with the test body.
    UT_Hook<QDS_DocumentViews::ScenePlanningToolManagerCreator>::ScopedOverride planning(
        QDS_DocumentViews::ScenePlanningToolManagerCreatorHook(),
        [](CAnimationSetObj*, SPO_SettingsMgr*) -> DT_ToolManager* { return new FakeScenePlanningToolManager; });
    StartWithNewProject();

    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("DrawingView"), Environment(kDrawing)->GetCanvasView());
    // The cast gives null if the drawing editor holds another kind of manager; the assertion below
    // then stops the test before the pointer is used.
    auto* drawingTools = dynamic_cast<DT_DrawingToolManager*>(Environment(kDrawing)->GetDrawingToolManager());
    DT_ToolManager* planningTools = Environment(kCamera)->GetScenePlanningToolManager();
    ASSERT_NE(drawingTools, nullptr);
    ASSERT_NE(planningTools, nullptr);
    // Both directions are checked because each manager keeps its own link to the other, and one
    // may be set without the other.
    EXPECT_EQ(drawingTools->GetTwinToolManager(), planningTools);
    EXPECT_EQ(planningTools->GetTwinToolManager(), drawingTools);
}

// Covers both halves of the round trip: what closing the project writes and what the next project
// makes of it. The top and side editors are never opened here, yet they too must be stored as 0
// and not be left without an entry.
TEST_F(EditorsTest, ClosedEditorsAreStoredClosedAndStayClosedInTheNextProject)
{
    StartWithNewProject();
    App().OnShowCameraView();
    ASSERT_NE(WindowOf(kCamera), nullptr);
    App().OnShowDrawingView(); // closes the drawing editor
    EXPECT_EQ(WindowOf(kDrawing), nullptr);

    ASSERT_TRUE(App().CloseWorkingDoc(false));
    EXPECT_EQ(StoredState("Editor drawing"), 0);
    EXPECT_EQ(StoredState("Editor top"), 0);
    EXPECT_EQ(StoredState("Editor side"), 0);
    EXPECT_EQ(StoredState("Editor camera"), 2);

    App().OnFileNew();
    ASSERT_TRUE(Settle([this] { return App().GetWorkingDoc() != nullptr; }));
    EXPECT_EQ(WindowOf(kDrawing), nullptr);
    EXPECT_NE(WindowOf(kCamera), nullptr);
    // The camera editor was the second window of the first project. Now it is the only one, so it
    // gets number 1: numbers are handed out afresh and not stored with the editor.
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"editor 1"}));
}

// The drawing, camera and top editors take numbers 1, 2 and 3. Hiding the camera editor frees 2,
// which the side editor then takes instead of 4. Its window still joins the end of the list, hence
// the order 1, 3, 2.
TEST_F(EditorsTest, AWindowShownBetweenTwoOthersTakesTheFreeNumber)
{
    StartWithNewProject();
    App().OnShowCameraView();
    App().OnShowTopView();
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"editor 1", "editor 2", "editor 3"}));

    App().OnShowCameraView();
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"editor 1", "editor 3"}));
    // The frame must leave the workspace together with its editor window, or an empty sub-window
    // would remain.
    EXPECT_EQ(Workspace()->subWindowList().size(), 2);

    App().OnShowSideView();
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"editor 1", "editor 3", "editor 2"}));
    EXPECT_EQ(WindowOf(kSide)->objectName(), "editor 2");
}

// The camera command is given three times: it shows the editor, hides it and shows it again. The
// place set in between must survive the time without a window.
TEST_F(EditorsTest, HidingAnEditorStoresItsPlaceUnderItsOwnName)
{
    StartWithNewProject();
    App().OnShowCameraView();
    QWidget* frame = Frame(WindowOf(kCamera));
    frame->setGeometry(30, 20, 300, 200);

    App().OnShowCameraView();
    EXPECT_EQ(WindowOf(kCamera), nullptr);
    // Hiding stores the window as it was just before, so the state is 2 although the editor is
    // closed by now. The 0 for a closed editor is stored when the project closes.
    EXPECT_EQ(StoredState("Editor camera"), 2);
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Editor camera"), UT_String("AreaLeft"), -1), 30);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Editor camera"), UT_String("AreaWidth"), -1), 300);

    App().OnShowCameraView();
    // The frame is looked up again, since the editor had no window in between and the earlier
    // pointer must not be used.
    EXPECT_EQ(Frame(WindowOf(kCamera))->geometry(), QRect(30, 20, 300, 200));
}

// The text names what the command would do next: Hide for the shown drawing editor, Show for the
// hidden camera editor. Each query gets a fresh GUT_CmdUI, so nothing carries over from the one
// before.
TEST_F(EditorsTest, TheEditorItemsNameTheirEditorAndItsState)
{
    StartWithNewProject();
    GUT_CmdUI drawing;
    App().OnUpdateShowDrawingView(&drawing);
    EXPECT_TRUE(drawing.IsEnabled());
    EXPECT_TRUE(drawing.IsOn());
    EXPECT_FALSE(drawing.IsChecked()) << "the text tells the state, a tick beside Hide would read as hidden";
    EXPECT_EQ(drawing.GetText(), UT_String("Hide Drawing View"));
    GUT_CmdUI camera;
    App().OnUpdateShowCameraView(&camera);
    EXPECT_TRUE(camera.IsEnabled());
    EXPECT_FALSE(camera.IsChecked());
    EXPECT_EQ(camera.GetText(), UT_String("Show Camera View"));

    ASSERT_TRUE(App().CloseWorkingDoc(false));
    GUT_CmdUI none;
    App().OnUpdateShowTopView(&none);
    EXPECT_FALSE(none.IsEnabled());
    App().OnShowTopView(); // without a project nothing happens
    EXPECT_TRUE(App().GetEditorWindows().empty());
}

TEST_F(EditorsTest, SwitchingToAnEditorShownElsewhereRaisesThatWindow)
{
    StartWithNewProject();
    App().OnShowCameraView();
    CScrollDrawView* drawingWindow = WindowOf(kDrawing);
    CScrollDrawView* cameraWindow = WindowOf(kCamera);
    ASSERT_TRUE(FocusDrawingEditor());

    // The slot is called by name, and the call returns false if the window has no such slot, so
    // the assertion also checks that the name can be reached.
    ASSERT_TRUE(QMetaObject::invokeMethod(drawingWindow, "switchToCamera"));
    EXPECT_EQ(Workspace()->activeSubWindow(), Frame(cameraWindow));
    // Only the active window may change here. The asking window keeps the drawing editor and the
    // camera editor stays where it is, so no editor ends up in two windows.
    EXPECT_EQ(drawingWindow->GetEditorEnvironment(), Environment(kDrawing));
    EXPECT_EQ(WindowOf(kCamera), cameraWindow);

    // An editor shown nowhere moves into the asking window, which gives its own back.
    ASSERT_TRUE(QMetaObject::invokeMethod(drawingWindow, "switchToTop"));
    EXPECT_EQ(drawingWindow->GetEditorEnvironment(), Environment(kTop));
    // A window shows one environment at a time. Taking the top editor therefore leaves the drawing
    // editor without a window, while the window object itself stays the same.
    EXPECT_EQ(WindowOf(kDrawing), nullptr);
    EXPECT_EQ(WindowOf(kTop), drawingWindow);
}

TEST_F(EditorsTest, FullScreenTakesTheDrawingEditorOutAndBringsThePlacesBack)
{
    StartWithNewProject();
    App().OnShowCameraView();
    Frame(WindowOf(kDrawing))->setGeometry(10, 12, 320, 240);
    // The test never sets the camera editor's place, so it is noted here to be compared after full
    // screen.
    QRect const cameraPlace = Frame(WindowOf(kCamera))->geometry();
    ASSERT_TRUE(FocusDrawingEditor());

    // The window changes parents in a turn of the event loop of its own, never inside the command's key press.
    App().OnShowFullScreen();
    EXPECT_FALSE(App().IsFullScreen());
    ASSERT_TRUE(Settle([this] { return App().IsFullScreen(); }));
    // Looked up after the switch, when the editor's window is a top-level one and the workspace
    // holds just the camera editor's frame.
    CScrollDrawView* full = WindowOf(kDrawing);
    EXPECT_TRUE(full->isWindow());
    EXPECT_TRUE(full->isFullScreen());
    EXPECT_EQ(Workspace()->subWindowList().size(), 1);
    GUT_CmdUI item;
    App().OnUpdateShowFullScreen(&item);
    EXPECT_TRUE(item.IsChecked());
    EXPECT_EQ(item.GetText(), UT_String("Turn Off Full Screen"));
    GUT_CmdUI camera;
    App().OnUpdateShowCameraView(&camera);
    // In full screen the camera editor cannot be shown or hidden, while the inspector command
    // stays available.
    EXPECT_FALSE(camera.IsEnabled());
    GUT_CmdUI inspector;
    App().OnUpdateShowHideInspector(&inspector);
    EXPECT_TRUE(inspector.IsEnabled());

    // The drawing view must have the focus again before the command is repeated; this time the
    // same command leaves full screen.
    ASSERT_TRUE(Settle([this] { return App().DrawingViewInFocus(); }));
    App().OnShowFullScreen();
    ASSERT_TRUE(Settle([this] { return !App().IsFullScreen(); }));
    ASSERT_NE(WindowOf(kDrawing), nullptr);
    ASSERT_NE(WindowOf(kCamera), nullptr);
    EXPECT_FALSE(WindowOf(kDrawing)->isWindow());
    EXPECT_EQ(Frame(WindowOf(kDrawing))->geometry(), QRect(10, 12, 320, 240));
    EXPECT_EQ(Frame(WindowOf(kCamera))->geometry(), cameraPlace);
    EXPECT_EQ(Workspace()->subWindowList().size(), 2);
}

// Closing must end full screen and store the place from before it: the width of 320 and state 2
// for a normal window, not the extent of the screen.
TEST_F(EditorsTest, ClosingTheProjectInFullScreenStoresTheNormalPlaces)
{
    StartWithNewProject();
    Frame(WindowOf(kDrawing))->setGeometry(10, 12, 320, 240);
    ASSERT_TRUE(FocusDrawingEditor());
    App().OnShowFullScreen();
    ASSERT_TRUE(Settle([this] { return App().IsFullScreen(); }));

    ASSERT_TRUE(App().CloseWorkingDoc(false));
    EXPECT_FALSE(App().IsFullScreen());
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Editor drawing"), UT_String("AreaWidth"), -1), 320);
    EXPECT_EQ(StoredState("Editor drawing"), 2);
}

TEST_F(EditorsTest, RefreshesGatherIntoOneASecondAfterTheLastSparingTheRequester)
{
    StartWithNewProject();
    App().OnShowCameraView();
    QWidget* drawingCanvas = WindowOf(kDrawing)->GetCanvasImplementation()->GetWidget();
    QWidget* cameraCanvas = WindowOf(kCamera)->GetCanvasImplementation()->GetWidget();
    // A widget that is not visible gets no paints, so counting before both canvases are shown
    // would prove nothing.
    ASSERT_TRUE(Settle([&] { return cameraCanvas->isVisible() && drawingCanvas->isVisible(); }));
    // What showing the views asked for is painted now, so that every paint counted below is a refresh's.
    drawingCanvas->repaint();
    cameraCanvas->repaint();
    PaintCounter paints;
    paints.Watch(drawingCanvas);
    paints.Watch(cameraCanvas);
    CCanvasView* drawingView = Environment(kDrawing)->GetCanvasView();

    // A second request while the first waits starts the delay again. Should the machine be so slow that the first
    // refresh ran before the second request, the pair is asked again.
    QElapsedTimer sinceLast;
    bool restarted = false;
    for (int attempt = 0; attempt < 5 && !restarted; ++attempt) {
        App().RefreshAllEditors(drawingView);
        int const due = App().RefreshDueIn();
        ASSERT_GT(due, 0);
        // Waits until the remaining time has visibly dropped. Otherwise a restarted delay could
        // not be told from one that simply went on: with 1000 ms due and 990 left, a restart shows
        // as more than 990.
        ASSERT_TRUE(Settle([&] { return !App().IsRefreshPending() || App().RefreshDueIn() < due; }));
        if (!App().IsRefreshPending())
            continue;
        int const left = App().RefreshDueIn();
        // Started just before the request, so the measured time covers the whole delay and can be
        // compared with 1000 ms below.
        sinceLast.start();
        App().RefreshAllEditors(drawingView);
        restarted = App().IsRefreshPending() && App().RefreshDueIn() > left;
    }
    ASSERT_TRUE(restarted) << "a second request did not start the delay again";
    // Asking for a refresh must not paint at once: the events waiting now are handled, and the
    // camera canvas still has no paint.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.counts[cameraCanvas], 0);

    ASSERT_TRUE(Settle([&] { return !App().IsRefreshPending(); }));
    EXPECT_GE(sinceLast.elapsed(), 1000);
    ASSERT_TRUE(Settle([&] { return paints.counts[cameraCanvas] > 0; }));
    // The refresh asked every view at once: what the requester would have had is handled by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.counts[drawingCanvas], 0);

    // Requests from two editors redraw them all.
    App().RefreshAllEditors(drawingView);
    // The requester is spared only while it is the sole one. The drawing canvas has no counted
    // paint up to here, so one that appears now comes from this pair of requests.
    App().RefreshAllEditors(Environment(kCamera)->GetCanvasView());
    ASSERT_TRUE(Settle([&] { return !App().IsRefreshPending(); }));
    EXPECT_TRUE(Settle([&] { return paints.counts[drawingCanvas] > 0; }));
}
