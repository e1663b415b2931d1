/*
 * Builds an editor window with a canvas, two scroll bars, reset and switch buttons and a tool bar,
 * and connects it to one editor environment at a time. Attaching an environment points its view at
 * this window's canvas and sets the scroll ranges; detaching undoes the connection before another
 * environment or the destructor follows. Scrolling by the user goes from the bars to the view, and
 * zoom changes come back from the view to the bars with signals blocked, so the two do not chase
 * each other. Most button commands are forwarded to the view by slot name.
 */
#include "app/views/CScrollDrawView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CCanvasView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "app/views/signalBlocker.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/platform/PL_Window.h"
#include "render/editor/CCanvas.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/toolbars/RM_LoadToolBars.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"
#include "uikit/windows/UI_WindowState.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>

// Read when a window creates its canvas, so a change affects only windows constructed afterwards.
bool CScrollDrawView::s_useOpenGL = false;

namespace {

constexpr int kButtonSize = 15;

// Which "Editor %s" section an environment's window keeps its place in, found from the environment's name.
struct EditorKind
{
    char const* nameKey;
    char const* sectionWord;
};
constexpr std::array<EditorKind, 4> kEditorKinds{{
    {"IDS_WINDOWNAME_DRAWINGVIEW", "drawing"},
    {"IDS_WINDOWNAME_CAMERAVIEW", "camera"},
    {"IDS_WINDOWNAME_TOPVIEW", "top"},
    {"IDS_WINDOWNAME_SIDEVIEW", "side"},
}};

// Empty when the name is none of the four editors'.
UT_String StateSection(UT_String const& environmentName)
{
    // The comparison is with the loaded text, not the key, so an environment has to be named with
    // the same string resource. The name loaded for the top view key, for example, selects the
    // word "top" for the section.
    for (EditorKind const& kind : kEditorKinds) {
        if (UT_LoadString(UT_String(kind.nameKey), nullptr) == environmentName)
            return UT_String(QString::asprintf(CScrollDrawView::s_stateSectionFormat, kind.sectionWord));
    }
    return UT_String();
}

// A scroll bar value set by the program must not come back as a scroll.
void SetRangeQuietly(QScrollBar* bar, int minimum, int maximum)
{
    // A new range can clamp the current value, and valueChanged would then reach OnHScroll or
    // OnVScroll and move the view. The blocker needs a name so that it lasts until the end of the
    // function.
    auto const blocker = signalBlocker(bar);
    bar->setRange(minimum, maximum);
}

} // namespace

// The order matters: the tool bar takes its name from the object name, the canvas and the buttons
// are children of the central widget, and the layout places the canvas widget. As Qt deletes the
// window when it closes, it has to be created with new.
CScrollDrawView::CScrollDrawView(QWidget* parent, char const* name) : QMainWindow(parent)
{
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_DeleteOnClose);
    CreateToolBar();
    setCentralWidget(new QWidget(this));
    CreateCanvas();
    BuildLayout();
}

CScrollDrawView::~CScrollDrawView()
{
    // Saves the window state and detaches the view first, because the view's canvas still draws
    // into m_visualCanvas, which is destroyed next.
    SetEditorEnvironment(nullptr);
    if (m_visualCanvas)
        m_framework->DestroyCanvas(m_visualCanvas);
    if (m_pickingCanvas)
        m_framework->DestroyCanvas(m_pickingCanvas);
    DT_ToolHost::Get().editorWindowDestroyed(this);
}

void CScrollDrawView::CreateToolBar()
{
    QString const toolBarName = QStringLiteral("%1 carbon toolbar").arg(objectName());
    m_toolBar = new UI_CarbonToolBar(this, toolBarName.toUtf8().constData());
    // Without the application's actions (before start-up is done, or in a test without them) the bar stays empty.
    if (UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators())
        RM_LoadToolBars(UT_String(s_toolBarFile), *accelerators, m_toolBar);
    m_toolBar->AddToWindow(this);
}

void CScrollDrawView::CreateCanvas()
{
    m_canvas = QDSCanvasImplementation::Create(s_useOpenGL, centralWidget());
    QWidget* widget = m_canvas->GetWidget();
    widget->setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint event, so the canvas has to cover its
    // whole area itself.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves arrive without a pressed button too, so the view can follow the cursor.
    widget->setMouseTracking(true);

    m_framework = VS_Framework::m_pInst;
    m_visualCanvas = m_framework->CreateCanvas();
    if (m_visualCanvas)
        m_visualCanvas->Create(PL_Window(widget));
    m_pickingCanvas = m_framework->CreatePickingCanvas(widget->width(), widget->height());
}

QToolButton* CScrollDrawView::MakeButton(char const* icon, char const* slot, char const* tip)
{
    auto* button = new QToolButton(centralWidget());
    // The icon name serves twice, as the object name and as the image file: "SwitchView" loads
    // icons/SwitchView.png.
    button->setObjectName(QString::fromLatin1(icon));
    button->setToolTip(UT_LoadString(UT_String(tip), "UI_HelpStrings").ToQString());
    button->setAutoRaise(false);
    button->setFixedSize(kButtonSize, kButtonSize);
    unsigned int const colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    button->setIcon(RM_LoadIconSet(UT_String(QStringLiteral("icons/%1.png").arg(QLatin1String(icon))), colour));
    // The slot is matched by its text at run time. A misspelt name still compiles, and the button
    // then does nothing.
    connect(button, SIGNAL(clicked()), this, slot);
    return button;
}

void CScrollDrawView::BuildLayout()
{
    auto* grid = new QGridLayout(centralWidget());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_canvas->GetWidget(), 0, 0);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(MakeButton("SwitchView", SLOT(OnSceneSwitchviews()), "IDS_TIP_SWITCH_VIEWS"));
    bottom->addWidget(MakeButton("ResetView", SLOT(OnResetCanvasTransform()), "IDS_TIP_RESET_VIEW"));
    bottom->addWidget(MakeButton("ResetCenter", SLOT(OnResetCanvasCenter()), "IDS_TIP_RESET_CENTER"));
    bottom->addWidget(MakeButton("ResetRotation", SLOT(OnResetCanvasRotation()), "IDS_TIP_RESET_ROTATION"));
    bottom->addWidget(MakeButton("ResetZoom", SLOT(OnResetCanvasZoom()), "IDS_TIP_RESET_ZOOM"));
    m_horizontalScrollBar = new QScrollBar(Qt::Horizontal, centralWidget());
    m_horizontalScrollBar->setObjectName(QStringLiteral("hscrollbar"));
    m_horizontalScrollBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With tracking on, the view moves during a drag of the slider and not just when it is
    // released.
    m_horizontalScrollBar->setTracking(true);
    bottom->addWidget(m_horizontalScrollBar);
    grid->addLayout(bottom, 1, 0);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_drawingButton = MakeButton("drawing_view", SLOT(switchToDrawing()), "IDS_TIP_SHOW_DRAWING_VIEW"));
    side->addWidget(m_cameraButton = MakeButton("camera_view", SLOT(switchToCamera()), "IDS_TIP_SHOW_CAMERA_VIEW"));
    side->addWidget(m_sideButton = MakeButton("side_view", SLOT(switchToSide()), "IDS_TIP_SHOW_SIDE_VIEW"));
    side->addWidget(m_topButton = MakeButton("top_view", SLOT(switchToTop()), "IDS_TIP_SHOW_TOP_VIEW"));
    m_verticalScrollBar = new QScrollBar(Qt::Vertical, centralWidget());
    m_verticalScrollBar->setObjectName(QStringLiteral("vscrollbar"));
    m_verticalScrollBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_verticalScrollBar->setTracking(true);
    side->addWidget(m_verticalScrollBar);
    grid->addLayout(side, 0, 1);

    // Connected after both bars are set up, so nothing done while building the window counts as a
    // scroll.
    connect(m_horizontalScrollBar, &QScrollBar::valueChanged, this, &CScrollDrawView::OnHScroll);
    connect(m_verticalScrollBar, &QScrollBar::valueChanged, this, &CScrollDrawView::OnVScroll);
}

void CScrollDrawView::SetEditorEnvironment(QDSEditorEnvironment* environment)
{
    // Setting the same environment again must not detach and reattach it, which would reset the
    // current drawing tool.
    if (environment == m_environment)
        return;
    // The state is saved only when the window gives up its environment without a successor. It has
    // to happen before the detaching, which clears the editor window that SaveEnvironmentState
    // asks for; afterwards it would store a state of 0.
    if (!environment)
        SaveEnvironmentState();
    DetachEnvironment();
    m_environment = environment;
    if (m_environment)
        AttachEnvironment();
}

void CScrollDrawView::SaveEnvironmentState()
{
    if (!m_environment)
        return;
    UT_String const section = StateSection(m_environment->GetName());
    if (section.empty())
        return;
    // With a window its state is saved under the section; without one a state of 0 is stored
    // there.
    if (QWidget* window = m_environment->GetEditorWindow())
        UI_WindowState::Get()->SaveState(section, window);
    else
        PR_Preferences::GetInstance()->StoreUserPref(section, UT_String("State"), 0);
}

void CScrollDrawView::DetachEnvironment()
{
    if (!m_environment)
        return;
    if (CCanvasView* view = m_environment->GetCanvasView()) {
        // From here on the view's canvas has neither this window nor its visual canvas, so both
        // can go to another view or be destroyed.
        view->GetCanvas()->SetWindow(PL_Window(), nullptr);
        m_canvas->GetWidget()->removeEventFilter(view);
        m_canvas->SetCanvasView(nullptr);
        view->RemoveListener(this);
    }
    m_environment->SetEditorWindow(nullptr);
    if (CCanvasView* view = m_environment->GetCanvasView())
        view->OnDisconnect();
    // The drawing tool was working in the view that has just lost its window, so it does not carry
    // on into the next one.
    if (DT_DrawingToolManagerInterface* tools = m_environment->GetDrawingToolManager())
        tools->ResetCurrentTool();
}

void CScrollDrawView::AttachEnvironment()
{
    CCanvasView* view = m_environment->GetCanvasView();
    if (view) {
        view->AddListener(this);
        m_canvas->GetWidget()->installEventFilter(view);
        m_canvas->SetCanvasView(view);
        // The canvas needs its window before OnInitialUpdate below, where the view sets itself up
        // for drawing.
        view->GetCanvas()->SetWindow(PL_Window(m_canvas->GetWidget()), m_visualCanvas);

        int minimum = 0;
        int maximum = 0;
        view->GetWorldHorizontalMinMaxRange(minimum, maximum);
        // The range comes before the values that UpdateScrollBars sets, because a scroll bar
        // clamps a value to its present range. For a scene view it is -56100 to 56100.
        SetRangeQuietly(m_horizontalScrollBar, minimum, maximum);
        view->GetWorldVerticalMinMaxRange(minimum, maximum);
        SetRangeQuietly(m_verticalScrollBar, minimum, maximum);
    }
    m_environment->SetEditorWindow(this);
    if (view) {
        view->OnInitialUpdate();
        // Whichever editor it is, the drawing tools now serve this view.
        if (DT_DrawingToolManagerInterface* tools = m_environment->GetDrawingToolManager())
            tools->SetDrawingView(view);
    }
    Update();
    UpdateScrollBars();
    setWindowTitle(m_environment->GetName().ToQString());
    DT_ToolHost::Get().SetupMainWindowTitle();
}

CCanvasView* CScrollDrawView::CurrentCanvasView() const
{
    return m_environment ? m_environment->GetCanvasView() : nullptr;
}

void CScrollDrawView::UpdateScrollBars()
{
    CCanvasView* view = CurrentCanvasView();
    if (!view)
        return;
    int width = 0;
    int height = 0;
    view->GetCanvasDimension(width, height);
    int x = 0;
    int y = 0;
    view->GetCanvasPosition(x, y);
    // Both blockers last to the end of the function. Otherwise setValue would send the rounded
    // position back through OnHScroll and OnVScroll, shifting the view slightly and invalidating
    // the canvas on each update.
    auto const horizontalBlocker = signalBlocker(m_horizontalScrollBar);
    auto const verticalBlocker = signalBlocker(m_verticalScrollBar);
    // The page step is the visible extent, which also sets the length of the slider.
    m_horizontalScrollBar->setPageStep(width);
    m_verticalScrollBar->setPageStep(height);
    m_horizontalScrollBar->setSingleStep(view->GetHorizontalUnitIncrement());
    m_verticalScrollBar->setSingleStep(view->GetVerticalUnitIncrement());
    m_horizontalScrollBar->setValue(x);
    m_verticalScrollBar->setValue(y);
}

void CScrollDrawView::OnZoomChanged()
{
    UpdateScrollBars();
}

void CScrollDrawView::MakeCurrent()
{
    m_canvas->MakeCurrent();
}

void CScrollDrawView::Update()
{
    m_canvas->Update();
}

void CScrollDrawView::Repaint()
{
    m_canvas->Repaint();
}

void CScrollDrawView::OnHScroll(int value)
{
    // The view stores the new position, and the invalidation makes it visible. Without an
    // environment or a view the scroll moves only the bar.
    if (CCanvasView* view = CurrentCanvasView()) {
        view->SetHorizontalCanvasPosition(value);
        view->InvalidateCanvas();
    }
}

void CScrollDrawView::OnVScroll(int value)
{
    if (CCanvasView* view = CurrentCanvasView()) {
        view->SetVerticalCanvasPosition(value);
        view->InvalidateCanvas();
    }
}

// Views differ in the commands they offer, so the slot is looked up by its signature at run time.
// A view without it ignores the button, which lets all editors share one set of buttons.
void CScrollDrawView::ForwardToCanvasView(char const* signature)
{
    CCanvasView* view = CurrentCanvasView();
    if (view && GUT_NullTarget::RespondsToSlot(view, signature))
        GUT_NullTarget::PerformSlot(view, signature);
}

void CScrollDrawView::OnResetCanvasTransform()
{
    ForwardToCanvasView(SLOT(OnResetCanvasTransform()));
}

void CScrollDrawView::OnResetCanvasCenter()
{
    ForwardToCanvasView(SLOT(OnResetCanvasCenter()));
}

void CScrollDrawView::OnResetCanvasRotation()
{
    ForwardToCanvasView(SLOT(OnResetCanvasRotation()));
}

void CScrollDrawView::OnResetCanvasZoom()
{
    ForwardToCanvasView(SLOT(OnResetCanvasZoom()));
}

void CScrollDrawView::OnSceneSwitchviews()
{
    // A scene view answers with its own OnSceneSwitchviews, which swaps the view parameters and
    // then notifies this window.
    ForwardToCanvasView(SLOT(OnSceneSwitchviews()));
}

void CScrollDrawView::switchToDrawing()
{
    DT_ToolHost::Get().switchToDrawing(this);
}

// The scene editors cannot be reached from a full-screen window; the drawing one can.
void CScrollDrawView::switchToCamera()
{
    if (!isFullScreen())
        DT_ToolHost::Get().switchToCamera(this);
}

void CScrollDrawView::switchToSide()
{
    if (!isFullScreen())
        DT_ToolHost::Get().switchToSide(this);
}

void CScrollDrawView::switchToTop()
{
    if (!isFullScreen())
        DT_ToolHost::Get().switchToTop(this);
}

void CScrollDrawView::OnShowHideToolbar()
{
    m_toolBar->OnShowHideToolbar();
}

void CScrollDrawView::OnUpdateShowHideToolbar(GUT_CmdUI* io_cmdUI)
{
    m_toolBar->OnUpdateShowHideToolbar(io_cmdUI);
}

void CScrollDrawView::OnCustomizeToolbar()
{
    m_toolBar->OnCustomizeToolbar();
}

void CScrollDrawView::OnUpdateCustomizeToolbar(GUT_CmdUI* io_cmdUI)
{
    m_toolBar->OnUpdateCustomizeToolbar(io_cmdUI);
}

void CScrollDrawView::wheelEvent(QWheelEvent* event)
{
    // Going through the scroll bar reuses its clamping and the OnVScroll path. A usual wheel notch
    // is 120, so turning the wheel away from the user lowers the value by 120; at the end of the
    // range nothing changes and no signal is sent.
    m_verticalScrollBar->setValue(m_verticalScrollBar->value() - event->angleDelta().y());
    // Accepting the event keeps Qt from passing it on to a parent widget.
    event->accept();
}
