/*
 * Turns the Qt events of a canvas widget into messages for the current tool manager, and paints
 * the view. Events enter through eventFilter; the mouse, key and tablet handlers run inside
 * Guarded, which resets the stroke when one throws. Tablet events only gather samples into a run
 * of points and pressures, and the mouse events that follow hand the run to the tool and empty it.
 * Painting sets the window scale before drawing, and input is ignored until the first paint.
 * Commands go on to the grid control or the tool manager, or change the view and tell the
 * listeners.
 */
#include "app/views/CCanvasView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/toolbase/DT_ToolManager.h"
#include "app/views/CCanvasListener.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/QDSCanvasImplementation.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabletEvent>
#include <QWidget>

#include <algorithm>
#include <exception>

// The grid, onion-skin and light-table controls come with files of their own; until those are in the tree the view
// makes none of them, and these stand-ins only let the owning pointers be destroyed.
#include "app/views/CAutoLightTableControl.h"
#include "app/views/CGridControl.h"
#include "app/views/COnionSkinControl.h"

// Shared by every canvas view. Each mouse press sets it anew, and the context menu event that may
// follow reads it.
bool CCanvasView::s_inhibitContextualMenu = false;

namespace {

// Room reserved for a run, not a limit: a longer run makes the vectors grow.
constexpr int kRunCapacity = 50;
constexpr double kRotationStep = 30.0;
// The grid's field frame and pixel square, in world units.
constexpr int kGridWorldSize = 5000;
// Masks out the mouse button bits, so that a press can be compared with an exact set of modifier
// keys.
constexpr uint32_t kModifierBits =
    PL_Keyboard::s_shift | PL_Keyboard::s_control | PL_Keyboard::s_option | PL_Keyboard::s_command;

UT_Point PointOf(QPointF const& position)
{
    // Rounds to the nearest pixel rather than cutting off: 10.6 becomes 11.
    QPoint const rounded = position.toPoint();
    return UT_Point(rounded.x(), rounded.y());
}

// The flags of a mouse event: the button that changed together with the buttons held and the modifier keys.
PL_Keyboard::Flags FlagsOf(QMouseEvent const& event)
{
    // On a release Qt has already taken the button out of buttons(), so only button() still names
    // it; on a move button() is empty and buttons() carries those held.
    return PL_Keyboard::Flags(event.modifiers(), event.button() | event.buttons());
}

// The state before a press: the modifier keys and the buttons that were already held.
uint32_t StateBeforePress(QMouseEvent const& event)
{
    // Qt counts the new button in buttons() at a press, so it is taken out again. A left press
    // with the right button held leaves only the right one.
    return PL_Keyboard::Flags(event.modifiers(), event.buttons() & ~event.button()).GetBits();
}

uint32_t ModifiersOf(QMouseEvent const& event)
{
    return PL_Keyboard::Flags(event.modifiers()).GetBits() & kModifierBits;
}

// The pen tip of a stylus: its eraser end, pucks and other pointers gather no pen runs.
bool IsStylusTip(QTabletEvent const& event)
{
    return event.deviceType() == QInputDevice::DeviceType::Stylus &&
           event.pointerType() == QPointingDevice::PointerType::Pen;
}

// Tells the current tool manager of tablet proximity; the application installs it once, for every canvas view.
class TabletProximityFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The result is ignored: the filter watches every event of the application and holds none
        // back.
        CCanvasView::HandleTabletProximityEvent(event);
        return QObject::eventFilter(watched, event);
    }
};

void InstallApplicationPenHandling()
{
    // The guarded pointer turns null when the application deletes the filter, so a later
    // application object gets a new one. With no application yet, nothing is installed and the
    // next view tries again.
    static QPointer<QObject> s_filter;
    if (s_filter || !QCoreApplication::instance())
        return;
    // Every sample of a stroke counts: Qt must not merge tablet events that wait in the queue.
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    // Owned by the application, so it goes with it.
    s_filter = new TabletProximityFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s_filter);
}

} // namespace

// The scene's proxy and the shared cell iterator are observed from construction to destruction.
// The colour editor is observed only from the first update until the view disconnects.
CCanvasView::CCanvasView(CAnimationSetObj* animationSet, bool sceneBackground, char const* name)
    : m_canvas(std::make_unique<CCanvas>()), m_grOps(std::make_unique<CGraphicOps>(CGraphicOps::DefaultRenderer())),
      m_animationSet(animationSet), m_sceneBackground(sceneBackground)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    m_runPoints.reserve(kRunCapacity);
    m_runPressures.reserve(kRunCapacity);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->AttachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    InstallApplicationPenHandling();
}

CCanvasView::~CCanvasView()
{
    // Still attached here only when the view was not disconnected first.
    if (m_observesColorEditor)
        CM_GlobalColorEditorObservable.DetachObserver(this);
    m_gridControl.reset();
    m_onionSkinControl.reset();
    m_autoLightTableControl.reset();
    m_canvas.reset();
    m_grOps.reset();
    m_overlayWindow.reset();
    // The animation set is used once more here, so it must outlive the view.
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    AS_GlobalCellIteratorObservable.DetachObserver(this);
}

void CCanvasView::SetEnvironment(CCanvasViewEnvironment* environment)
{
    m_environment = environment;
    // The drawing context keeps in step with the environment: without one it has no view
    // parameters either.
    m_grOps->SetView(environment ? environment->GetViewParameters() : nullptr);
}

void CCanvasView::InitGridControl()
{
    // A second call keeps the existing control together with its settings.
    if (m_gridControl)
        return;
    m_gridControl = std::make_unique<CGridControl>();
    m_gridControl->SetWorldSize(kGridWorldSize);
}

void CCanvasView::InitOnionSkinControl()
{
    if (!m_onionSkinControl)
        m_onionSkinControl = std::make_unique<COnionSkinControl>();
}

void CCanvasView::InitAutoLightTableControl()
{
    if (!m_autoLightTableControl)
        m_autoLightTableControl = std::make_unique<CAutoLightTableControl>();
}

void CCanvasView::AddListener(CCanvasListener* listener)
{
    m_listeners.push_back(listener);
}

void CCanvasView::RemoveListener(CCanvasListener* listener)
{
    // Removes the first match only, so a listener added twice must be removed twice. An unknown
    // one is ignored.
    auto const found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void CCanvasView::NotifyListenersOfZoomChanged()
{
    // A listener may leave the list while it is told.
    std::vector<CCanvasListener*> const listeners = m_listeners;
    // The copy is a snapshot: a listener removed during the round still gets its call, and one
    // added waits for the next change.
    for (CCanvasListener* listener : listeners)
        listener->OnZoomChanged();
}

CGraphicOps& CCanvasView::GetGrOps()
{
    // Palettes are attached on first use, because the scene may not exist when the view is made.
    // Without a scene the context is returned with none and the next call tries again.
    if (!m_grOps->GetPalettes()) {
        if (CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet())
            m_grOps->AttachPalettes(scene->GetPalList());
    }
    return *m_grOps;
}

VL_View* CCanvasView::GetViewParameters()
{
    return m_environment ? m_environment->GetViewParameters() : nullptr;
}

VL_View const* CCanvasView::GetViewParameters() const
{
    return m_environment ? m_environment->GetViewParameters() : nullptr;
}

CCanvasViewWindow* CCanvasView::GetCanvasViewWindow() const
{
    return m_environment ? m_environment->GetCanvasViewWindow() : nullptr;
}

QWidget* CCanvasView::GetWidget() const
{
    // Any missing link, be it environment, window or canvas, gives null. Callers must expect that
    // before the view is connected and after it is torn down.
    CCanvasViewWindow* window = GetCanvasViewWindow();
    QDSCanvasImplementation* canvas = window ? window->GetCanvasImplementation() : nullptr;
    return canvas ? canvas->GetWidget() : nullptr;
}

VS_Canvas* CCanvasView::GetVisualCanvas() const
{
    CCanvasViewWindow* window = GetCanvasViewWindow();
    return window ? window->GetVisualCanvas() : nullptr;
}

VS_Canvas* CCanvasView::GetVisualPickingCanvas() const
{
    CCanvasViewWindow* window = GetCanvasViewWindow();
    return window ? window->GetPickingCanvas() : nullptr;
}

PL_Window CCanvasView::GetWindow() const
{
    // The result may wrap a null widget; a caller that needs a real one has to check for it, as
    // OnCenterOnMouse does.
    return PL_Window(GetWidget());
}

void CCanvasView::InvalidateCanvas()
{
    // Counts every request, also those made while there is no window to update.
    ++m_invalidations;
    if (CCanvasViewWindow* window = GetCanvasViewWindow())
        window->Update();
}

void CCanvasView::Repaint()
{
    if (CCanvasViewWindow* window = GetCanvasViewWindow())
        window->Repaint();
}

DT_OverlayWindow& CCanvasView::CreateOverlayWindow()
{
    // Both kinds of hold share one window. This one lasts until ReleaseOverlayWindow, the
    // temporary one until the next mouse release, and the window goes only when neither is left.
    if (!m_overlayWindow)
        m_overlayWindow = std::make_unique<DT_OverlayWindow>(GetWidget());
    m_permanentOverlayHold = true;
    return *m_overlayWindow;
}

DT_OverlayWindow* CCanvasView::CreateTemporaryOverlayWindow()
{
    QWidget* widget = GetWidget();
    // The widget is needed only to make the window; one that already exists is returned without
    // it.
    if (!m_overlayWindow && !widget)
        return nullptr;
    if (!m_overlayWindow)
        m_overlayWindow = std::make_unique<DT_OverlayWindow>(widget);
    m_temporaryOverlayHold = true;
    return m_overlayWindow.get();
}

void CCanvasView::ReleaseOverlayWindow()
{
    // When released in the middle of a stroke that holds the window too, the window stays until
    // DropTemporaryOverlayHold ends that second hold.
    m_permanentOverlayHold = false;
    if (!m_temporaryOverlayHold)
        m_overlayWindow.reset();
}

void CCanvasView::DropTemporaryOverlayHold()
{
    m_temporaryOverlayHold = false;
    if (!m_permanentOverlayHold)
        m_overlayWindow.reset();
}

void CCanvasView::DestroyOverlayWindow()
{
    // Ignores both holds, so references handed out earlier are dead after this. It serves
    // disconnecting and the reset after a failed handler.
    m_overlayWindow.reset();
    m_temporaryOverlayHold = false;
    m_permanentOverlayHold = false;
}

void CCanvasView::GrabKeyboardInputs(bool grab)
{
    // Remembered before the widget is looked up, so a grab asked for without a widget takes effect
    // when the view next gets the focus.
    m_keyboardGrab = grab;
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    if (grab)
        widget->grabKeyboard();
    else
        widget->releaseKeyboard();
}

void CCanvasView::OnInitialUpdate()
{
    // The flag keeps a repeated first update from attaching twice, and lets a disconnected view
    // attach again.
    if (!m_observesColorEditor) {
        CM_GlobalColorEditorObservable.AttachObserver(this);
        m_observesColorEditor = true;
    }
    UpdateCanvasBackgroundColor();
}

void CCanvasView::OnDisconnect()
{
    DestroyOverlayWindow();
    // The context must not keep pointing at a visual canvas of the window being left.
    m_grOps->SetVisualCanvas(nullptr);
    if (m_observesColorEditor) {
        CM_GlobalColorEditorObservable.DetachObserver(this);
        m_observesColorEditor = false;
    }
}

void CCanvasView::OnUpdateColorEditor(CM_ColorUpdateData const& /*data*/)
{
    // The colour data is not looked at: any colour change repaints the whole canvas.
    InvalidateCanvas();
}

void CCanvasView::UpdateCanvasBackgroundColor()
{
    VS_Canvas* visual = GetVisualCanvas();
    if (!visual)
        return;
    VL_View const* view = GetViewParameters();
    int const viewType = view ? view->GetViewType() : VL_View::NoView;
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    CDopeSheetObj const* scene = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    bool const sceneColour = m_sceneBackground && scene && preferences &&
                             ((viewType == VL_View::CameraView && !preferences->m_useSceneBGColorInSV) ||
                              (viewType == VL_View::DrawingView && !preferences->m_useSceneBGColor));
    // Only camera and drawing views can take the scene's colour; all others, and views without a
    // scene, fall through to the view's own.
    if (sceneColour) {
        visual->SetBackground(scene->GetBackgroundColor());
        return;
    }
    // Red sits in the lowest byte, then green, then blue; the top byte is dropped and the result
    // is opaque. 0x336699 gives red 153, green 102 and blue 51. Without a view the background is
    // black.
    uint32_t const packed = view ? view->GetBackgroundColor() : 0;
    visual->SetBackground(VS_RGBA(static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                                  static_cast<uint8_t>((packed >> 16) & 0xFF), 255));
}

void CCanvasView::SetupVisualCanvas()
{
    if (VS_Canvas* visual = GetVisualCanvas()) {
        visual->SetDepthMode(false, true);
        visual->SetModelMatrix(VS_Matrix());
    }
}

// ---- Events ----------------------------------------------------------------------------------------------------

bool CCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    // True ends the event here; false lets the widget have it as well. Focus and resize events go
    // on because the widget has its own work to do with them.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return FilterMousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        Guarded([&] { mouseReleaseEvent(static_cast<QMouseEvent*>(event)); });
        // Outside the guarded call, so the hold ends even when the release handler throws.
        DropTemporaryOverlayHold();
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a double click as this event instead of a press, so
        // m_buttonDown stays false. The move handler then brings the remembered position and the
        // cursor up to date.
        Guarded([&] {
            mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
        });
        return true;
    case QEvent::MouseMove:
        Guarded([&] { mouseMoveEvent(static_cast<QMouseEvent*>(event)); });
        return true;
    case QEvent::KeyPress:
        Guarded([&] { keyPressEvent(static_cast<QKeyEvent*>(event)); });
        return true;
    case QEvent::KeyRelease:
        Guarded([&] { keyReleaseEvent(static_cast<QKeyEvent*>(event)); });
        return true;
    case QEvent::FocusIn:
        focusInEvent(static_cast<QFocusEvent*>(event));
        return false;
    case QEvent::FocusOut:
        focusOutEvent(static_cast<QFocusEvent*>(event));
        return false;
    case QEvent::Enter:
        enterEvent(event);
        return true;
    case QEvent::Leave:
        leaveEvent(event);
        return true;
    case QEvent::Resize:
        resizeEvent(static_cast<QResizeEvent*>(event));
        return false;
    case QEvent::ContextMenu:
        // The event is consumed even when the menu is held back, so it does not travel on to a
        // parent widget.
        if (!s_inhibitContextualMenu)
            contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::TabletPress:
        return FilterTabletPress(static_cast<QTabletEvent*>(event));
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // Returned as not handled, so that Qt goes on to make a mouse event from the tablet event.
        // That mouse event is what delivers the gathered samples.
        Guarded([&] { tabletEvent(static_cast<QTabletEvent*>(event)); });
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool CCanvasView::FilterMousePress(QMouseEvent* event)
{
    uint32_t const state = StateBeforePress(*event);
    // Exact equality: only Command and Control together, with no other modifier and no button
    // already held, hold the menu back.
    s_inhibitContextualMenu = state == (PL_Keyboard::s_command | PL_Keyboard::s_control);
    // A press with Command alone reaches the tools: here no context menu follows it (that is the right button's, or
    // Control's), and the tools' Command gestures (corners, broken handles, lassos) start with it.
    Guarded([&] { mousePressEvent(event); });
    return true;
}

bool CCanvasView::FilterTabletPress(QTabletEvent* event)
{
    if (PL_Keyboard::Flags(true).IsControlPressed()) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(), event->globalPosition().toPoint(),
                               Qt::NoModifier);
        // The handler is called directly, so s_inhibitContextualMenu has no say on this path.
        Guarded([&] { contextMenuEvent(&menu); });
        // Taken: no mouse press is made from it, so no stroke starts.
        event->accept();
        return true;
    }
    Guarded([&] { tabletEvent(event); });
    // The press must stay unhandled: the mouse press Qt makes from it is what sends the first
    // samples to the tool.
    return false;
}

template <class Handler> void CCanvasView::Guarded(Handler&& handler)
{
    // Stays empty when something other than a std::exception is thrown; the message then appears
    // without a reason.
    UT_String reason;
    try {
        handler();
        return;
    } catch (std::exception const& error) {
        reason = UT_String(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    // The gesture cannot go on from an unknown state: the tool starts afresh and the next press begins a new stroke.
    ResetStroke();
    // Shown after the reset, so events handled while the message is up find no stroke under way.
    UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                  UT_FormatMessage(UT_LoadString(UT_String(u"IDS_APP_TOOL_FAILED"), nullptr), reason));
}

void CCanvasView::ResetStroke()
{
    // Cleared before the tool is reset, so the view's own state is in order even if the reset
    // throws. A posted move still in the queue then only moves the cursor.
    m_buttonDown = false;
    m_tabletRunPending = false;
    m_movePosted = false;
    EmptyRun();
    DestroyOverlayWindow();
    if (DT_ToolManager* manager = GetToolManager()) {
        try {
            manager->ResetCurrentTool();
        } catch (...) {
            // Already reported; a tool that cannot even reset is left as it is.
        }
    }
}

void CCanvasView::EmptyRun()
{
    // Clearing keeps the reserved memory, so the next run needs no new allocation.
    m_runPoints.clear();
    m_runPressures.clear();
}

void CCanvasView::AppendSample(UT_Point const& point, float pressure)
{
    // Drops a sample only when both point and pressure repeat the last one. A pen resting at one
    // point while the pressure goes from 0.5 to 0.6 adds a second sample.
    if (!m_runPoints.empty() && m_runPoints.back() == point && m_runPressures.back() == pressure)
        return;
    // The two vectors grow together, so a point and its pressure share one index and either size
    // gives the count.
    m_runPoints.push_back(point);
    m_runPressures.push_back(pressure);
}

int CCanvasView::SendToolMessage(int message, uint32_t flags, UT_Point const* points, float* pressures, int count)
{
    // Without a manager the answer is 0, the same as for a message the tool did not handle.
    DT_ToolManager* manager = GetToolManager();
    if (!manager)
        return 0;
    // An empty run passes null pointers, not whatever data() returns for an empty vector.
    if (count == 0) {
        points = nullptr;
        pressures = nullptr;
    }
    return manager->HandleToolMessage(static_cast<DT_ToolManager::DrawingViewToolMessage>(message),
                                      PL_Keyboard::Flags::FromBits(flags), points, pressures, count, GetWindow())
               ? 1
               : 0;
}

void CCanvasView::RefreshCursor(int result, UT_Point const& point)
{
    // A message nobody handled leaves the cursor alone. The manager is fetched anew, so a change
    // of manager during the message counts.
    if (result == 0)
        return;
    if (DT_ToolManager* manager = GetToolManager())
        manager->SetCurrentCursor(point);
}

void CCanvasView::mousePressEvent(QMouseEvent* event)
{
    // One stroke at a time: a second button pressed during a stroke is ignored.
    if (!m_enabled || m_buttonDown)
        return;
    if (event->button() == Qt::RightButton) {
        uint32_t const modifiers = ModifiersOf(*event);
        // Those open the context menu instead.
        if (modifiers == 0 || modifiers == PL_Keyboard::s_control)
            return;
    }
    // Every button that gets this far is sent as LeftButtonDown; the flags tell the tool which one
    // it was. A right press with Shift, for instance, arrives this way.
    uint32_t const flags = FlagsOf(*event).GetBits();
    UT_Point const point = PointOf(event->position());
    int result = 0;
    // Set by the tablet press just before this mouse press. The tool then gets the real pressures
    // of the samples instead of the mouse's fixed 1.0.
    if (m_tabletRunPending) {
        result = SendToolMessage(DT_ToolManager::LeftButtonDown, flags, m_runPoints.data(), m_runPressures.data(),
                                 static_cast<int>(m_runPoints.size()));
        // Emptied so that the first move does not send these samples again. m_tabletRunPending
        // stays true, which keeps the rest of the stroke on pen samples.
        EmptyRun();
    } else {
        float pressure = 1.0f;
        result = SendToolMessage(DT_ToolManager::LeftButtonDown, flags, &point, &pressure, 1);
    }
    RefreshCursor(result, point);
    // Set only after the tool has taken the press: an exception skips this line, and the moves
    // that follow are not sent as a stroke.
    m_buttonDown = true;
    // A navigation tool may have changed the view.
    NotifyListenersOfZoomChanged();
}

void CCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release after a mouse double click stops here, because no press came before it. A pen's
    // goes through, since its tablet press has started a run.
    if (!m_enabled || (!m_buttonDown && !m_tabletRunPending))
        return;
    uint32_t const flags = FlagsOf(*event).GetBits();
    // Samples gathered behind a move that has not been handled yet still belong to the stroke.
    if (m_buttonDown && !m_runPoints.empty())
        SendToolMessage(DT_ToolManager::MouseMove, flags, m_runPoints.data(), m_runPressures.data(),
                        static_cast<int>(m_runPoints.size()));
    UT_Point const point = PointOf(event->position());
    // A stroke ends with pressure 0, for mouse and pen alike.
    float pressure = 0.0f;
    int const result = SendToolMessage(DT_ToolManager::LeftButtonUp, flags, &point, &pressure, 1);
    RefreshCursor(result, point);
    // Cleared last, because the code above uses m_buttonDown to decide whether leftover samples
    // are sent. Hover samples from before a press must not reach the tool.
    m_buttonDown = false;
    m_tabletRunPending = false;
    EmptyRun();
}

void CCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    UT_Point const point = PointOf(event->position());
    // The single point goes with full pressure even when a pen made the click; its gathered
    // samples are not used here.
    float pressure = 1.0f;
    int const result = SendToolMessage(DT_ToolManager::DoubleClick, FlagsOf(*event).GetBits(), &point, &pressure, 1);
    RefreshCursor(result, point);
    NotifyListenersOfZoomChanged();
}

void CCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    // Events from the window system are spontaneous, those posted by the program are not. That
    // tells the view's own posted copy apart from real moves.
    if (event->spontaneous()) {
        m_lastMousePosition = PointOf(event->position());
        QWidget* widget = GetWidget();
        // Gathers pen samples while the queue is busy. The first move posts a copy of itself;
        // further moves only add samples until the copy arrives and sends the whole run. If four
        // more tablet moves come in between, the tool gets one message with all five samples, not
        // five messages.
        if (m_tabletRunPending && !m_movePosted && widget && PendingEventsHook().Get()()) {
            m_movePosted = true;
            // Qt takes ownership of a posted event and deletes it, so it must come from the heap.
            QCoreApplication::postEvent(widget,
                                        new QMouseEvent(QEvent::MouseMove, event->position(), event->globalPosition(),
                                                        event->button(), event->buttons(), event->modifiers()));
        }
    } else {
        // The copy has arrived and a new one may be posted. Its position is not stored, because
        // later real moves may already have brought a newer one.
        m_movePosted = false;
    }
    DT_ToolManager* manager = GetToolManager();
    int result = 0;
    if (m_tabletRunPending) {
        // Nothing to send now: no samples, no press delivered yet, or a posted copy that will send
        // them later. The cursor still follows the pen, so feedback does not wait for the run.
        if (m_runPoints.empty() || !m_buttonDown || m_movePosted) {
            PL_Window window = GetWindow();
            if (manager)
                manager->OnCursorMove(m_lastMousePosition, window);
            NotifyListenersOfZoomChanged();
            return;
        }
        result = SendToolMessage(DT_ToolManager::MouseMove, FlagsOf(*event).GetBits(), m_runPoints.data(),
                                 m_runPressures.data(), static_cast<int>(m_runPoints.size()));
        // Only the samples that were sent are dropped; those that follow start the next run.
        EmptyRun();
    } else if (m_buttonDown) {
        // A plain mouse sends each move at once, as one point with full pressure.
        float pressure = 1.0f;
        result =
            SendToolMessage(DT_ToolManager::MouseMove, FlagsOf(*event).GetBits(), &m_lastMousePosition, &pressure, 1);
    }
    // Reached while hovering, when no message was sent, and when the tool did not handle the move.
    // The manager is fetched again because the message may have changed it.
    if (result == 0 && (manager = GetToolManager())) {
        PL_Window window = GetWindow();
        manager->OnCursorMove(m_lastMousePosition, window);
        manager->SetCurrentCursor(m_lastMousePosition);
    }
    NotifyListenersOfZoomChanged();
}

void CCanvasView::contextMenuEvent(QContextMenuEvent* /*event*/) {}

void CCanvasView::tabletEvent(QTabletEvent* event)
{
    // With the run dropped, the mouse events Qt makes for an eraser or puck go through as plain
    // mouse input with pressure 1.0.
    if (!IsStylusTip(*event)) {
        EmptyRun();
        m_tabletRunPending = false;
        return;
    }
    if (!m_enabled)
        return;
    // While no stroke is under way the old run is thrown away, so hovering keeps at most the
    // latest sample and a press starts from an empty run.
    if (!m_buttonDown) {
        EmptyRun();
        m_tabletRunPending = false;
    }
    // Qt gives the pressure from 0 to 1 already.
    float const pressure = static_cast<float>(event->pressure());
    UT_Point const point = PointOf(event->position());
    // A tablet release adds no sample. The mouse release that follows sends what is left and then
    // its own point with pressure 0.
    if (event->type() == QEvent::TabletPress && !m_tabletRunPending) {
        AppendSample(point, pressure);
        m_tabletRunPending = true;
    } else if (event->type() == QEvent::TabletMove) {
        AppendSample(point, pressure);
    }
}

void CCanvasView::keyPressEvent(QKeyEvent* event)
{
    if (!m_enabled)
        return;
    if (DT_ToolManager* manager = GetToolManager()) {
        // The answer is not used: the key is consumed whether the tool handled it or not. The
        // cursor is refreshed afterwards because a key can change what the tool would do at that
        // point.
        manager->OnKeyDown(PL_Keyboard::Key(event->key()), event->isAutoRepeat(), UT_String(event->text()));
        manager->SetCurrentCursor(m_lastMousePosition);
    }
}

void CCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    // Qt sends a release before each repeated press of a held key. With those dropped, a tool sees
    // repeated key downs but a single key up.
    if (!m_enabled || event->isAutoRepeat())
        return;
    if (DT_ToolManager* manager = GetToolManager()) {
        manager->OnKeyUp(PL_Keyboard::Key(event->key()));
        manager->SetCurrentCursor(m_lastMousePosition);
    }
}

void CCanvasView::focusInEvent(QFocusEvent* /*event*/)
{
    if (m_environment) {
        // The drawing tools work on one view at a time, and the one gaining the focus becomes
        // theirs.
        if (DT_DrawingToolManagerInterface* manager = m_environment->GetDrawingToolManager())
            manager->SetDrawingView(this);
    }
    QWidget* widget = GetWidget();
    // Takes back the grab that losing the focus released, as long as it is still wanted.
    if (m_keyboardGrab && widget)
        widget->grabKeyboard();
}

void CCanvasView::focusOutEvent(QFocusEvent* /*event*/)
{
    QWidget* widget = GetWidget();
    // Releases the grab only if this widget holds it, so another widget's grab is left alone.
    // m_keyboardGrab keeps its value for the next focusInEvent.
    if (widget && QWidget::keyboardGrabber() == widget)
        widget->releaseKeyboard();
}

void CCanvasView::enterEvent(QEvent* /*event*/) {}

void CCanvasView::leaveEvent(QEvent* /*event*/) {}

void CCanvasView::resizeEvent(QResizeEvent* /*event*/)
{
    VS_Canvas* picking = GetVisualPickingCanvas();
    QWidget* widget = GetWidget();
    // Returning here also skips the scale update; the next paint makes up for it, since
    // HandlePaintEvent sets the scale itself.
    if (!picking || !widget)
        return;
    picking->Create(static_cast<unsigned>(widget->width()), static_cast<unsigned>(widget->height()), 32);
    SetWindowScale();
}

void CCanvasView::SetWindowScale()
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    int const width = widget->width();
    int const height = widget->height();
    // An empty widget keeps the previous scale, and the ratio below cannot divide by zero.
    if (width <= 0 || height <= 0)
        return;
    m_canvas->SetViewport(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Tool points are in the canvas widget's own pixels, so the device window starts at its top left corner.
    m_grOps->SetWindowCoord(UT_Rect(0, 0, width, height));
    if (VL_View* view = GetViewParameters()) {
        // The cast comes before the division and keeps the fraction: 500 by 400 gives 1.25, where
        // whole numbers would give 1.
        view->SetAspectRatio(static_cast<double>(width) / height);
        view->SetReferenceAspectRatio(GetTargetAspectRatio());
    }
    NotifyListenersOfZoomChanged();
}

void CCanvasView::HandlePaintEvent()
{
    SetCurrentCGContext scope(GetWindow());
    // Without a drawing context nothing is painted, and a view that has not been painted before
    // goes on ignoring input.
    if (SetCurrentCGContext::s_success <= 0)
        return;
    // Repeated on every paint, so a size change that resizeEvent did not pass on is picked up
    // here. The listeners are therefore told at each paint too.
    SetWindowScale();
    Guarded([&] { OnDraw(); });
    // Set even when drawing failed, because Guarded has already dealt with the exception.
    m_enabled = true;
}

void CCanvasView::OnDraw()
{
    GR_GraphicOpsCanvas binding(*m_grOps, m_canvas->GetVisualCanvas());
    m_canvas->InvalidateBuffers();
    // Goes through GetGrOps rather than the member, so the palettes are attached before the first
    // drawing that has a scene.
    Draw(GetGrOps());
}

UT_Hook<std::function<bool()>>& CCanvasView::PendingEventsHook()
{
    // Answers true unless replaced, so by default a pen move is posted whenever none is already
    // waiting.
    static UT_Hook<std::function<bool()>> s_hook([] { return true; });
    return s_hook;
}

bool CCanvasView::HandleTabletProximityEvent(QEvent* event)
{
    // The result tells whether this was a proximity event at all, not whether a tool manager heard
    // of it.
    if (event->type() != QEvent::TabletEnterProximity && event->type() != QEvent::TabletLeaveProximity)
        return false;
    auto const* tablet = static_cast<QTabletEvent const*>(event);
    DT_ToolManager::PointerTypeMessage pointer;
    switch (tablet->pointerType()) {
    case QPointingDevice::PointerType::Pen:
        pointer = DT_ToolManager::PenTip;
        break;
    case QPointingDevice::PointerType::Eraser:
        pointer = DT_ToolManager::EraserEnd;
        break;
    default:
        // Other pointers count as proximity events but are not reported, because the message knows
        // only pen tip and eraser.
        return true;
    }
    auto const message =
        event->type() == QEvent::TabletEnterProximity ? DT_ToolManager::EnterProximity : DT_ToolManager::LeaveProximity;
    // Asks the host, because a proximity event belongs to the application and no particular view
    // is known here.
    if (DT_ToolManager* manager = DT_ToolHost::Get().GetCurrentToolManager())
        manager->HandlerProximity(message, pointer);
    return true;
}

// ---- Commands --------------------------------------------------------------------------------------------------

namespace {

// The grid commands go to the view's grid control; a view without one leaves them disabled.
void ForwardToGrid(CGridControl* grid, void (CGridControl::*command)())
{
    if (grid)
        (grid->*command)();
}

void ForwardUpdateToGrid(CGridControl* grid, GUT_CmdUI* cmdUI, void (CGridControl::*update)(GUT_CmdUI*))
{
    if (grid)
        (grid->*update)(cmdUI);
    else
        cmdUI->SetEnabled(false);
}

} // namespace

void CCanvasView::OnShowHideGrid()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::OnShowHideGrid);
}
void CCanvasView::OnUpdateShowHideGrid(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdateShowHideGrid);
}
void CCanvasView::OnNormalGrid()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::OnNormalGrid);
}
void CCanvasView::OnUpdateNormalGrid(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdateNormalGrid);
}
void CCanvasView::On12FieldGrid()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::On12FieldGrid);
}
void CCanvasView::OnUpdate12FieldGrid(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdate12FieldGrid);
}
void CCanvasView::On16FieldGrid()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::On16FieldGrid);
}
void CCanvasView::OnUpdate16FieldGrid(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdate16FieldGrid);
}
void CCanvasView::OnOverlayGrid()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::OnOverlayGrid);
}
void CCanvasView::OnUpdateOverlayGrid(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdateOverlayGrid);
}
void CCanvasView::OnTVSafety()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::OnTVSafety);
}
void CCanvasView::OnUpdateTVSafety(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdateTVSafety);
}
void CCanvasView::OnRatioField()
{
    ForwardToGrid(m_gridControl.get(), &CGridControl::OnRatioField);
}
void CCanvasView::OnUpdateRatioField(GUT_CmdUI* pCmdUI)
{
    ForwardUpdateToGrid(m_gridControl.get(), pCmdUI, &CGridControl::OnUpdateRatioField);
}

void CCanvasView::ForwardToTool(ToolCall const& call)
{
    // The callers pass pointers to virtual slots, so the manager's own override runs. Without a
    // manager the command does nothing.
    if (DT_ToolManager* manager = GetToolManager())
        call(*manager);
}

void CCanvasView::ForwardUpdateToTool(GUT_CmdUI* cmdUI, UpdateCall const& call)
{
    // Without a manager the command is disabled here; with one, the manager alone decides its
    // state.
    if (DT_ToolManager* manager = GetToolManager())
        call(*manager, cmdUI);
    else
        cmdUI->SetEnabled(false);
}

void CCanvasView::cut()
{
    ForwardToTool(&DT_ToolManager::cut);
}
void CCanvasView::updateCut(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::updateCut);
}
void CCanvasView::copy()
{
    ForwardToTool(&DT_ToolManager::copy);
}
void CCanvasView::updateCopy(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::updateCopy);
}
void CCanvasView::paste()
{
    ForwardToTool(&DT_ToolManager::paste);
}
void CCanvasView::updatePaste(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::updatePaste);
}
void CCanvasView::OnEditPasteSpecial()
{
    ForwardToTool(&DT_ToolManager::OnEditPasteSpecial);
}
void CCanvasView::OnUpdateEditPasteSpecial(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::OnUpdateEditPasteSpecial);
}
void CCanvasView::OnClear()
{
    ForwardToTool(&DT_ToolManager::OnClear);
}
void CCanvasView::OnUpdateClear(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::OnUpdateClear);
}
void CCanvasView::selectAll()
{
    ForwardToTool(&DT_ToolManager::selectAll);
}
void CCanvasView::updateSelectAll(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::updateSelectAll);
}
void CCanvasView::deselect()
{
    ForwardToTool(&DT_ToolManager::deselect);
}
void CCanvasView::updateDeselect(GUT_CmdUI* i_cmdUI)
{
    ForwardUpdateToTool(i_cmdUI, &DT_ToolManager::updateDeselect);
}

void CCanvasView::ChangeView(std::function<void(VL_View&)> const& change)
{
    VL_View* view = GetViewParameters();
    if (!view)
        return;
    // The change comes before the redraw request and the notification, so listeners that read the
    // view back find the new values. Without a view none of the three happens.
    change(*view);
    InvalidateCanvas();
    NotifyListenersOfZoomChanged();
}

void CCanvasView::OnResetCanvasZoom()
{
    ChangeView([](VL_View& view) { view.ResetZoom(); });
}

void CCanvasView::OnCanvasZoomIn()
{
    ChangeView([](VL_View& view) { view.ZoomIn(); });
}

void CCanvasView::OnCanvasZoomOut()
{
    ChangeView([](VL_View& view) { view.ZoomOut(); });
}

void CCanvasView::OnCanvasRotateClockwise()
{
    // Clockwise is the negative direction, so one step each way restores the rotation: 0 to -30
    // and back to 0.
    ChangeView([](VL_View& view) { view.SetRotation(view.GetCurrentViewPoint().m_rotation - kRotationStep); });
}

void CCanvasView::OnCanvasRotateCounterClockwise()
{
    ChangeView([](VL_View& view) { view.SetRotation(view.GetCurrentViewPoint().m_rotation + kRotationStep); });
}

void CCanvasView::OnResetCanvasRotation()
{
    ChangeView([](VL_View& view) { view.SetRotation(0.0); });
}

void CCanvasView::OnResetCanvasCenter()
{
    ChangeView([](VL_View& view) { view.SetViewOffset(0.0, 0.0); });
}

void CCanvasView::OnResetCanvasTransform()
{
    // All three resets run as one change, so the canvas is invalidated and the listeners are told
    // once, not three times.
    ChangeView([](VL_View& view) {
        view.ResetViewPosition();
        view.ResetZoom();
        view.SetRotation(0.0);
    });
}

void CCanvasView::OnCenterOnMouse()
{
    VL_View* view = GetViewParameters();
    PL_Window const window = GetWindow();
    if (!view || !window.GetQWidget())
        return;
    UT_Rect client;
    window.GetClientRect(client);
    UT_Point const mouse = window.GetMouseLocation();
    // The edges still count as inside. With the mouse anywhere else the command leaves the view as
    // it is.
    if (mouse.x < client.Left() || mouse.x > client.Right() || mouse.y < client.Top() || mouse.y > client.Bottom())
        return;
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    // The context is brought up to date with the view first; otherwise the conversion below would
    // use the transform of an earlier setup.
    view->SetupGraphicOps(*m_grOps, frame);
    GR_Point2d centre;
    m_grOps->DeviceToUnzoomedNormalizedDevice(GR_Point2d(mouse.x, mouse.y), centre);
    // The offset is the point's opposite, which brings that point to the centre: a mouse at (0.3,
    // -0.2) gives the offset (-0.3, 0.2).
    view->SetViewOffset(-centre.x, -centre.y);
    // Set up again with the new offset, so conversions made before the next paint already match
    // the moved view.
    view->SetupGraphicOps(*m_grOps, frame);
    InvalidateCanvas();
    NotifyListenersOfZoomChanged();
}
