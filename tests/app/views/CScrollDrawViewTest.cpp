/*
 * Checks the editor window that shows one of four canvas views at a time and keeps its scroll
 * bars, buttons and title in step with the attached environment. Attaching joins the view, the
 * canvas widget and the drawing tools. From then on scrolling and view commands reach the view,
 * which records them in its log, while requests for another editor reach the host. Tests often
 * clear these records before an action and compare them afterwards. The fixture makes the window
 * on first use and destroys it before the environments it was given.
 */
#include "app/views/CScrollDrawView.h"

#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "app/views/TestDrawingView.h"
#include "app/views/ViewsFixture.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"
#include "uikit/windows/UI_WindowState.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

UT_String WindowName(char const* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

class ScrollDrawViewTest : public ViewsFixture
{
protected:
    // The drawing environment is built without planning tools, while the camera, top and side
    // environments share one planning manager. All four share the same drawing tools, which is why
    // attaching one of them redirects those tools.
    ScrollDrawViewTest()
    {
        m_drawing = std::make_unique<QDSEditorEnvironment>(WindowName("IDS_WINDOWNAME_DRAWINGVIEW"), m_drawingTools,
                                                           new VL_DrawingView, MakeView("DrawingView"));
        m_camera = std::make_unique<QDSEditorEnvironment>(WindowName("IDS_WINDOWNAME_CAMERAVIEW"), m_drawingTools,
                                                          m_planningTools, new VL_CameraView, MakeView("CameraView"));
        m_top = std::make_unique<QDSEditorEnvironment>(WindowName("IDS_WINDOWNAME_TOPVIEW"), m_drawingTools,
                                                       m_planningTools, new VL_TopView, MakeView("TopView"));
        m_side = std::make_unique<QDSEditorEnvironment>(WindowName("IDS_WINDOWNAME_SIDEVIEW"), m_drawingTools,
                                                        m_planningTools, new VL_SideView, MakeView("SideView"));
    }
    ~ScrollDrawViewTest() override
    {
        // m_window does not own the window, so it has to be deleted by hand. The body of the
        // destructor runs before the members are destroyed, which gives the needed order. If the
        // window is already gone the pointer is null and the delete does nothing.
        delete m_window.data(); // before the environments, as the application does
    }

    TestDrawingView* MakeView(char const* name) { return new TestDrawingView(m_project.get(), name); }
    static TestDrawingView& ViewOf(QDSEditorEnvironment& environment)
    {
        // The cast holds because the constructor gives each environment a view from MakeView.
        return *static_cast<TestDrawingView*>(environment.GetCanvasView());
    }
    FakeDrawingToolManager& Tools() { return *static_cast<FakeDrawingToolManager*>(m_drawingTools.Get()); }
    // Creates the window on the first call, so a test can prepare the host or a view beforehand.
    // The pointer turns null when the window is destroyed, and a later call would then make a new
    // one.
    CScrollDrawView& Window()
    {
        if (!m_window)
            m_window = new CScrollDrawView(nullptr, "EditorWindow");
        return *m_window;
    }
    // Finds the bar by its object name among the window's children. The result is dereferenced at
    // once, so the name must belong to an existing bar.
    QScrollBar& Bar(char const* name) { return *Window().findChild<QScrollBar*>(QString::fromLatin1(name)); }
    QToolButton& Button(char const* name) { return *Window().findChild<QToolButton*>(QString::fromLatin1(name)); }
    // Compares whole entries, arguments included: "SetHorizontalCanvasPosition 200" does not match
    // a move to 201.
    static bool Logged(TestDrawingView& view, std::string const& entry)
    {
        return std::find(view.log.begin(), view.log.end(), entry) != view.log.end();
    }
    // Searches for a part of the entry, so it catches the horizontal and the vertical setter with
    // whatever value they were given.
    static bool MovedByProgram(TestDrawingView& view)
    {
        return std::any_of(view.log.begin(), view.log.end(),
                           [](std::string const& entry) { return entry.find("CanvasPosition") != std::string::npos; });
    }

    // The managers are declared before the environments, so they are destroyed after them.
    SmPtr<DT_DrawingToolManagerInterface> m_drawingTools{new FakeDrawingToolManager};
    SmPtr<DT_ToolManager> m_planningTools{new FakeScenePlanningToolManager};
    std::unique_ptr<QDSEditorEnvironment> m_drawing, m_camera, m_top, m_side;
    QPointer<CScrollDrawView> m_window;
};

} // namespace

TEST_F(ScrollDrawViewTest, ScrollBarsFollowTheViewWithoutMovingItBack)
{
    TestDrawingView& view = ViewOf(*m_drawing);
    // The position is set before attaching, so the bars have to fetch it from the view. 120 and
    // -40 differ from the bars' initial 0, which makes a missed update visible.
    view.geometry.x = 120;
    view.geometry.y = -40;
    Window().SetEditorEnvironment(m_drawing.get());

    QScrollBar& horizontal = Bar("hscrollbar");
    QScrollBar& vertical = Bar("vscrollbar");
    EXPECT_EQ(horizontal.minimum(), -1000);
    EXPECT_EQ(horizontal.maximum(), 1000);
    EXPECT_EQ(vertical.minimum(), -800);
    EXPECT_EQ(vertical.maximum(), 800);
    EXPECT_EQ(horizontal.pageStep(), 300);
    EXPECT_EQ(vertical.pageStep(), 200);
    EXPECT_EQ(horizontal.singleStep(), 10);
    EXPECT_EQ(vertical.singleStep(), 5);
    EXPECT_EQ(horizontal.value(), 120);
    EXPECT_EQ(vertical.value(), -40);
    // Setting a bar's value normally reports a change, which would send the position straight back
    // to the view. The log shows that this echo is held back while the bars are being
    // synchronised.
    EXPECT_FALSE(MovedByProgram(view));

    // A zoom changes the steps and the position, never the ranges, and does not scroll the view.
    view.geometry = {-5000, 5000, -5000, 5000, 150, 100, 60, -20, 4, 2};
    // The geometry now claims ranges of -5000 to 5000, but the bars must keep the limits they took
    // when the view was attached. Only page step, single step and value are read again.
    view.NotifyListenersOfZoomChanged();
    EXPECT_EQ(horizontal.minimum(), -1000);
    EXPECT_EQ(vertical.maximum(), 800);
    EXPECT_EQ(horizontal.pageStep(), 150);
    EXPECT_EQ(vertical.pageStep(), 100);
    EXPECT_EQ(horizontal.singleStep(), 4);
    EXPECT_EQ(vertical.singleStep(), 2);
    EXPECT_EQ(horizontal.value(), 60);
    EXPECT_EQ(vertical.value(), -20);
    EXPECT_FALSE(MovedByProgram(view));

    // The user's scrolling moves the view.
    horizontal.setValue(200);
    // Outside such a synchronisation the same change of value has to reach the view, so the
    // suppression must end once the bars are up to date.
    EXPECT_TRUE(Logged(view, "SetHorizontalCanvasPosition 200"));
    vertical.setValue(-300);
    EXPECT_TRUE(Logged(view, "SetVerticalCanvasPosition -300"));
    EXPECT_EQ(view.geometry.x, 200);
    EXPECT_EQ(view.geometry.y, -300);
}

TEST_F(ScrollDrawViewTest, WheelScrollsVerticallyByItsDelta)
{
    Window().SetEditorEnvironment(m_drawing.get());
    QScrollBar& vertical = Bar("vscrollbar");
    QScrollBar& horizontal = Bar("hscrollbar");
    vertical.setValue(50);
    // The third point is the pixel delta, left empty, and the fourth the angle delta, 30 sideways
    // and 120 vertically. The vertical part is subtracted from the bar's value: 50 - 120 = -70.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(30, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Window(), &wheel);
    EXPECT_EQ(vertical.value(), -70);
    EXPECT_EQ(horizontal.value(), 0); // a sideways delta never scrolls horizontally
    EXPECT_TRUE(Logged(ViewOf(*m_drawing), "SetVerticalCanvasPosition -70"));
}

TEST_F(ScrollDrawViewTest, WithoutEnvironmentScrollingAndButtonsDoNothing)
{
    // The range and value are set by hand because there is no view to supply them. The change of
    // value still fires the scroll handler, which must cope with having no environment.
    Bar("hscrollbar").setRange(0, 100);
    Bar("hscrollbar").setValue(40);
    for (char const* name : {"SwitchView", "ResetView", "ResetCenter", "ResetRotation", "ResetZoom"})
        Button(name).click();
    for (QDSEditorEnvironment* environment : {m_drawing.get(), m_camera.get()})
        EXPECT_TRUE(ViewOf(*environment).log.empty());
}

TEST_F(ScrollDrawViewTest, NineSmallButtonsWithTheirIconsAndCommands)
{
    struct Case
    {
        char const* button;
        char const* viewSlot; // logged by the canvas view
        char const* editor;   // asked of the application
    };
    // Each button has exactly one receiver: five commands go to the attached view and four
    // requests go to the application. A null entry means that this receiver must stay silent.
    const Case cases[] = {
        {"SwitchView", "OnSceneSwitchviews", nullptr},
        {"ResetView", "OnResetCanvasTransform", nullptr},
        {"ResetCenter", "OnResetCanvasCenter", nullptr},
        {"ResetRotation", "OnResetCanvasRotation", nullptr},
        {"ResetZoom", "OnResetCanvasZoom", nullptr},
        {"drawing_view", nullptr, "drawing"},
        {"camera_view", nullptr, "camera"},
        {"side_view", nullptr, "side"},
        {"top_view", nullptr, "top"},
    };
    // The camera is the attached editor, so the camera_view case also shows that a request for the
    // editor already on display is still passed on.
    Window().SetEditorEnvironment(m_camera.get());
    TestDrawingView& view = ViewOf(*m_camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QToolButton& button = Button(c.button);
        EXPECT_EQ(button.size(), QSize(15, 15));
        // Equal limits fix the size, so the layout can neither stretch nor squeeze the button.
        EXPECT_EQ(button.minimumSize(), button.maximumSize());
        EXPECT_FALSE(button.autoRaise());
        EXPECT_FALSE(button.icon().isNull());
        EXPECT_FALSE(button.icon().pixmap(15, 15).isNull());

        // Attaching has already written to the log and each case adds to it, so both records start
        // empty before the click.
        view.log.clear();
        m_host.switches.clear();
        button.click();
        if (c.viewSlot)
            EXPECT_EQ(view.log, std::vector<std::string>{c.viewSlot});
        else
            EXPECT_TRUE(view.log.empty());
        if (c.editor) {
            EXPECT_EQ(m_host.switches, std::vector<std::string>{c.editor});
            EXPECT_EQ(m_host.switchWindows.back(), &Window());
        } else {
            EXPECT_TRUE(m_host.switches.empty());
        }
    }
}

TEST_F(ScrollDrawViewTest, FullScreenWindowSwitchesOnlyToTheDrawing)
{
    Window().SetEditorEnvironment(m_camera.get());
    Window().showFullScreen();
    ASSERT_TRUE(Window().isFullScreen());
    // The drawing button comes last, so a single entry in the list means that the three clicks
    // before it were dropped rather than overwritten.
    for (char const* name : {"camera_view", "side_view", "top_view", "drawing_view"})
        Button(name).click();
    EXPECT_EQ(m_host.switches, std::vector<std::string>{"drawing"});
}

TEST_F(ScrollDrawViewTest, AttachingWiresTheCanvasWidgetToTheView)
{
    CScrollDrawView& window = Window();
    window.SetEditorEnvironment(m_camera.get());
    TestDrawingView& view = ViewOf(*m_camera);
    QWidget* widget = window.GetCanvasImplementation()->GetWidget();

    EXPECT_EQ(m_camera->GetEditorWindow(), &window);
    EXPECT_EQ(m_camera->GetCanvasViewWindow(), &window);
    EXPECT_EQ(window.GetCanvasImplementation()->GetCanvasView(), &view);
    EXPECT_EQ(view.GetWidget(), widget);
    EXPECT_EQ(view.GetCanvas()->GetVisualCanvas(), window.GetVisualCanvas());
    EXPECT_EQ(view.GetCanvas()->GetWindow()->GetQWidget(), widget);
    // The fixture's environments share these tools, so the latest attachment decides which view
    // they work on.
    EXPECT_EQ(Tools().drawingView, &view); // the drawing tools serve whichever editor was attached last
    EXPECT_TRUE(Logged(view, "OnInitialUpdate"));
    EXPECT_EQ(window.windowTitle(), m_camera->GetName().ToQString());
    EXPECT_EQ(m_host.retitles, 1);

    QObject* delegate = nullptr;
    // The slot is called by name through Qt's meta-object system, which needs no knowledge of the
    // widget's class. It returns its result through the pointer argument, and in the same thread
    // the call completes before the check that follows.
    ASSERT_TRUE(QMetaObject::invokeMethod(widget, "GetDelegate", Q_ARG(QObject**, &delegate)));
    EXPECT_EQ(delegate, &view);
    QResizeEvent resize(QSize(40, 30), QSize(20, 10));
    // The event is sent to the widget, not to the view; its entry in the log proves that the
    // widget forwards events to its delegate.
    QApplication::sendEvent(widget, &resize);
    EXPECT_TRUE(Logged(view, "resizeEvent"));

    // The same environment again changes nothing.
    view.log.clear();
    // A second attachment must return early: running it again would log another OnInitialUpdate
    // and raise the number of retitles to 2.
    window.SetEditorEnvironment(m_camera.get());
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(m_host.retitles, 1);
}

TEST_F(ScrollDrawViewTest, SwitchingDetachesTheOldEnvironmentWithoutStoringState)
{
    CScrollDrawView& window = Window();
    window.SetEditorEnvironment(m_camera.get());
    TestDrawingView& camera = ViewOf(*m_camera);
    TestDrawingView& top = ViewOf(*m_top);
    QWidget* widget = window.GetCanvasImplementation()->GetWidget();
    // Attaching the camera has already made calls on the tools, so they are cleared to leave only
    // those caused by the switch.
    Tools().calls.clear();
    camera.log.clear();

    window.SetEditorEnvironment(m_top.get());
    EXPECT_TRUE(Logged(camera, "OnDisconnect"));
    // The current tool is reset before the tools receive the new view, so it is not carried over
    // into an editor it was not started in.
    EXPECT_EQ(Tools().calls, (std::vector<std::string>{"ResetCurrentTool", "SetDrawingView"}));
    EXPECT_EQ(Tools().drawingView, &top);
    EXPECT_EQ(m_camera->GetEditorWindow(), nullptr);
    EXPECT_EQ(m_top->GetEditorWindow(), &window);
    EXPECT_EQ(window.GetCanvasImplementation()->GetCanvasView(), &top);
    EXPECT_EQ(camera.GetCanvas()->GetVisualCanvas(), nullptr);
    EXPECT_EQ(camera.GetWidget(), nullptr);
    EXPECT_EQ(window.windowTitle(), m_top->GetName().ToQString());
    // -1 is the default passed to the lookup, so getting it back means that no value was stored.
    // Switching editors keeps the window open and there is no closing state to record.
    EXPECT_EQ(PR_Preferences::GetInstance()->LoadUserPref(UT_String("Editor camera"), UT_String("State"), -1), -1);

    // The old view no longer sees the widget's events, nor hears of the window.
    camera.log.clear();
    QResizeEvent resize(QSize(40, 30), QSize(20, 10));
    QApplication::sendEvent(widget, &resize);
    EXPECT_FALSE(Logged(camera, "resizeEvent"));
    EXPECT_TRUE(Logged(top, "resizeEvent"));
    // Moving by 10 is a real change of value, so the scroll handler runs; it must reach the top
    // view and leave the detached camera view alone.
    Bar("hscrollbar").setValue(Bar("hscrollbar").value() + 10);
    EXPECT_FALSE(MovedByProgram(camera));
}

TEST_F(ScrollDrawViewTest, ClosingStoresThePlaceUnderTheEditorsSection)
{
    struct Case
    {
        QDSEditorEnvironment* environment;
        char const* section;
    };
    const Case cases[] = {{m_drawing.get(), "Editor drawing"},
                          {m_camera.get(), "Editor camera"},
                          {m_top.get(), "Editor top"},
                          {m_side.get(), "Editor side"}};
    // The left edge moves by 10 for each editor, giving 30, 40, 50 and 60, so a place written
    // under the wrong section would show up.
    int left = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // A plain pointer is enough because the window deletes itself on closing, and m_window
        // stays unused in this test.
        auto* window = new CScrollDrawView(nullptr, "EditorWindow");
        window->SetEditorEnvironment(c.environment);
        window->setGeometry(left, 60, 400, 300);
        window->show();
        // Read before closing, since the window is gone when the preferences are checked. The
        // frame is what gets stored, and with window decorations it differs from the geometry set
        // above.
        QRect const frame = window->frameGeometry();
        QPointer<CScrollDrawView> watched(window);
        window->close();
        // No event loop runs in the test, so the deferred deletion has to be delivered by hand
        // before the window can be seen to be gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull()); // closing destroys the window

        PR_Preferences& preferences = *PR_Preferences::GetInstance();
        UT_String const section(c.section);
        EXPECT_EQ(preferences.LoadUserPref(section, UT_String("AreaLeft"), -1), frame.x());
        EXPECT_EQ(preferences.LoadUserPref(section, UT_String("AreaTop"), -1), frame.y());
        EXPECT_EQ(preferences.LoadUserPref(section, UT_String("AreaWidth"), -1), frame.width());
        EXPECT_EQ(preferences.LoadUserPref(section, UT_String("AreaHeight"), -1), frame.height());
        EXPECT_EQ(preferences.LoadUserPref(section, UT_String("State"), -1), UI_WindowState::eHidden);
        EXPECT_EQ(c.environment->GetEditorWindow(), nullptr);
        EXPECT_EQ(c.environment->GetCanvasView()->GetWidget(), nullptr);
        // The window no longer exists here; its address is only compared and must not be
        // dereferenced.
        EXPECT_EQ(m_host.destroyed.back(), window);
        left += 10;
    }
}

TEST_F(ScrollDrawViewTest, AnEnvironmentThatLostItsWindowStoresOnlyHiddenState)
{
    Window().SetEditorEnvironment(m_side.get());
    // Cuts the link from the environment to its window while the window still holds the
    // environment, so the detaching that follows has no frame to read.
    m_side->SetEditorWindow(nullptr);
    // Attaching nothing counts as closing the editor and stores its state, unlike a switch to
    // another environment, which stores none.
    Window().SetEditorEnvironment(nullptr);
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    EXPECT_EQ(preferences.LoadUserPref(UT_String("Editor side"), UT_String("State"), -1), 0);
    EXPECT_EQ(preferences.LoadUserPref(UT_String("Editor side"), UT_String("AreaWidth"), -1), -1);
}

TEST_F(ScrollDrawViewTest, ToolBarFilledFromTheBundleWithTheApplicationsActions)
{
    UI_Accelerators accelerators;
    QObject owner;
    RM_LoadActions(UT_String("actions.xml"), accelerators, &owner);
    // The actions have to be in place before the first call of Window(), because that call creates
    // the window and its tool bar is filled from them.
    m_host.accelerators = &accelerators;

    CScrollDrawView& window = Window();
    UI_CarbonToolBar* toolBar = window.GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->objectName(), QStringLiteral("EditorWindow carbon toolbar"));
    ASSERT_TRUE(toolBar->Created());
    EXPECT_EQ(window.toolBarArea(toolBar->GetToolBar()), Qt::TopToolBarArea);
    EXPECT_FALSE(toolBar->ItemNames().empty());
    EXPECT_EQ(toolBar->ItemNames(), toolBar->DefaultNames());

    window.show();
    ASSERT_TRUE(toolBar->IsShown());
    // The leading 1 is the prefix that Qt's SLOT macro puts before a slot's signature. The action
    // toggles the tool bar, so the second call brings it back.
    GUT_NullTarget::PerformAction(&window, "1OnShowHideToolbar()");
    EXPECT_FALSE(toolBar->IsShown());
    GUT_NullTarget::PerformAction(&window, "1OnShowHideToolbar()");
    EXPECT_TRUE(toolBar->IsShown());
}

TEST_F(ScrollDrawViewTest, WithoutTheApplicationsActionsTheToolBarStaysEmpty)
{
    // The tool bar object exists even so, which lets callers use GetToolBar() and ask Created()
    // whether there is anything in it to show.
    EXPECT_FALSE(Window().GetToolBar()->Created());
    GUT_NullTarget::PerformAction(&Window(), "1OnShowHideToolbar()"); // nothing to show or hide, and no failure
}
