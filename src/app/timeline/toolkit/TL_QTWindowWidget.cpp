/*
 * Translates Qt events into calls of the served window, which is reached through the back end;
 * with no back end or no window those calls are skipped. The last mouse position and flags are
 * kept between events, because timer ticks, drops and the context menu reuse them. The control
 * returned by a left press is the capture: it goes along with moves, ticks and the release, and is
 * then cleared. A drag runs inside StartDrag, and while it does, the drop receiver methods may be
 * called on this same widget; m_droppedHere tells StartDrag that the drop landed here. The current
 * drag object is owned by the widget and replaced only through SetCurrentDragObject.
 */
#include "app/timeline/toolkit/TL_QTWindowWidget.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TL_DDDragObject.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_ScrollBarQT.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/platform/PL_Window.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_QtDragSource.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// The grey the drawing widget's bevels are derived from.
QColor WindowWidgetBaseGrey()
{
    return QColor(229, 229, 229);
}

// On a release Qt's buttons() no longer holds the button that went up, so button() is added back:
// releasing the left button alone still gives flags with the left button set.
PL_Keyboard::Flags WindowWidgetFlags(const QMouseEvent& event)
{
    return PL_Keyboard::Flags(event.modifiers(), event.buttons() | event.button());
}

// A rectangle with no width or no height counts as empty, so a default m_pending is replaced
// rather than united with the next one.
bool WindowWidgetRectIsEmpty(const UT_Rect& rect)
{
    return rect.Left() == rect.Right() || rect.Top() == rect.Bottom();
}

unsigned long WindowWidgetTakenKinds(const DD_DropMode& taken)
{
    unsigned long kinds = 0;
    if (taken.m_copy)
        kinds |= TL_BasicWindowImplementation::kDragCopy;
    if (taken.m_move)
        kinds |= TL_BasicWindowImplementation::kDragMove;
    if (taken.m_link)
        kinds |= TL_BasicWindowImplementation::kDragLink;
    return kinds;
}

// Copy wins over move and move over link when several are set. Null means that nothing was taken,
// and StartDrag then cancels the undo group.
const char* WindowWidgetUndoLabel(const DD_DropMode& taken)
{
    if (taken.m_copy)
        return "IDS_TL_COPY";
    if (taken.m_move)
        return "IDS_TL_MOVE";
    if (taken.m_link)
        return "IDS_TL_LINK";
    return nullptr;
}
} // namespace

UT_Hook<TL_QTWindowWidget::NativeDragSourceFactory>& TL_QTWindowWidget::NativeDragSourceHook()
{
    // The hook is made on first use and shared by all widgets, so replacing the factory affects
    // each later drag.
    static UT_Hook<NativeDragSourceFactory> hook([](DD_DragSource& owner, QObject* source) -> DD_NativeDragSource* {
        return new DD_QtDragSource(owner, source);
    });
    return hook;
}

TL_QTWindowWidget::TL_QTWindowWidget(QWidget* parent, const char* name, unsigned int)
    : QWidget(parent), m_dropMode(false, false, false)
{
    setObjectName(QString::fromUtf8(name));
    // Without tracking, Qt sends moves only while a button is down, and the window would get no
    // hover moves.
    setMouseTracking(true);
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill it itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    QPalette bevels = palette();
    const QColor grey = WindowWidgetBaseGrey();
    // Each colour group gets the same bevels, so a disabled or inactive window looks like an
    // active one. A factor of 100 leaves the grey at 229, while 150 and 200 pass 255 and end as
    // white.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto colourGroup = static_cast<QPalette::ColorGroup>(group);
        bevels.setColor(colourGroup, QPalette::Light, grey.lighter(200));
        bevels.setColor(colourGroup, QPalette::Midlight, grey.lighter(150));
        bevels.setColor(colourGroup, QPalette::Button, grey.lighter(100));
        bevels.setColor(colourGroup, QPalette::Mid, grey.darker(150));
        bevels.setColor(colourGroup, QPalette::Dark, grey.darker(200));
        bevels.setColor(colourGroup, QPalette::Shadow, grey.darker(300));
    }
    setPalette(bevels);
}

TL_QTWindowWidget::~TL_QTWindowWidget()
{
    delete m_dragObject;
}

TL_BasicWindow* TL_QTWindowWidget::GetBasicWindow() const
{
    return m_backEnd ? m_backEnd->GetBasicWindow() : nullptr;
}

// A missing window skips the call without a report, so variables the call would have set keep
// their old values. Callers go on normally after a failure, which lets them do their clean-up on
// the lines that follow.
template <class Call> void TL_QTWindowWidget::Guarded(Call&& call)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window)
        return;
    try {
        call(*window);
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        GUT_ReportCommandFailure(UT_LoadString(UT_String("IDS_TL_COMMAND_FAILED"), "TL_Strings").utf8().c_str());
    }
}

void TL_QTWindowWidget::Invalidate(const UT_Rect& rect)
{
    // Pending areas grow into one bounding rectangle: 0,0,10,10 followed by 20,5,30,15 gives
    // 0,0,30,15, including the gap between them.
    if (WindowWidgetRectIsEmpty(m_pending)) {
        m_pending = rect;
    } else {
        m_pending = UT_Rect(std::min(m_pending.Left(), rect.Left()), std::min(m_pending.Top(), rect.Top()),
                            std::max(m_pending.Right(), rect.Right()), std::max(m_pending.Bottom(), rect.Bottom()));
    }
    update(QRect(rect.Left(), rect.Top(), rect.Right() - rect.Left(), rect.Bottom() - rect.Top()));
}

bool TL_QTWindowWidget::ChoosePaintRectangle(const QRect& eventRect, UT_Rect& paint) const
{
    // The event's own rectangle comes first and the pending one is only the fallback. QRect's
    // right and bottom are the last pixels inside, so an event of 100 by 50 at the origin gives
    // 0,0,99,49.
    if (eventRect.left() <= eventRect.right() && eventRect.top() <= eventRect.bottom()) {
        paint = UT_Rect(eventRect.left(), eventRect.top(), eventRect.right(), eventRect.bottom());
        return true;
    }
    if (m_pending.topLeft == m_pending.bottomRight)
        return false;
    paint = m_pending;
    return true;
}

void TL_QTWindowWidget::paintEvent(QPaintEvent* event)
{
    UT_Rect paint;
    if (!ChoosePaintRectangle(event->rect(), paint))
        return;
    QPainter painter(this);
    painter.setBackground(Qt::white);
    painter.fillRect(painter.viewport(), Qt::white);
    {
        // The inner block ends the toolbox before the painter it draws with is destroyed.
        TL_GraphicToolbox toolbox(&painter, this);
        Guarded([&](TL_BasicWindow& window) { window.OnPaint(&toolbox, paint); });
    }
    // Cleared only after the window has painted, so anything the window invalidates while painting
    // is dropped from the pending rectangle too, though Qt still keeps its own update request.
    m_pending = UT_Rect();
}

void TL_QTWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const UT_Rect whole(0, 0, event->size().width() - 1, event->size().height() - 1);
    // The mask is set before OnSizeChanged, so the window's handler already works with the new
    // area. A size of 100 by 50 gives 0,0,99,49.
    if (m_backEnd)
        m_backEnd->SetRectangleMask(whole);
    Guarded([](TL_BasicWindow& window) { window.OnSizeChanged(); });
    // Replaces whatever was pending, since the whole widget is due for painting after a resize.
    m_pending = whole;
}

void TL_QTWindowWidget::RemoveToolTip()
{
    setToolTip(QString());
    QToolTip::hideText();
}

void TL_QTWindowWidget::StoreMouse(int x, int y, PL_Keyboard::Flags flags)
{
    m_lastX = x;
    m_lastY = y;
    m_lastFlags = flags;
}

void TL_QTWindowWidget::mousePressEvent(QMouseEvent* event)
{
    // The base handler marks the event as ignored, so accept() has to come after it. A press that
    // returns early below stays ignored and goes on to the parent.
    QWidget::mousePressEvent(event);
    setFocus();
    RemoveToolTip();
    // While a control holds the capture, other buttons must not interrupt the left-button
    // operation.
    if (event->button() != Qt::LeftButton && m_capture)
        return;
    event->accept();
    const QPoint at = event->position().toPoint();
    const PL_Keyboard::Flags flags = WindowWidgetFlags(*event);
    StoreMouse(at.x(), at.y(), flags);
    if (event->button() == Qt::LeftButton) {
        Guarded([&](TL_BasicWindow& window) { m_capture = window.OnLeftButtonDown(at.x(), at.y(), flags); });
        // Takes the focus again in case the window's handler moved it elsewhere.
        setFocus();
    } else if (event->button() == Qt::RightButton) {
        Guarded([&](TL_BasicWindow& window) { window.OnRightButtonDown(at.x(), at.y(), flags); });
    }
}

void TL_QTWindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The left button is up although a capture is still held, so its release never arrived here;
    // the capture is dropped before the move is passed on.
    if (!(event->buttons() & Qt::LeftButton) && m_capture)
        m_capture = nullptr;
    const QPoint at = event->position().toPoint();
    // The flags are updated even when the position has not changed, so later users of m_lastFlags
    // see the current keys and buttons.
    m_lastFlags = WindowWidgetFlags(*event);
    if (at.x() == m_lastX && at.y() == m_lastY)
        return;
    event->accept();
    m_lastX = at.x();
    m_lastY = at.y();
    RemoveToolTip();
    // The cursor goes back to the arrow before the window sees the move, so a shape set for an
    // earlier position does not linger; the handler can set another one.
    RM_CursorManager::Instance().ChangeCursor(RM_CursorManager::Arrow, PL_Window(this));
    Guarded([&](TL_BasicWindow& window) { window.OnMouseMove(at.x(), at.y(), m_lastFlags, m_capture); });
}

void TL_QTWindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    RemoveToolTip();
    if (event->button() != Qt::LeftButton && m_capture)
        return;
    event->accept();
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        StoreMouse(at.x(), at.y(), WindowWidgetFlags(*event));
        // The member stays set during the call, so the window can still ask for the capture
        // control; it is cleared afterwards, also when the call failed.
        TL_VisualControl* capture = m_capture;
        Guarded([&](TL_BasicWindow& window) { window.OnLeftButtonUp(at.x(), at.y(), m_lastFlags, capture); });
        m_capture = nullptr;
    } else if (event->button() == Qt::RightButton) {
        if (m_backEnd) {
            try {
                // The menu opens at the last stored position, from the latest press, move or drag,
                // and not at the position of this release.
                m_backEnd->ShowContextualMenu(m_lastX, m_lastY);
            } catch (const std::exception& error) {
                GUT_ReportCommandFailure(error.what());
            }
        }
        setFocus();
    }
}

// Qt sends this in place of the second press, and it does not go through mousePressEvent, so no
// capture is taken from it.
void TL_QTWindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFocus();
    RemoveToolTip();
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    const QPoint at = event->position().toPoint();
    StoreMouse(at.x(), at.y(), WindowWidgetFlags(*event));
    Guarded([&](TL_BasicWindow& window) { window.OnLeftDoubleClick(at.x(), at.y(), m_lastFlags); });
}

// The first vertical bar among the window's controls takes the wheel, one page per event however
// large the delta: -120 moves one page forward. Without such a bar the event is ignored and passes
// to the parent.
void TL_QTWindowWidget::wheelEvent(QWheelEvent* event)
{
    if (m_backEnd) {
        for (TL_VisualControlImplementation* control : m_backEnd->GetControlImplementations()) {
            auto* bar = dynamic_cast<TL_ScrollBarQT*>(control);
            if (bar && bar->GetOrientation() == TL_ScrollBarImplementation::kVertical) {
                event->accept();
                bar->scrollWidget(event->angleDelta().y() < 0 ? 1 : -1, false);
                return;
            }
        }
    }
    event->ignore();
}

// Steps shrink with the interval: 400, 200, 175 and so on by 25 to 75, then by 10 to 15, then by 1
// to 10, where the clamp holds it.
int TL_QTWindowWidget::NextTimerInterval(int interval)
{
    if (interval > 299)
        interval -= 200;
    else if (interval >= 100)
        interval -= 25;
    else if (interval >= 25)
        interval -= 10;
    else if (interval >= 10)
        interval -= 1;
    return std::clamp(interval, kLastTimerInterval, kFirstTimerInterval);
}

void TL_QTWindowWidget::StartTimer()
{
    // A running repetition keeps its pace; only a stopped one starts again from the first
    // interval.
    if (m_timerId != 0)
        return;
    m_timerInterval = kFirstTimerInterval;
    m_timerId = startTimer(m_timerInterval);
}

void TL_QTWindowWidget::StopTimer()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    // An interval of 0 is how timerEvent learns that its handler stopped the repetition.
    m_timerInterval = 0;
}

void TL_QTWindowWidget::timerEvent(QTimerEvent* event)
{
    if (m_timerId == 0 || event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // The timer is ended before the call, so StartTimer inside the handler is not refused and
    // begins again at 400 ms, and a slow handler does not pile up ticks.
    killTimer(m_timerId);
    m_timerId = 0;
    Guarded(
        [&](TL_BasicWindow& window) { window.OnMouseTimer(m_lastX, m_lastY, PL_Keyboard::Flags(true), m_capture); });
    // The handler neither stopped nor restarted the repetition: the next tick comes a little sooner.
    if (m_timerId == 0 && m_timerInterval != 0) {
        m_timerInterval = NextTimerInterval(m_timerInterval);
        m_timerId = startTimer(m_timerInterval);
    }
}

// Owns what it is given and deletes the previous object first, so the argument must be a new
// object or null.
void TL_QTWindowWidget::SetCurrentDragObject(TL_DragObject* object)
{
    delete m_dragObject;
    m_dragObject = object;
}

void TL_QTWindowWidget::StartDrag(TL_DragObject* object)
{
    // The payload belongs to this object, so it has to live until the drag and the calls after it
    // are done.
    std::unique_ptr<TL_DragObject> owned(object);
    RemoveToolTip();
    auto* dragged = dynamic_cast<TL_DDDragObject*>(object);
    DD_DragObject* payload = dragged ? dragged->GetNativeDragObject() : nullptr;
    if (!payload) {
        m_capture = nullptr;
        return;
    }
    DD_DragSource source;
    source.SetNativeDragSource(NativeDragSourceHook().Get()(source, this));
    const DD_DropMode allowed(true, true, false);

    // Everything the drop does becomes one undo step; the guard cancels the group however the drag ends.
    std::optional<UT_UndoMarkGuard> group;
    if (CAnimationSetObj* set = dragged->GetAnimationSet()) {
        if (UT_UndoRedoManager* manager = set->GetUndoRedoManager())
            group.emplace(*manager);
    }
    const DD_DragObjectDescriptor* descriptor =
        dragged->GetDescriptor() ? dragged->GetDescriptor() : payload->GetDragObjectDescriptor();
    // The window's own drag object is made from the descriptor alone, so it stays separate from
    // the one being dragged.
    SetCurrentDragObject(descriptor ? new TL_DDDragObject(*descriptor) : nullptr);
    // Must be cleared before the drag runs, because DropObject sets it from inside DoDragAndDrop.
    m_droppedHere = false;

    const DD_DropMode taken = source.DoDragAndDrop(allowed, *payload);
    // Runs before the undo group is closed, so what the window changes for a drop elsewhere joins
    // the same undo step. A drop in this window was already handled by DropObject.
    if (!m_droppedHere)
        Guarded([&](TL_BasicWindow& window) { window.OnExternalDrop(WindowWidgetTakenKinds(taken)); });
    if (group) {
        if (const char* label = WindowWidgetUndoLabel(taken))
            group->Close(UT_LoadString(UT_String(label), "TL_Strings"));
        else
            group->Cancel();
    }
    SetCurrentDragObject(nullptr);
    m_capture = nullptr;
}

// Null entries and windows without an implementation are passed over. While one of the others
// holds a capture, entering or moving over this widget is answered with no drop mode at all.
bool TL_QTWindowWidget::SiblingHoldsCapture() const
{
    return std::any_of(m_excludeWindows.begin(), m_excludeWindows.end(), [](const TL_BasicWindow* window) {
        return window && window->GetImplementation() && window->GetCaptureControl();
    });
}

DD_DropMode TL_QTWindowWidget::SupportedModes() const
{
    return DD_DropMode((m_dragSupport & TL_BasicWindowImplementation::kDragCopy) != 0,
                       (m_dragSupport & TL_BasicWindowImplementation::kDragMove) != 0,
                       (m_dragSupport & TL_BasicWindowImplementation::kDragLink) != 0);
}

DD_DropMode TL_QTWindowWidget::DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    if (SiblingHoldsCapture())
        return DD_DropMode(false, false, false);
    SetCurrentDragObject(new TL_DDDragObject(descriptor));
    m_lastX = message.GetX();
    m_lastY = message.GetY();
    m_lastFlags = PL_Keyboard::Flags(true);
    // The drag enters as a mouse operation already under way, so no press is simulated.
    Guarded([&](TL_BasicWindow& window) { window.OnContinueMouseOperation(m_lastX, m_lastY, m_lastFlags, m_capture); });
    return SupportedModes();
}

DD_DropMode TL_QTWindowWidget::DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor&)
{
    if (SiblingHoldsCapture())
        return DD_DropMode(false, false, false);
    m_lastX = message.GetX();
    m_lastY = message.GetY();
    m_lastFlags = PL_Keyboard::Flags(true);
    // The controls follow a drag as the continued mouse operation that entered with it: a plain move would leave
    // them with the place where the drag came in, and the drop would land there.
    Guarded([&](TL_BasicWindow& window) { window.OnContinueMouseOperation(m_lastX, m_lastY, m_lastFlags, m_capture); });
    return SupportedModes();
}

void TL_QTWindowWidget::DragLeave()
{
    if (!SiblingHoldsCapture())
        Guarded([&](TL_BasicWindow& window) { window.OnPauseMouseOperation(m_capture); });
    // The drag object goes even when a sibling holds the capture and the window was not told.
    SetCurrentDragObject(nullptr);
}

bool TL_QTWindowWidget::DropObject(const DD_DropMode& mode, DD_DragObject& payload)
{
    // The window's drag object owns what it holds: the received payload gives its objects over to a new one.
    const int version = payload.GetDataVersion();
    CPersistentObjBase* data = payload.ReleaseDragDataObject();
    DD_DragObjectDescriptor* descriptor = payload.ReleaseDragObjectDescriptor();
    SetCurrentDragObject(new TL_DDDragObject(*new DD_DragObject(data, descriptor, version), *this));
    m_dropMode = mode;
    // Reset before the call, so that only an AcceptDrop made during this drop counts.
    m_dropTaken = false;
    // The drop is played as a left release at the position DragEnter or DragOver stored last.
    // Meanwhile the window can read the drag object and m_dropMode.
    Guarded([&](TL_BasicWindow& window) { window.OnLeftButtonUp(m_lastX, m_lastY, m_lastFlags, m_capture); });
    SetCurrentDragObject(nullptr);
    // Set whether or not the window took the drop: it records where the drop landed, not that it
    // succeeded.
    m_droppedHere = true;
    // A move's source deletes what was dragged once the drop reports it taken: only the window may say so.
    return m_dropTaken;
}

void TL_QTWindowWidget::menuCommand(int id)
{
    if (!m_backEnd)
        return;
    try {
        m_backEnd->OnMenuCommand(id);
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    }
}
