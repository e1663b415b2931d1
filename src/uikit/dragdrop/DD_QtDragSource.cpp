/*
 * Turns a permitted mode and a payload into a Qt drag, waits inside exec until it ends, and
 * answers with the action that was carried out. DD_QtDragStream first writes the payload to bytes.
 * The answer comes back through the two statics, which DD_QtDropReceiver::OnDrop sets while exec
 * is still running.
 */
#include "uikit/dragdrop/DD_QtDragSource.h"

#include "uikit/dragdrop/DD_QtDragStream.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>

bool DD_QtDragSource::m_actionAccepted = false;
DD_DragAction DD_QtDragSource::m_actionTaken = DD_DragAction::kMove;

DD_QtDragSource::DD_QtDragSource(DD_DragSource& owner, QObject* dragSource)
    : DD_NativeDragSource(owner), m_dragSource(dragSource)
{
}

DD_DropMode DD_QtDragSource::DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload)
{
    DD_DropMode result(false, false, false);
    const QByteArray bytes = DD_QtDragStream::Write(permitted, payload);
    QObject* source = m_dragSource ? m_dragSource : QCoreApplication::instance();
    // Checked before the MIME data and the drag are made, so this return leaves nothing to free.
    if (bytes.isEmpty() || !source)
        return result;

    Qt::DropActions actions;
    if (permitted.m_copy)
        actions |= Qt::CopyAction;
    if (permitted.m_move)
        actions |= Qt::MoveAction;
    if (permitted.m_link)
        actions |= Qt::LinkAction;
    const Qt::DropAction preferred = permitted.m_move   ? Qt::MoveAction
                                     : permitted.m_copy ? Qt::CopyAction
                                                        : Qt::LinkAction;
    auto* mimeData = new QMimeData;
    mimeData->setData(DD_QtDragStream::kMimeType, bytes);
    // Qt deletes the drag object itself once the drag is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(mimeData);
    // Must be cleared before exec: an acceptance left by an earlier drag would otherwise be taken
    // for this one's.
    m_actionAccepted = false;
    drag->exec(actions, preferred);
    if (!m_actionAccepted)
        return result;
    result.m_copy = m_actionTaken == DD_DragAction::kCopy;
    result.m_link = m_actionTaken == DD_DragAction::kLink;
    result.m_move = m_actionTaken == DD_DragAction::kMove;
    return result;
}
