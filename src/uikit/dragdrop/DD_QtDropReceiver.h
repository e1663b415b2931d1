#pragma once

#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DropMode.h"
#include "uikit/dragdrop/DD_DragAction.h"
#include "uikit/dragdrop/DD_NativeDropReceiver.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DD_DragObjectDescriptor;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

// The Qt side of a drop receiver: an event filter on the watched widget that turns Qt's drag events of the private
// drag format into the receiver's calls. While the mouse moves only the source's mode and the descriptor are read;
// the data object is decoded on the drop, if the receiver asks for it. The action comes from the keys held (Option:
// copy, Option and Command: link, none: move) and falls back to the first of move, copy and link that both sides
// permit.
//
// Nothing thrown leaves the event filter: a descriptor that cannot be read refuses the drag, and a drop that fails
// is reported through the message handler and not accepted.
// It declares no signals or slots: it is a QObject only to filter events.
class DD_QtDropReceiver : public QObject, public DD_NativeDropReceiver
{
public:
    explicit DD_QtDropReceiver(DD_DropReceiver& owner);
    ~DD_QtDropReceiver() override;

    void ConnectTo(const DD_Component& component) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Each returns whether the event was consumed.
    bool OnDragEnter(QDragEnterEvent* event);
    bool OnDragMove(QDragMoveEvent* event);
    bool OnDragLeave(QDragLeaveEvent* event);
    bool OnDrop(QDropEvent* event);

    // The action the keys held now ask for.
    static DD_DragAction GetActionFromKeyboard();
    // Whether both modes permit the action; otherwise the action becomes the first of move, copy and link that both
    // permit. False when they share none.
    static bool ActionAccepted(DD_DragAction& action, const DD_DropMode& source, const DD_DropMode& answer);

private:
    DD_DragMessage MakeMessage(const QDropEvent& event) const;
    // Accepts the event with the negotiated action, or refuses it.
    void Negotiate(QDropEvent& event);
    void Forget();

    std::unique_ptr<DD_DragObjectDescriptor> m_descriptor;
    bool m_filterInstalled = false;
    int m_dataVersion = 0;
    int m_renderAnswer = 0;
    DD_DropMode m_answerMode;
    DD_DropMode m_sourceMode;
    QPointer<QWidget> m_watched;
    int m_messageState = 0;
    bool m_inside = false;
};
