#pragma once

#include "uikit/dragdrop/DD_DragAction.h"
#include "uikit/dragdrop/DD_NativeDragSource.h"

class QObject;

// Runs a drag through Qt: the payload goes out as the private drag format with every action the source permits,
// and Qt's nested event loop runs until the drag ends. What the drop did is the receiver's record in this program
// (m_actionAccepted, m_actionTaken), not what Qt answers: a drop into another program, or one refused, reports
// nothing, and the view keeps what it dragged.
class DD_QtDragSource : public DD_NativeDragSource
{
public:
    // Set false when a drag starts; a receiver of this program sets them when it takes a drop.
    static bool m_actionAccepted;
    static DD_DragAction m_actionTaken;

    // The drag's source object for Qt (the view's widget); the application when none is given.
    explicit DD_QtDragSource(DD_DragSource& owner, QObject* dragSource = nullptr);

    DD_DropMode DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload) override;

private:
    QObject* m_dragSource;
};
