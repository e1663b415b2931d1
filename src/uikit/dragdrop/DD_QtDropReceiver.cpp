/*
 * Filters a widget's drag events and passes them to the owner as DragEnter, DragOver, DragLeave
 * and DropObject. OnDragEnter reads the head of the payload and keeps the descriptor, the source's
 * mode and the owner's answer; OnDragMove renews that answer, and OnDrop works from the last one.
 * The action is settled afresh from the keys on enter, move and drop. A drop that succeeds is
 * recorded in the statics of DD_QtDragSource, where a drag begun in this program looks for its
 * result.
 */
#include "uikit/dragdrop/DD_QtDropReceiver.h"

#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/dragdrop/DD_QtDragObject.h"
#include "uikit/dragdrop/DD_QtDragSource.h"
#include "uikit/dragdrop/DD_QtDragStream.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

bool Permits(const DD_DropMode& mode, DD_DragAction action)
{
    switch (action) {
    case DD_DragAction::kCopy:
        return mode.m_copy;
    case DD_DragAction::kLink:
        return mode.m_link;
    case DD_DragAction::kMove:
        return mode.m_move;
    }
    // Reached by a value outside the three enumerators, which no mode permits.
    return false;
}

bool HasPrivateFormat(const QDropEvent& event)
{
    // Takes the base class of the enter, move and drop events, so one test serves all three; an
    // event without MIME data counts as foreign.
    return event.mimeData() && event.mimeData()->hasFormat(DD_QtDragStream::kMimeType);
}

void Refuse(QDropEvent& event)
{
    event.setDropAction(Qt::IgnoreAction);
    event.ignore();
}

void Report(const UT_String& message)
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), message);
}

} // namespace

DD_QtDropReceiver::DD_QtDropReceiver(DD_DropReceiver& owner) : DD_NativeDropReceiver(owner) {}

DD_QtDropReceiver::~DD_QtDropReceiver()
{
    // The QPointer turns null when the widget is destroyed first, so the filter is removed from a
    // live widget or not at all.
    if (m_filterInstalled && m_watched)
        m_watched->removeEventFilter(this);
}

void DD_QtDropReceiver::ConnectTo(const DD_Component& component)
{
    // The old widget is let go first, so connecting again, even to the same component, does not
    // leave two widgets filtered. A component that is not a DD_QtComponent leaves the receiver
    // unconnected.
    if (m_filterInstalled && m_watched)
        m_watched->removeEventFilter(this);
    m_filterInstalled = false;
    const auto* qtComponent = dynamic_cast<const DD_QtComponent*>(&component);
    m_watched = qtComponent ? qtComponent->GetWidget() : nullptr;
    if (!m_watched)
        return;
    m_watched->installEventFilter(this);
    // Qt sends drag events just to widgets that accept drops; without this the filter would see
    // none.
    m_watched->setAcceptDrops(true);
    m_filterInstalled = true;
}

bool DD_QtDropReceiver::eventFilter(QObject*, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::DragEnter:
            return OnDragEnter(static_cast<QDragEnterEvent*>(event));
        case QEvent::DragMove:
            return OnDragMove(static_cast<QDragMoveEvent*>(event));
        case QEvent::DragLeave:
            return OnDragLeave(static_cast<QDragLeaveEvent*>(event));
        case QEvent::Drop:
            return OnDrop(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    } catch (const std::exception& error) {
        // What the owner's handlers throw stops here: Qt's event loop must never see it.
        Report(UT_String(error.what()));
    } catch (...) {
        // What lands here is not a std::exception and carries no text to show, so a general
        // message stands in.
        Report(UT_LoadString(UT_String("IDS_DD_DROP_FAILED"), "DD_Strings"));
    }
    // These three event types derive from QDropEvent, which makes the cast valid. A leave event
    // does not, and has no action to refuse.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
        Refuse(*static_cast<QDropEvent*>(event));
    return true;
}

DD_DragAction DD_QtDropReceiver::GetActionFromKeyboard()
{
    // The link keys include the copy key, so link is tested first; the other order could answer
    // copy for a link.
    const PL_Keyboard::Flags keys(true);
    if (keys.IsDragLinkKeyPressed())
        return DD_DragAction::kLink;
    if (keys.IsDragCopyKeyPressed())
        return DD_DragAction::kCopy;
    return DD_DragAction::kMove;
}

bool DD_QtDropReceiver::ActionAccepted(DD_DragAction& action, const DD_DropMode& source, const DD_DropMode& answer)
{
    // With no key held the action is move. If the source permits copy alone and the answer permits
    // copy and link, this test fails, the loop passes over move and settles on copy. When nothing
    // is shared, the action keeps its value.
    if (Permits(source, action) && Permits(answer, action))
        return true;
    for (const DD_DragAction fallback : {DD_DragAction::kMove, DD_DragAction::kCopy, DD_DragAction::kLink}) {
        if (Permits(source, fallback) && Permits(answer, fallback)) {
            action = fallback;
            return true;
        }
    }
    return false;
}

DD_DragMessage DD_QtDropReceiver::MakeMessage(const QDropEvent& event) const
{
    const PL_Keyboard::Flags keys(true);
    const QPoint position = event.position().toPoint();
    DD_DragMessage message(keys.IsDragCopyKeyPressed(), keys.IsShiftPressed(), keys.IsDragLinkKeyPressed(),
                           position.x(), position.y());
    message.SetState(m_messageState);
    return message;
}

void DD_QtDropReceiver::Negotiate(QDropEvent& event)
{
    DD_DragAction action = GetActionFromKeyboard();
    if (!ActionAccepted(action, m_sourceMode, m_answerMode)) {
        Refuse(event);
        return;
    }
    // The action is set first and then accept is called; acceptProposedAction would put Qt's
    // proposed action back in its place.
    event.setDropAction(DD_ToQtAction(action));
    event.accept();
}

void DD_QtDropReceiver::Forget()
{
    // The modes and the data version may stay: without a descriptor the moves and the drop go no
    // further, and a new head overwrites them.
    m_descriptor.reset();
    m_renderAnswer = 0;
}

bool DD_QtDropReceiver::OnDragEnter(QDragEnterEvent* event)
{
    if (!HasPrivateFormat(*event)) {
        Refuse(*event);
        return true;
    }
    m_inside = true;
    Forget();
    const QByteArray bytes = event->mimeData()->data(DD_QtDragStream::kMimeType);
    if (bytes.isEmpty())
        return true;
    try {
        m_descriptor = DD_QtDragStream::ReadHead(bytes, m_sourceMode, m_dataVersion);
        m_renderAnswer = GetOwner().CanRenderWith(*m_descriptor);
        // An answer of 0 means the owner cannot use this payload. It stays in m_renderAnswer, so
        // later moves are refused and the owner gets no DragLeave for a DragEnter it did not see.
        if (m_renderAnswer == 0) {
            Refuse(*event);
            return true;
        }
        m_answerMode = GetOwner().DragEnter(MakeMessage(*event), *m_descriptor);
    } catch (const std::exception&) {
        // A payload that cannot be read is no drop; there is nothing to tell the user while the mouse moves.
        Forget();
        Refuse(*event);
        return true;
    }
    Negotiate(*event);
    // Qt sends no moves after a refused enter: a receiver that takes this payload somewhere keeps the drag, with no
    // action where the pointer came in, so that a place further on can still take it.
    if (!event->isAccepted()) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
    return true;
}

bool DD_QtDropReceiver::OnDragMove(QDragMoveEvent* event)
{
    if (!m_inside || !HasPrivateFormat(*event) || m_renderAnswer == 0 || !m_descriptor) {
        Refuse(*event);
        return true;
    }
    try {
        m_answerMode = GetOwner().DragOver(MakeMessage(*event), *m_descriptor);
    } catch (const std::exception&) {
        // The descriptor is kept, so the next move asks the owner again.
        Refuse(*event);
        return true;
    }
    Negotiate(*event);
    return true;
}

bool DD_QtDropReceiver::OnDragLeave(QDragLeaveEvent*)
{
    if (!m_inside)
        return false;
    m_inside = false;
    // Read before Forget sets the answer to 0. The owner hears of the leave if its DragEnter was
    // reached and did not fail with a standard exception.
    const bool entered = m_renderAnswer != 0;
    Forget();
    if (entered)
        GetOwner().DragLeave();
    return true;
}

bool DD_QtDropReceiver::OnDrop(QDropEvent* event)
{
    // Refused at the start, so that each early return below leaves the event refused; the event is
    // accepted again after DropObject has returned true.
    Refuse(*event);
    if (!m_inside || !HasPrivateFormat(*event))
        return true;
    m_inside = false;
    const int renderAnswer = m_renderAnswer;
    m_renderAnswer = 0;
    if (!m_descriptor)
        return true;
    // The payload keeps its own share of the bytes: the event's MIME data may be gone by the time it is decoded.
    DD_DragObject payload(new DD_QtDragObject(event->mimeData(), m_dataVersion), m_descriptor.release());
    if (renderAnswer == 0)
        return true;
    DD_DragAction action = GetActionFromKeyboard();
    if (!ActionAccepted(action, m_sourceMode, m_answerMode)) {
        // The owner has seen the drag enter but will get no drop, so it is told that the drag has
        // left.
        GetOwner().DragLeave();
        return true;
    }
    // Starts from the owner's answer to keep its other settings, then narrows the three flags to
    // the settled action: for copy, m_copy is true and the other two are false. The drawing mode
    // is the source's.
    DD_DropMode mode = m_answerMode;
    mode.m_copy = action == DD_DragAction::kCopy;
    mode.m_move = action == DD_DragAction::kMove;
    mode.m_link = action == DD_DragAction::kLink;
    mode.m_drawingMode = m_sourceMode.m_drawingMode;
    bool dropped = false;
    try {
        dropped = GetOwner().DropObject(mode, payload);
    } catch (const DB_Exception& error) {
        Report(error.GetMessage());
    } catch (const std::exception& error) {
        Report(UT_String(error.what()));
    }
    if (!dropped)
        return true;
    event->setDropAction(DD_ToQtAction(action));
    event->accept();
    // Also set when the drag came from another program; that does no harm, as DoDragAndDrop clears
    // the flag before its own drag.
    DD_QtDragSource::m_actionAccepted = true;
    DD_QtDragSource::m_actionTaken = action;
    return true;
}
