/*
 * Drives a drawing view against fakes: a fixture builds the view on a real project, widget and
 * bitmap canvas, and replaces the editor window, drawing tools and status bar with recorders.
 * Tests change the shared view parameters or the graphics context, call the view directly, by slot
 * name or through notifications, and then read what the recorders, the parameters or the canvas
 * background hold. Tests of drawing and background attach the view first and detach it at the end.
 * Status bar tests need one real paint first, because the view ignores such updates until it is
 * enabled.
 */
#include "app/views/CDrawingView.h"

#include "app/views/CAutoLightTableControl.h"
#include "app/views/CCanvasObjAdapter.h"
#include "app/views/CGridControl.h"
#include "app/views/COnionSkinControl.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"
#include "app/views/TestDrawingView.h"
#include "app/views/ViewsFixture.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <QCursor>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

// The drawing view with its controls in reach.
class ProbedDrawingView : public CDrawingView
{
public:
    using CCanvasView::GetAutoLightTableControl;
    using CCanvasView::GetGridControl;
    using CCanvasView::GetOnionSkinControl;
    using CDrawingView::CDrawingView;
};

// The application as the drawing view sees it: it keeps the status bar's two short texts.
class StatusBarHost : public FakeToolHost
{
public:
    void SetStatusBarFirstShortMessage(QString const& text) override { first = text; }
    void SetStatusBarSecondShortMessage(QString const& text) override { second = text; }
    QString first;
    QString second;
};

// The drawing environment: the fake editor window's, with the recording drawing tools.
class CDrawingViewDrawingEnvironment : public canvas_test::FakeEnvironment
{
public:
    DT_DrawingToolManagerInterface* GetDrawingToolManager() const override { return tools; }

    // Read through the getter at the time of the call, so a test can put other tools under a live
    // view by assigning this pointer.
    DT_DrawingToolManagerInterface* tools = nullptr;
};

// Owns what the view is connected to and builds a fresh view for each test. The view starts with
// an environment but detached; tests that need the canvas list or the background call Attach
// themselves.
class DrawingViewTest : public ViewsFixture
{
protected:
    // Fills in the environment before MakeView hands it to the view. The framed size is set to the
    // default world size of 5000, on which the expected scroll ranges, extents and offsets in the
    // tests rest.
    DrawingViewTest()
    {
        m_parameters.SetFramedSize(CDrawingView::s_defaultWorldSize);
        m_window.visual = &m_visual;
        m_environment.view = &m_parameters;
        m_environment.tools = &m_tools;
        m_environment.window = &m_window;
        m_widget.resize(200, 100);
        MakeView();
    }
    // Takes the environment away from the view while the widget, window and tools it leads to are
    // all still alive.
    ~DrawingViewTest() override
    {
        if (m_view)
            m_view->SetEnvironment(nullptr);
    }

    // Replaces any earlier view. The popup menu test calls it again after changing the host's
    // shortcut table, so that the new view is built with that table already in place.
    void MakeView()
    {
        m_view = std::make_unique<ProbedDrawingView>(m_project.get(), "DrawingView");
        m_view->SetEnvironment(&m_environment);
    }

    // As the editor window attaches the view: binds the canvas to the widget and the visual canvas first.
    void Attach()
    {
        m_view->GetCanvas()->SetWindow(PL_Window(&m_widget), &m_visual);
        m_view->OnInitialUpdate();
    }
    // Undoes Attach in reverse: the view disconnects while its canvas still has the widget and the
    // visual canvas, and only then does the canvas lose both.
    void Detach()
    {
        m_view->OnDisconnect();
        m_view->GetCanvas()->SetWindow(PL_Window(), nullptr);
    }

    CDrawingView& View() { return *m_view; }

    // The first paint enables the view's input.
    void PaintOnce()
    {
        // The widget paints through the view only inside this helper. If the window is never
        // exposed there is no forced repaint, which is why callers assert IsEnabled before they
        // rely on the view's input.
        m_widget.SetCanvasView(m_view.get());
        m_widget.show();
        if (QTest::qWaitForWindowExposed(&m_widget))
            m_widget.repaint();
        m_widget.SetCanvasView(nullptr);
    }

    // Puts the world point (x, y) in the middle of a 200-pixel-square device window, at (100, 100).
    void CentreWorldPoint(float x, float y)
    {
        // With an identity view matrix, translating by (-x, -y) moves the point to the origin of
        // the projection, which falls in the middle of the window. For (5, 7) device point (100,
        // 100) therefore reads back as X = 5, Y = 7.
        CGraphicOps& ops = View().GetGrOps();
        ops.SetWindowCoord(UT_Rect(0, 0, 200, 200));
        ops.SetViewMatrix(VS_Matrix());
        ops.SetProjectionMatrix(VS_Matrix::CreateTranslate(VS_Vector(-x, -y, 0.0f)));
    }

    StatusBarHost m_statusHost;
    // Declared after the host it installs and before the view, so the host is in place when the
    // view is built and still there when the view is destroyed.
    UT_Hook<DT_ToolHost*>::ScopedOverride m_statusHostOverride{DT_ToolHost::Hook(), &m_statusHost};
    FakeDrawingToolManager m_tools;
    VL_DrawingView m_parameters;
    VS_CanvasCG m_visual{64, 64, false};
    QDSCanvasWidget m_widget{nullptr};
    canvas_test::FakeWindow m_window{&m_widget};
    CDrawingViewDrawingEnvironment m_environment;
    // Declared last and so destroyed first, before the parameters, widget, window and environment
    // it works with.
    std::unique_ptr<ProbedDrawingView> m_view;
};

// Gives the object behind a canvas entry, or null when the entry is not wrapped in the expected
// adapter type. A wrong adapter thus fails the comparison with a non-null target, and an index
// past the end throws from at().
template <class Adapter> auto TargetAt(CCanvas const& canvas, size_t index)
{
    auto const* adapter = dynamic_cast<Adapter const*>(canvas.GetObjects().at(index));
    return adapter ? adapter->GetTarget() : nullptr;
}

} // namespace

TEST_F(DrawingViewTest, CanvasObjectsGoInDrawingOrderOnceAndToolsRedrawFromTheStaticOverlay)
{
    using ToolsInterface = DT_DrawingToolManagerInterface;
    Attach();
    CCanvas const& canvas = *View().GetCanvas();
    // The grid and the static light table each appear twice, once below the drawing (0 and 1) and
    // once above it (7 and 6). The tools also have two entries, 5 and 8, with different adapter
    // types.
    ASSERT_EQ(canvas.GetObjects().size(), 9u);
    CGridControl* grid = m_view->GetGridControl();
    DS_StaticLightTableControl* lightTable = &View().GetStaticLightTableControl();
    EXPECT_EQ(TargetAt<CCanvasObjFunctionAdapter<CGridControl>>(canvas, 0), grid);
    EXPECT_EQ(TargetAt<CCanvasObjFunctionAdapter<DS_StaticLightTableControl>>(canvas, 1), lightTable);
    EXPECT_EQ(TargetAt<CCanvasObjAdapter<CAutoLightTableControl>>(canvas, 2), m_view->GetAutoLightTableControl());
    EXPECT_EQ(TargetAt<CCanvasObjAdapter<COnionSkinControl>>(canvas, 3), m_view->GetOnionSkinControl());
    EXPECT_EQ(canvas.GetObjects()[4], View().GetCellIteratorCanvasAdapter());
    EXPECT_EQ(TargetAt<CCanvasObjFunctionAdapter<ToolsInterface>>(canvas, 5), &m_tools);
    EXPECT_EQ(TargetAt<CCanvasObjFunctionAdapter<DS_StaticLightTableControl>>(canvas, 6), lightTable);
    EXPECT_EQ(TargetAt<CCanvasObjFunctionAdapter<CGridControl>>(canvas, 7), grid);
    EXPECT_EQ(TargetAt<CCanvasObjAdapter<ToolsInterface>>(canvas, 8), &m_tools);
    EXPECT_EQ(canvas.GetToolRedrawStartIndex(), CDrawingView::s_toolRedrawStartIndex);
    EXPECT_EQ(CDrawingView::s_toolRedrawStartIndex, 6u);

    // The members the adapters call: the current drawing, then the tool's overlay, then the tool on top; a tool's
    // own redraw leaves the drawing and its overlay alone.
    CGraphicOps ops(nullptr);
    // The second argument is the first index to draw. From 0 all three tool calls are recorded;
    // from 6 only the last one is, so the other two must come from entries before the static
    // overlay.
    View().GetCanvas()->DrawAllCanvasObj(ops, 0);
    EXPECT_EQ(m_tools.calls, (std::vector<std::string>{"DrawCurrentDrawing", "DrawDrawingOverlay", "Draw"}));
    m_tools.calls.clear();
    View().GetCanvas()->DrawAllCanvasObj(ops, canvas.GetToolRedrawStartIndex());
    EXPECT_EQ(m_tools.calls, (std::vector<std::string>{"Draw"}));

    Detach();
    Attach();
    EXPECT_EQ(canvas.GetObjects().size(), 9u) << "a second attachment adds nothing";
    Detach();
}

TEST_F(DrawingViewTest, ControlsHaveTheCanvasOnlyWhileAttached)
{
    // Reads the four controls anew at each call, so the same lambda serves before, during and
    // after the attachment.
    auto canvases = [&] {
        return std::vector<CCanvas*>{m_view->GetAutoLightTableControl()->GetCanvas(),
                                     m_view->GetOnionSkinControl()->GetCanvas(), m_view->GetGridControl()->GetCanvas(),
                                     View().GetStaticLightTableControl().GetCanvas()};
    };
    EXPECT_EQ(canvases(), std::vector<CCanvas*>(4, nullptr));
    Attach();
    EXPECT_EQ(canvases(), std::vector<CCanvas*>(4, View().GetCanvas()));
    Detach();
    EXPECT_EQ(canvases(), std::vector<CCanvas*>(4, nullptr));
}

TEST_F(DrawingViewTest, ScrollRangesAndLineStepsFollowTheWorldSizeAndZoom)
{
    struct Case
    {
        double zoom;
        int lineStep;
    };
    // The step is 200 divided by the zoom, truncated: 200 / 3 = 66.67 gives 66. At zoom 400 the
    // quotient 0.5 would truncate to 0 and the scroll arrows would stand still, so the result is
    // held at 1 or more.
    for (Case const c : {Case{400.0, 1}, Case{0.5, 400}, Case{1.0, 200}, Case{3.0, 66}}) {
        SCOPED_TRACE(c.zoom);
        m_parameters.SetBaseZoomFactor(c.zoom);
        EXPECT_EQ(View().GetHorizontalUnitIncrement(), c.lineStep);
        EXPECT_EQ(View().GetVerticalUnitIncrement(), c.lineStep);
    }
    int minimum = 0;
    int maximum = 0;
    View().GetWorldHorizontalMinMaxRange(minimum, maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(-5000, 5000));
    // The framed size is the reach to each side of the centre, not the full width: 1234 gives a
    // range from -1234 to 1234.
    m_parameters.SetFramedSize(1234);
    View().GetWorldVerticalMinMaxRange(minimum, maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(-1234, 1234));

    // Without drawing view parameters the sheet keeps its default size.
    m_environment.view = nullptr;
    View().GetWorldHorizontalMinMaxRange(minimum, maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(-5000, 5000));
}

// The longer window side shows the framed size over the zoom, 5000 / 2 = 2500, and the shorter
// side shows its share of that: 2500 * 200 / 400 = 1250. A square window shows 2500 both ways.
TEST_F(DrawingViewTest, TheVisibleExtentIsTheWorldOverTheZoomAlongTheLongerSide)
{
    struct Case
    {
        UT_Rect window;
        int width;
        int height;
    };
    m_parameters.SetBaseZoomFactor(2.0);
    for (Case const c : {Case{UT_Rect(0, 0, 400, 200), 2500, 1250}, Case{UT_Rect(0, 0, 200, 400), 1250, 2500},
                         Case{UT_Rect(0, 0, 300, 300), 2500, 2500}}) {
        SCOPED_TRACE(c.width);
        View().GetGrOps().SetWindowCoord(c.window);
        int width = 0;
        int height = 0;
        View().GetCanvasDimension(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(DrawingViewTest, CanvasPositionRoundTripsThroughTheViewOffsetAtAnyRotation)
{
    m_parameters.SetRotation(0.0);
    // The offset is the position as a fraction of the framed size, with x negated and y kept:
    // -(1000 / 5000) = -0.2 and -500 / 5000 = -0.1. Rotation is zero here so that each axis can be
    // checked alone.
    View().SetCanvasPosition(1000, -500);
    EXPECT_DOUBLE_EQ(m_parameters.GetViewOffset().x, -0.2);
    EXPECT_DOUBLE_EQ(m_parameters.GetViewOffset().y, -0.1);

    for (double const degrees : {0.0, 30.0, -135.0}) {
        SCOPED_TRACE(degrees);
        m_parameters.SetRotation(degrees);
        View().SetCanvasPosition(1234, -567);
        int x = 0;
        int y = 0;
        View().GetCanvasPosition(x, y);
        // Positions are whole numbers but the stored offset is a fraction, so a round trip may be
        // off by one. The coordinate that a single scroll bar move keeps has been converted more
        // than once, hence its tolerance of 2.
        EXPECT_NEAR(x, 1234, 1);
        EXPECT_NEAR(y, -567, 1);

        // Moving one scroll bar keeps the other's position.
        View().SetHorizontalCanvasPosition(-300);
        View().GetCanvasPosition(x, y);
        EXPECT_NEAR(x, -300, 1);
        EXPECT_NEAR(y, -567, 2);
        View().SetVerticalCanvasPosition(800);
        View().GetCanvasPosition(x, y);
        EXPECT_NEAR(x, -300, 2);
        EXPECT_NEAR(y, 800, 1);
    }

    // A sheet framing nothing keeps the pan it has.
    GR_Point2d const before = m_parameters.GetViewOffset();
    // Positions are scaled by the framed size, so with zero there is no fraction to compute and
    // the offset has to stay exactly as it was.
    m_parameters.SetFramedSize(0);
    View().SetCanvasPosition(10, 10);
    EXPECT_EQ(m_parameters.GetViewOffset(), before);
}

TEST_F(DrawingViewTest, StatusBarShowsWholeUnitsAfterSnappingToAFineGrid)
{
    PaintOnce();
    ASSERT_TRUE(View().IsEnabled());
    struct Case
    {
        float worldX;
        float worldY;
        char const* first;
        char const* second;
    };
    // Values very near a whole number snap to it before the fraction is cut off toward zero:
    // 2.9996 becomes 3, but 2.99 becomes 2 and -2.99 becomes -2. The -0.4 row also checks that the
    // text reads 0 without a minus sign.
    for (Case const c : {Case{2.9996f, 2.99f, "X = 3", "Y = 2"}, Case{-0.4f, -2.9996f, "X = 0", "Y = -3"},
                         Case{-2.99f, 17.0f, "X = -2", "Y = 17"}}) {
        SCOPED_TRACE(c.first);
        CentreWorldPoint(c.worldX, c.worldY);
        View().UpdateStatusBar(UT_Point(100, 100));
        EXPECT_EQ(m_statusHost.first, QString::fromLatin1(c.first));
        EXPECT_EQ(m_statusHost.second, QString::fromLatin1(c.second));
    }
}

TEST_F(DrawingViewTest, StatusBarStaysQuietUntilTheViewIsEnabled)
{
    // No paint has happened yet, so the view is still disabled and must leave the host's texts
    // empty.
    View().UpdateStatusBar(UT_Point(10, 10));
    EXPECT_TRUE(m_statusHost.first.isEmpty());
    EXPECT_TRUE(m_statusHost.second.isEmpty());
}

TEST_F(DrawingViewTest, BackgroundFollowsThePreferenceAndTheCommandShowsWhich)
{
    PR_Preferences::GetInstance()->m_drawingViewBGColor = 0x00302010; // red 0x10, green 0x20, blue 0x30
    // The preference keeps red in its lowest byte and has zero in its top byte, yet the view is
    // expected to use the colour fully opaque.
    VS_RGBA const own(0x10, 0x20, 0x30, 255);
    VS_RGBA const sceneColour(200, 100, 50, 255);
    m_project->GetCurrentDopeSheet()->SetBackgroundColor(sceneColour);
    Attach();
    // Mind the sense of this flag: while it is true the view shows its own colour, and while it is
    // false it shows the scene's.
    ASSERT_TRUE(PR_Preferences::GetInstance()->m_useSceneBGColor) << "the default keeps the drawing view's colour";
    EXPECT_EQ(m_visual.GetBackground(), own);

    struct Expected
    {
        VS_RGBA background;
        bool on;
        char const* text;
    };
    // The rows depend on each other, since the command toggles. The first run switches from the
    // view's own colour to the scene's and the second switches back; the text names what the next
    // run would do.
    for (Expected const e : {Expected{sceneColour, true, "Hide Scene Background Colour"},
                             Expected{own, false, "Show Scene Background Colour"}}) {
        SCOPED_TRACE(e.text);
        // The handlers are called by name through Qt's meta-object system. The call returns false
        // when no such slot is registered, so the assertion also guards the slot's name and
        // signature.
        ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "OnShowSceneBGColor"));
        EXPECT_EQ(m_visual.GetBackground(), e.background);
        GUT_CmdUI cmdUI;
        ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "OnUpdateShowSceneBGColor", Q_ARG(GUT_CmdUI*, &cmdUI)));
        EXPECT_EQ(cmdUI.IsOn(), e.on);
        EXPECT_FALSE(cmdUI.IsChecked()) << "a button state, never a menu mark";
        EXPECT_EQ(cmdUI.GetText().ToQString(), QString::fromLatin1(e.text));
    }
    Detach();
}

TEST_F(DrawingViewTest, SwitchingTheSceneRereadsItsBackground)
{
    PR_Preferences::GetInstance()->m_useSceneBGColor = false;
    m_project->GetCurrentDopeSheet()->SetBackgroundColor(VS_RGBA(1, 2, 3, 255));
    Attach();
    EXPECT_EQ(m_visual.GetBackground(), VS_RGBA(1, 2, 3, 255));

    m_project->GetCurrentDopeSheet()->SetBackgroundColor(VS_RGBA(9, 8, 7, 255));
    AS_DopeSheetUpdateData other(AS_DopeSheetUpdateData::kLevelRenamed, AS_DopeSheetUpdateData::kLevelCategory);
    // The scene already has its new colour here, but a renamed level must not make the view read
    // it again. Only the scene change sent through the proxy below does that.
    View().OnUpdateDopeSheetObj(other);
    EXPECT_EQ(m_visual.GetBackground(), VS_RGBA(1, 2, 3, 255)) << "other changes leave the colour";
    // Goes through the project's proxy instead of calling the view, so it also proves that the
    // view is registered for these notifications.
    m_project->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                                                         *m_project->GetCurrentDopeSheet());
    EXPECT_EQ(m_visual.GetBackground(), VS_RGBA(9, 8, 7, 255));
    Detach();
}

TEST_F(DrawingViewTest, GridCommandsReachTheViewsGridControl)
{
    CGridControl& grid = *m_view->GetGridControl();
    EXPECT_EQ(grid.GetWorldSize(), 5000);
    bool const shown = grid.Get_State();
    ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "OnShowHideGrid"));
    EXPECT_EQ(grid.Get_State(), !shown);

    ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "OnNormalGrid"));
    EXPECT_EQ(grid.Get_Type(), CGridControl::s_pixelGrid);
    EXPECT_EQ(View().GetTargetAspectRatio(), 1.0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "On16FieldGrid"));
    EXPECT_EQ(grid.Get_Type(), CGridControl::s_fieldGrid);
    EXPECT_EQ(grid.Get_FieldSize(), 16);
    EXPECT_DOUBLE_EQ(View().GetTargetAspectRatio(), grid.GetAspectRatio());
    // Rules out a view that always answers 1.0. The field grid has to pass its own ratio on.
    EXPECT_NE(View().GetTargetAspectRatio(), 1.0);

    GUT_CmdUI cmdUI;
    cmdUI.SetEnabled(true); // as the chain of command hands it over
    ASSERT_TRUE(QMetaObject::invokeMethod(&View(), "OnUpdate16FieldGrid", Q_ARG(GUT_CmdUI*, &cmdUI)));
    EXPECT_TRUE(cmdUI.IsEnabled());
    EXPECT_TRUE(cmdUI.IsOn());
}

TEST_F(DrawingViewTest, AViewWithoutAGridDisablesTheGridCommands)
{
    // This view has no grid control, so the update handlers must switch their commands off
    // themselves. Each command state starts enabled to make that visible.
    TestDrawingView plain(m_project.get());
    for (char const* update :
         {"OnUpdateShowHideGrid", "OnUpdateNormalGrid", "OnUpdate12FieldGrid", "OnUpdate16FieldGrid",
          "OnUpdateOverlayGrid", "OnUpdateTVSafety", "OnUpdateRatioField"}) {
        SCOPED_TRACE(update);
        GUT_CmdUI cmdUI;
        cmdUI.SetEnabled(true);
        ASSERT_TRUE(QMetaObject::invokeMethod(&plain, update, Q_ARG(GUT_CmdUI*, &cmdUI)));
        EXPECT_FALSE(cmdUI.IsEnabled());
    }
    EXPECT_TRUE(QMetaObject::invokeMethod(&plain, "OnShowHideGrid")) << "the command itself does nothing";
}

TEST_F(DrawingViewTest, ThePopupMenuIsTheDrawingMenuShownWhereTheEventPoints)
{
    EXPECT_EQ(View().GetDrawingPopupMenu(), nullptr) << "no shortcut table, no menu";
    UI_Accelerators empty;
    m_statusHost.accelerators = &empty;
    MakeView();
    EXPECT_EQ(View().GetDrawingPopupMenu(), nullptr) << "menus naming unknown commands are dropped, not half kept";

    QMenuBar bar;
    UI_Accelerators table;
    RM_LoadActions(UT_String("actions.xml"), table, &bar);
    m_statusHost.accelerators = &table;
    MakeView();
    QMenu* menu = View().GetDrawingPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("drawing"));

    QPoint const where(40, 30);
    QPoint shownAt;
    // Showing the menu blocks in an event loop of its own. The timer is queued beforehand so that
    // it fires inside that loop, notes the popup's position and closes it; otherwise the call
    // below would not return.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shownAt = popup->pos();
            popup->close();
        }
    });
    // The local position (1, 1) and the global one (40, 30) differ on purpose, so the check tells
    // which of them places the menu. A Qt event starts out accepted, hence the ignore before it is
    // handed over.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), where);
    event.ignore();
    View().contextMenuEvent(&event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(shownAt, where);
}

TEST_F(DrawingViewTest, MouseMovesKeyReleasesAndZoomsRefreshTheStatusBarAtTheMouse)
{
    PaintOnce();
    ASSERT_TRUE(View().IsEnabled());
    // As the editor window attaches the view: moves without a button reach it too.
    m_widget.setMouseTracking(true);
    m_widget.installEventFilter(m_view.get());
    CentreWorldPoint(5.0f, 7.0f);
    canvas_test::Mouse(m_widget, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    EXPECT_EQ(m_statusHost.first, QStringLiteral("X = 5"));
    EXPECT_EQ(m_statusHost.second, QStringLiteral("Y = 7"));

    // The zoom commands do not set the context up again, so the texts show what the last move's point now shows.
    struct Step
    {
        char const* what;
        std::function<void()> run;
    };
    // Every step gets its own point, from X = 11, Y = -11 for zooming in to X = 14, Y = -14 for
    // the key release, so a text left over from the step before cannot pass.
    int world = 10;
    for (Step const& step :
         {Step{"zoom in", [&] { View().OnCanvasZoomIn(); }}, Step{"zoom out", [&] { View().OnCanvasZoomOut(); }},
          Step{"zoom reset", [&] { View().OnResetCanvasZoom(); }},
          Step{"key release", [&] {
                   QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
                   canvas_test::Deliver(m_widget, release);
               }}}) {
        SCOPED_TRACE(step.what);
        ++world;
        CentreWorldPoint(static_cast<float>(world), -static_cast<float>(world));
        step.run();
        EXPECT_EQ(m_statusHost.first, QStringLiteral("X = %1").arg(world));
        EXPECT_EQ(m_statusHost.second, QStringLiteral("Y = %1").arg(-world));
    }
    m_widget.removeEventFilter(m_view.get());
}

// Counts the update requests the fake window receives around each notification. The view is not
// attached here, so its notifications do not depend on Attach.
TEST_F(DrawingViewTest, NotificationsThatChangeWhatIsShownRedrawTheView)
{
    struct Case
    {
        char const* what;
        std::function<void()> notify;
        int redraws;
    };
    AS_DopeSheetNotifProxy& proxy = *m_project->GetDopeSheetNotifProxy();
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    for (Case const& c :
         {Case{"cell iterator", [&] { View().OnUpdateCellIterator(AS_CellIteratorObserverData()); }, 1},
          Case{"preferences", [&] { proxy.NotifyPreferences(nullptr); }, 1},
          Case{"scene properties",
               [&] { proxy.NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kScenePropertiesChanged, scene); }, 1},
          Case{"scene renamed", [&] { proxy.NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, scene); },
               0}}) {
        SCOPED_TRACE(c.what);
        int const before = m_window.updates;
        c.notify();
        EXPECT_EQ(m_window.updates - before, c.redraws);
    }
}

namespace {

// Drawing tools in the middle of a gesture: only whether a tool is busy matters to the view.
class BusyDrawingTools : public FakeDrawingToolManager
{
public:
    CDrawTool* ToolInUse() const override { return busyTool; }
    CDrawTool* busyTool = nullptr;
};

} // namespace

TEST_F(DrawingViewTest, CentreOnMouseWaitsUntilNoToolIsInUse)
{
    BusyDrawingTools tools;
    m_environment.tools = &tools;
    // In a 200-pixel square the point (150, 60) lies 50 pixels right of the middle and 40 above
    // it, so centring on it has to pan the sheet.
    m_widget.resize(200, 200);
    PaintOnce();
    QPoint const inside = m_widget.mapToGlobal(QPoint(150, 60));
    QCursor::setPos(inside);
    if (QCursor::pos() != inside)
        GTEST_SKIP() << "the platform does not move the cursor";

    // Any non-null tool is busy; the view never looks inside it.
    alignas(16) static char const s_someTool[16] = {};
    tools.busyTool = reinterpret_cast<CDrawTool*>(const_cast<char*>(s_someTool));
    View().OnCenterOnMouse();
    EXPECT_EQ(m_parameters.GetViewOffset(), GR_Point2d()) << "a busy tool keeps the sheet where it is";

    tools.busyTool = nullptr;
    View().OnCenterOnMouse();
    EXPECT_NE(m_parameters.GetViewOffset(), GR_Point2d());
    // Puts the fixture's own tools back, because the local ones go out of scope before the fixture
    // takes the view down.
    m_environment.tools = &m_tools;
}

TEST_F(DrawingViewTest, DrawingSetsTheContextUpFromTheViewAndDrawsTheWholeList)
{
    Attach();
    m_tools.calls.clear();
    CGraphicOps& ops = View().GetGrOps();
    // Leaves the context with no view and a stray model scale, so the checks below pass only if
    // Draw sets both again itself. The zoom of 2 then has to show up in the projection matrix.
    ops.SetView(nullptr);
    ops.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(3.0f, 3.0f, 1.0f)));
    m_parameters.SetBaseZoomFactor(2.0);
    GR_GraphicOpsCanvas binding(ops, &m_visual);
    View().Draw(ops);
    EXPECT_EQ(ops.GetView(), &m_parameters);
    EXPECT_EQ(ops.GetModelMatrix(), VS_Matrix());
    EXPECT_EQ(ops.GetProjectionMatrix(), m_parameters.GetProjectionMatrix(0));
    EXPECT_EQ(m_tools.calls, (std::vector<std::string>{"DrawCurrentDrawing", "DrawDrawingOverlay", "Draw"}));
    Detach();
}
